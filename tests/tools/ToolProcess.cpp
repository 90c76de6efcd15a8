/*
 * Runs a program as a child process and returns everything it wrote together with how it ended.
 * RunTarnScene prepares two pipes, the argument array and the environment, spawns the child and
 * closes its own write ends. Drain then collects both streams until end of file, and only after
 * that is the child's status fetched. Captured text is kept whole and split into lines on request;
 * the last functions build data paths and read files.
 */
#include "ToolProcess.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TarnToolsTest {

namespace {

// A final newline adds no empty line: "a\nb\n" gives two entries, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The compared prefix includes the equals sign, so a variable such as DISPLAYS=1 is kept.
std::vector<std::string> Environment(bool withDisplay)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (withDisplay || std::strncmp(*variable, "DISPLAY=", 8) != 0)
            variables.push_back(*variable);
    return variables;
}

// The pointers refer to the strings' own buffers, so the strings must outlive the result and stay
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Reads both pipes until both are closed, so neither can fill up and stall the child.
void Drain(int outFd, int errFd, ToolRun& run)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0)
    {
        if (poll(fds, 2, -1) < 0)
            throw std::runtime_error("poll failed");
        for (int i = 0; i < 2; ++i)
        {
            // A closed pipe with nothing left may report only POLLHUP; the read below then returns
            // 0 and retires it.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0)
            {
                sinks[i]->append(buffer, static_cast<size_t>(count));
            }
            else
            {
                close(fds[i].fd);
                // poll skips negative descriptors, so the slot can stay and the index still
                // matches its sink.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

std::vector<std::string> ToolRun::OutLines() const
{
    return SplitLines(out);
}

std::vector<std::string> ToolRun::ErrLines() const
{
    return SplitLines(err);
}

ToolRun RunTarnScene(const std::vector<std::string>& arguments, bool withDisplay)
{
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argv{TARNSCENE_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = Environment(withDisplay);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, TARNSCENE_PATH, &actions, nullptr, Pointers(argv).data(), Pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    // Read ends see end of file only when no write end is open, so Drain would never return if the
    // parent kept these.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0)
    {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error(std::string("cannot start ") + TARNSCENE_PATH + ": " + std::strerror(spawned));
    }

    ToolRun run;
    // Must come before waitpid: a child blocked on a full pipe would never exit.
    Drain(outPipe[0], errPipe[0], run);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with status 3 gives exitCode 3 and signal 0; death by signal 11 leaves exitCode at
    // -1 and sets signal to 11.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

std::string ToolsData(const std::string& name)
{
    return std::string(TARN_TOOLS_DATA_DIR) + "/" + name;
}

std::string TestData()
{
    return TARN_TEST_DATA_DIR;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace TarnToolsTest
