// One worker of a check of many files: one engine, and for each scene file read from standard
// input (one a line) a fresh scene manager, the load, and its records on standard output.
#pragma once

#include "ToolCommandLine.h"

namespace TarnTools {

/// Runs until standard input ends; the exit status.
int RunCheckWorker(const ToolArguments& arguments);

} // namespace TarnTools
