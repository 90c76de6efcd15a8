// check of many files: a pool of worker processes, one engine each, every file in a fresh scene
// manager; each file's lines as it finishes, a progress bar on a terminal, and a summary:
//   checked 500 files: 497 ok, 3 with errors, 1204 warnings
#pragma once

#include "Diagnostic.h"
#include "ToolCommandLine.h"

#include <string>
#include <vector>

namespace TarnTools {

/// What the check of one file came to.
struct FileOutcome
{
    std::string sceneFile;
    /// Its warnings and errors in the order they came.
    std::vector<Diagnostic> diagnostics;
    bool failed = false;
};

/// "checked N files: N ok, N with errors, N warnings".
std::string FormatBatchSummary(const std::vector<FileOutcome>& outcomes);

/// Checks every file of arguments.batch; the exit status (1 when any file has an error).
int RunBatchCheck(const ToolArguments& arguments);

} // namespace TarnTools
