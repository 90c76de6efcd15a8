// The viewer's start-up: the time from starting the process to its first rendered frame, and to
// the first frame that shows the menu page, next to a bare OGRE window that loads the same page
// (tarn_bare_menu_window). Both run in a scratch folder with the viewer's plugins.cfg and media,
// an ogre.cfg for RenderSystem_GL at 1024x768, and their frame trace; both end by themselves
// after a frame count calibrated on the first run, so nothing has to be killed.
// Not a test: run it by hand under a display, or with bench/run.sh.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Program
{
    Program(std::string label_, std::string path_) : label(std::move(label_)), path(std::move(path_)) {}

    std::string label;
    std::string path;
    /// Frames to render before it ends by itself; grown until the menu shows within them.
    unsigned long frames = 300;
    std::vector<double> firstFrameMs;
    std::vector<double> menuFrameMs;
};

/// What one run's trace said, with the times its lines appeared.
struct RunTimes
{
    std::optional<double> firstFrameMs;
    std::optional<double> menuFrameMs;
    unsigned long menuFrame = 0;
    int exitStatus = -1;
};

/// The value after "key=" in a trace line, or 0.
unsigned long TraceField(const std::string& line, const char* key)
{
    const std::string prefix = std::string(key) + "=";
    const size_t at = line.find(prefix);
    return at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + prefix.size(), nullptr, 10);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

pid_t Spawn(const Program& program, const fs::path& folder, const fs::path& trace)
{
    const std::string frames = std::to_string(program.frames);
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (chdir(folder.c_str()) != 0)
        _exit(127);
    setenv("TARNVALE_TRACE_FILE", trace.c_str(), 1);
    setenv("TARNVALE_NO_MESSAGE_BOX", "1", 1);
    const std::string log = (folder / "output.txt").string();
    if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr))
        _exit(127);
    execl(program.path.c_str(), program.path.c_str(), "--restore-config", "--frames", frames.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
}

/// Follows the trace while the program runs; the lines are flushed as each frame is queued.
RunTimes Follow(pid_t child, const fs::path& trace, Clock::time_point start)
{
    RunTimes times;
    std::ifstream file;
    std::string pending;
    for (;;)
    {
        int status = 0;
        const bool ended = waitpid(child, &status, WNOHANG) == child;
        if (!file.is_open())
            file.open(trace);
        if (file.is_open())
        {
            std::string line;
            while (std::getline(file, line))
            {
                if (file.eof())
                {
                    // A line still being written: keep it for the next look.
                    pending += line;
                    break;
                }
                line = pending + line;
                pending.clear();
                if (!times.firstFrameMs && TraceField(line, "frame") >= 1)
                    times.firstFrameMs = Since(start);
                if (!times.menuFrameMs && TraceField(line, "menu") >= 1)
                {
                    times.menuFrameMs = Since(start);
                    times.menuFrame = TraceField(line, "frame");
                }
            }
            file.clear();
        }
        if (ended)
        {
            times.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return times;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

RunTimes RunOnce(const Program& program, const fs::path& folder, int index)
{
    const fs::path trace = folder / ("trace-" + std::to_string(index) + ".txt");
    fs::remove(trace);
    const Clock::time_point start = Clock::now();
    const pid_t child = Spawn(program, folder, trace);
    if (child < 0)
        return RunTimes();
    return Follow(child, trace, start);
}

/// A scratch folder laid out like the run directory, with a fixed GL set-up.
fs::path PrepareFolder(const fs::path& runDirectory)
{
    char pattern[] = "/tmp/tarn-startup-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return fs::path();
    const fs::path folder = made;
    fs::copy_file(runDirectory / "plugins.cfg", folder / "plugins.cfg");
    fs::create_directory_symlink(fs::absolute(runDirectory / "media"), folder / "media");
    std::ofstream(folder / "ogre.cfg") << "Render System=OpenGL Rendering Subsystem\n\n"
                                          "[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=1024 x 768\n";
    return folder;
}

/// The first run of a program: grows the frame count until the menu shows, then keeps a count
/// a little above the menu frame so later runs end soon after it.
bool Calibrate(Program& program, const fs::path& folder, int& index)
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const RunTimes times = RunOnce(program, folder, index++);
        if (times.exitStatus != 0)
        {
            std::cerr << "startup: " << program.path << " ended with status " << times.exitStatus << " (see "
                      << (folder / "output.txt").string() << ")\n";
            return false;
        }
        if (times.menuFrameMs)
        {
            program.frames = times.menuFrame * 2 + 30;
            return true;
        }
        program.frames *= 2;
    }
    std::cerr << "startup: " << program.label << " never showed the menu\n";
    return false;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string Report(const std::vector<Program>& programs, int runs)
{
    double loadAverage = 0;
    getloadavg(&loadAverage, 1);
    std::ostringstream out;
    out << "Start-up, " << runs << " runs each, alternated, medians; " << std::thread::hardware_concurrency()
        << " cores (nproc), load average " << Fixed(loadAverage) << ", RenderSystem_GL, 1024x768 window\n";
    for (const Program& program : programs)
    {
        out << "  " << program.label << ": first frame " << Fixed(Median(program.firstFrameMs))
            << " ms, first frame with the menu page " << Fixed(Median(program.menuFrameMs)) << " ms after process start\n";
        out << "    menu frame per run (ms):";
        for (double sample : program.menuFrameMs)
            out << ' ' << Fixed(sample);
        out << "\n";
    }
    if (programs.size() == 2)
        out << "startup viewer_first_frame_ms=" << Fixed(Median(programs[0].firstFrameMs))
            << " viewer_menu_ms=" << Fixed(Median(programs[0].menuFrameMs))
            << " bare_first_frame_ms=" << Fixed(Median(programs[1].firstFrameMs))
            << " bare_menu_ms=" << Fixed(Median(programs[1].menuFrameMs)) << "\n";
    return out.str();
}

int Usage()
{
    std::cerr << "usage: tarn_startup_bench [--runs R (at least 3)] [--results DIR]\n"
                 "  runs " TARN_RUN_DIR "/tarnvale and " TARN_BARE_MENU_WINDOW " under the current display\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::string results = TARN_BENCH_RESULTS_DIR;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc)
            results = argv[++i];
        else
            return Usage();
    }
    if (runs < 3)
        return Usage();
    if (!std::getenv("DISPLAY"))
    {
        std::cerr << "tarn_startup_bench needs a display (for example under Xvfb; bench/run.sh starts one)\n";
        return 2;
    }

    const fs::path folder = PrepareFolder(TARN_RUN_DIR);
    if (folder.empty())
        return 1;
    std::vector<Program> programs = {{"viewer (tarnvale, scene and menu)", TARN_RUN_DIR "/tarnvale"},
                                     {"bare OGRE window with the menu page", TARN_BARE_MENU_WINDOW}};
    int index = 0;
    for (Program& program : programs)
        if (!Calibrate(program, folder, index))
            return 1;
    for (int run = 0; run < runs; ++run)
        for (Program& program : programs)
        {
            const RunTimes times = RunOnce(program, folder, index++);
            if (times.exitStatus != 0 || !times.firstFrameMs || !times.menuFrameMs)
            {
                std::cerr << "startup: a run of " << program.label << " failed (status " << times.exitStatus
                          << "); see " << (folder / "output.txt").string() << "\n";
                return 1;
            }
            program.firstFrameMs.push_back(*times.firstFrameMs);
            program.menuFrameMs.push_back(*times.menuFrameMs);
            std::cerr << "startup: " << program.label << ": first frame " << Fixed(*times.firstFrameMs)
                      << " ms, menu " << Fixed(*times.menuFrameMs) << " ms\n";
        }

    const std::string report = Report(programs, runs);
    std::cout << report;
    std::ofstream(results + "/startup.txt", std::ios::binary) << report;
    fs::remove_all(folder);
    return 0;
}
