/*
 * Runs a child process with its standard input and output tied to two pipes and speaks to it in
 * lines. The constructor makes both pipes, spawns the running program again and keeps only the
 * parent's ends. Send writes a name and its newline, Read gathers output in partial until whole
 * lines can be handed over, and WaitForEnd reaps the child and sets pid to -1, after which the
 * destructor no longer kills it.
 */
#include "WorkerProcess.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TarnTools {

namespace {

struct Pipe
{
    int read = -1;
    int write = -1;
};

Pipe MakePipe()
{
    int ends[2];
    // O_CLOEXEC keeps these descriptors out of spawned programs; the copies that dup2 makes in
    // Spawn lack the flag and survive. Without it a later worker would hold an earlier one's pipe
    // ends open, and the end of that worker's output could go unnoticed.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe for a check worker: ") + std::strerror(errno));
    return Pipe{ends[0], ends[1]};
}

// The pointers refer into the strings of arguments, so that vector must outlive the result
// unchanged. The closing null marks the end of the list for posix_spawn.
std::vector<char*> ArgumentPointers(std::vector<std::string>& arguments)
{
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// The worker's standard input and output are the pipes; its standard error goes nowhere, so
/// that whatever a dying engine prints cannot garble the report.
pid_t Spawn(std::vector<std::string> arguments, const Pipe& toWorker, const Pipe& fromWorker)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toWorker.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromWorker.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t pid = -1;
    const int failure = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (failure != 0)
        throw std::runtime_error(std::string("cannot start a check worker: ") + std::strerror(failure));
    return pid;
}

std::string EndOf(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

std::string OwnProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find the running program to start check workers");
    // readlink writes no terminating null, so the string is built from the length.
    return std::string(path, static_cast<size_t>(length));
}

WorkerProcess::WorkerProcess(const std::vector<std::string>& arguments)
{
    const Pipe toWorker = MakePipe();
    const Pipe fromWorker = MakePipe();
    try
    {
        std::vector<std::string> command{OwnProgramPath()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        pid = Spawn(command, toWorker, fromWorker);
    }
    catch (...)
    {
        for (const int end : {toWorker.read, toWorker.write, fromWorker.read, fromWorker.write})
            close(end);
        throw;
    }
    // The child has its own copies of these two ends. If the parent kept the write end, Read would
    // never see the end of the output.
    close(toWorker.read);
    close(fromWorker.write);
    input = toWorker.write;
    output = fromWorker.read;
}

WorkerProcess::~WorkerProcess()
{
    if (pid > 0)
        Kill();
    close(input);
    close(output);
}

bool WorkerProcess::Send(const std::string& sceneFile)
{
    const std::string line = sceneFile + "\n";
    size_t written = 0;
    while (written < line.size())
    {
        // A pipe may take only part of the line, so each round goes on from written.
        const ssize_t count = write(input, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

bool WorkerProcess::Read(std::vector<std::string>& lines)
{
    char buffer[4096];
    ssize_t count = read(output, buffer, sizeof buffer);
    while (count < 0 && errno == EINTR)
        count = read(output, buffer, sizeof buffer);
    if (count <= 0)
        return false;
    partial.append(buffer, static_cast<size_t>(count));
    // A read can stop in mid-line: after "ab\ncd" the line "ab" is handed over and "cd" waits in
    // partial for the next read.
    for (size_t end = partial.find('\n'); end != std::string::npos; end = partial.find('\n'))
    {
        lines.push_back(partial.substr(0, end));
        partial.erase(0, end + 1);
    }
    return true;
}

std::string WorkerProcess::WaitForEnd()
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        ;
    // Once reaped, the number may be given to another process, so it must not be signalled again.
    pid = -1;
    return EndOf(status);
}

void WorkerProcess::Kill()
{
    kill(pid, SIGKILL);
    WaitForEnd();
}

} // namespace TarnTools
