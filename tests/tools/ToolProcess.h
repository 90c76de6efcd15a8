// Runs the real tarnscene binary as a child process and collects what it wrote.
#pragma once

#include <string>
#include <vector>

namespace TarnToolsTest {

struct ToolRun
{
    /// The exit status, or -1 when the process did not exit normally.
    int exitCode = -1;
    /// The signal that ended the process, 0 when it exited.
    int signal = 0;
    std::string out;
    std::string err;

    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

/// tarnscene with these arguments; withDisplay false runs it without DISPLAY.
ToolRun RunTarnScene(const std::vector<std::string>& arguments, bool withDisplay = true);

/// A file of tests/data/tools.
std::string ToolsData(const std::string& name);
/// tests/data (materials and the particle template of the loader tests).
std::string TestData();

std::string ReadFile(const std::string& path);

} // namespace TarnToolsTest
