// Runs the real viewer as a child process in a scratch copy of the run directory, the way a user
// would start it, and collects what it leaves behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ViewerRun {

using namespace std::chrono_literals;

/// A child that has not ended by then is killed with its whole process group.
constexpr std::chrono::seconds defaultTimeout = 60s;

/// The title of the viewer's window for XTool::findWindows: "Tarnvale", after the scene's file
/// name when it shows one.
inline constexpr const char* windowTitle = "(.* \u2014 )?Tarnvale";

/// Lines for "ogre.cfg" that choose a render system and a window of that mode.
std::string config(const std::string& renderSystem, const std::string& videoMode = "1024 x 768");
/// The same for the fixed-function GL render system.
std::string glConfig();

/// A fresh copy of the build's run directory (binary, plugins.cfg, media), removed again at the
/// end unless TARNVALE_KEEP_TEST_DIRS is set.
class RunDirectory
{
public:
    explicit RunDirectory(const std::string& name);
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path file(const std::string& relative) const { return root / relative; }

    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& text) const;
    void remove(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    std::filesystem::file_time_type modified(const std::string& relative) const;

private:
    std::filesystem::path root;
};

struct Outcome
{
    int exitCode = -1;       ///< the status the program exited with, -1 when it did not exit
    int signal = 0;          ///< the signal that ended it, 0 when it exited
    bool timedOut = false;   ///< killed by the harness
    std::string out;
    std::string err;
};

/// A started viewer. The destructor kills it (and its web process) if it still runs.
class ViewerProcess
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    /// Starts the viewer in the directory with the arguments; standard input is empty.
    /// TARNVALE_NO_MESSAGE_BOX is set unless the environment list sets it to "".
    ViewerProcess(const RunDirectory& directory, const std::vector<std::string>& arguments,
                  const Environment& environment = {});
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    pid_t pid() const { return child; }
    bool hasEnded();
    /// Waits for the end, killing the process group after the timeout.
    Outcome wait(std::chrono::milliseconds timeout = defaultTimeout);
    /// Standard error so far.
    std::string errorSoFar() const;

private:
    void reap();
    void collect(int status);

    std::filesystem::path outFile;
    std::filesystem::path errFile;
    pid_t child = -1;
    bool ended = false;
    Outcome outcome;
};

/// Starts the viewer and waits for its end.
Outcome run(const RunDirectory& directory, const std::vector<std::string>& arguments,
            const ViewerProcess::Environment& environment = {},
            std::chrono::milliseconds timeout = defaultTimeout);

/// True when a display is there for child programs.
bool haveDisplay();

/// Polls the condition every 50 ms until it holds or the time is up.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

} // namespace ViewerRun
