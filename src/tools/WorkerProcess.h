// A check worker: tarnscene itself, run again as a child process with --worker, fed scene file
// names through a pipe and read through another. The engine allows one root per process and is
// not thread-safe, so files are checked side by side in processes; a crash or hang ends only
// the worker.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace TarnTools {

class WorkerProcess
{
public:
    /// Starts the program with these arguments (after its name); throws std::runtime_error.
    explicit WorkerProcess(const std::vector<std::string>& arguments);
    /// Kills the worker when it still runs.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

    /// Hands the worker one more scene file; false when it no longer reads.
    bool Send(const std::string& sceneFile);
    /// The descriptor to poll for its output.
    int OutputDescriptor() const { return output; }
    /// Reads what is there and appends each whole line; false once its output has ended.
    bool Read(std::vector<std::string>& lines);
    /// After its output ended: waits for it and says how it ended, for example "ended by signal
    /// 11 (Segmentation fault)".
    std::string WaitForEnd();
    /// Ends it at once and waits for it.
    void Kill();

private:
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string partial;
};

/// The path of the running program, to start its workers from.
std::string OwnProgramPath();

} // namespace TarnTools
