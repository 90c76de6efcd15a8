/*
 * Runs the viewer as a child process in a throwaway copy of the run directory and gathers what it
 * leaves behind. RunDirectory makes the copy and deletes it again unless an environment variable
 * keeps it. ViewerProcess forks, sends the child's output to two files in that copy, and polls for
 * its end through hasEnded(), which leads to reap() and then collect(). The outcome is filled in
 * there, so its exit code and texts count only once the process has ended. The directory must
 * outlive the process that runs in it.
 */
#include "ViewerRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ViewerRun {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the user's own runs leave at the top of the build's run directory (set-up, log,
// screenshots) is not part of a fresh copy.
bool belongsToCopy(const fs::path& relative)
{
    // Only the top level is filtered: shot.png there is left out, media/shot.png is copied.
    if (relative.has_parent_path())
        return true;
    const std::string name = relative.filename().string();
    return name != "ogre.cfg" && name != "Ogre.log" && relative.extension() != ".png";
}

// Runs in the forked child and never returns. Exit code 126 means the files or the directory could
// not be opened, 127 that execv failed.
[[noreturn]] void execViewer(const fs::path& directory, const std::vector<std::string>& arguments,
                             const ViewerProcess::Environment& environment,
                             const fs::path& outFile, const fs::path& errFile)
{
    // Its own process group, so that a kill also ends the web process it starts.
    setpgid(0, 0);
    const int input = open("/dev/null", O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0)
        _exit(126);
    dup2(input, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("TARNVALE_NO_MESSAGE_BOX", "1", 1);
    // Set after the default above and with overwriting on, so a caller's entry wins over it.
    for (const auto& [name, value] : environment)
        setenv(name.c_str(), value.c_str(), 1);
    const std::string binary = (directory / "tarnvale").string();
    // The pointers borrow from binary and arguments, which must stay unchanged until execv.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

} // namespace

std::string config(const std::string& renderSystem, const std::string& videoMode)
{
    return "Render System=" + renderSystem + "\n\n[" + renderSystem + "]\nFull Screen=No\nVideo Mode=" + videoMode + "\n";
}

std::string glConfig()
{
    return config("OpenGL Rendering Subsystem");
}

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

RunDirectory::RunDirectory(const std::string& name)
{
    // Process id and counter keep copies apart, between test processes and within one: the second
    // copy in process 4711 ends in -4711-2.
    static int counter = 0;
    root = fs::temp_directory_path() / "tarnvale-app-tests" /
           (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path source = TARN_RUN_DIR;
    for (auto entry = fs::recursive_directory_iterator(source);
         entry != fs::recursive_directory_iterator(); ++entry)
    {
        const fs::path relative = fs::relative(entry->path(), source);
        if (!belongsToCopy(relative))
            continue;
        // The iterator gives a directory before its contents, so the target folder exists when its
        // files are copied.
        if (entry->is_directory())
            fs::create_directories(root / relative);
        else
            fs::copy_file(entry->path(), root / relative, fs::copy_options::overwrite_existing);
    }
}

RunDirectory::~RunDirectory()
{
    if (std::getenv("TARNVALE_KEEP_TEST_DIRS") == nullptr)
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
}

std::string RunDirectory::read(const std::string& relative) const
{
    return slurp(file(relative));
}

void RunDirectory::write(const std::string& relative, const std::string& text) const
{
    // The temporary stream closes at the end of the statement, so a viewer started next reads the
    // whole text. The folder must exist already.
    std::ofstream(file(relative), std::ios::binary | std::ios::trunc) << text;
}

void RunDirectory::remove(const std::string& relative) const
{
    fs::remove(file(relative));
}

bool RunDirectory::exists(const std::string& relative) const
{
    return fs::exists(file(relative));
}

fs::file_time_type RunDirectory::modified(const std::string& relative) const
{
    return fs::last_write_time(file(relative));
}

ViewerProcess::ViewerProcess(const RunDirectory& directory,
                             const std::vector<std::string>& arguments,
                             const Environment& environment)
    : outFile(directory.file("viewer.stdout"))
    , errFile(directory.file("viewer.stderr"))
{
    child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
        execViewer(directory.path(), arguments, environment, outFile, errFile);
    // Set from both sides, so that a kill right after the fork reaches the group.
    setpgid(child, child);
}

ViewerProcess::~ViewerProcess()
{
    if (!ended)
        wait(0ms);
}

bool ViewerProcess::hasEnded()
{
    if (ended)
        return true;
    // Looks without reaping: while the viewer is an unreaped zombie its process group id stays
    // reserved, so the kill in reap() can only reach processes it started.
    siginfo_t info{};
    // waitid also returns 0 when the child is still running; si_pid then stays 0, which tells the
    // two cases apart.
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child)
        reap();
    return ended;
}

// Once the process has ended, a further call returns the stored outcome at once.
Outcome ViewerProcess::wait(std::chrono::milliseconds timeout)
{
    if (!waitUntil([this] { return hasEnded(); }, timeout))
    {
        kill(-child, SIGKILL);
        reap();
        outcome.timedOut = true;
    }
    return outcome;
}

void ViewerProcess::reap()
{
    // A web process that outlives its viewer is ours to end.
    kill(-child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    collect(status);
}

std::string ViewerProcess::errorSoFar() const
{
    return slurp(errFile);
}

void ViewerProcess::collect(int status)
{
    ended = true;
    // An exit with 3 gives exitCode 3 and signal 0; a death by SIGKILL gives -1 and 9.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.out = slurp(outFile);
    outcome.err = slurp(errFile);
}

Outcome run(const RunDirectory& directory, const std::vector<std::string>& arguments,
            const ViewerProcess::Environment& environment, std::chrono::milliseconds timeout)
{
    ViewerProcess viewer(directory, arguments, environment);
    return viewer.wait(timeout);
}

} // namespace ViewerRun
