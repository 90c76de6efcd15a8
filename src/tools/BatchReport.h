// The report of a check for machines, --report FILE.json: every file's outcome and its warnings
// and errors with their places, and the counts of the summary line.
#pragma once

#include "BatchCheck.h"
#include "JsonValue.h"

#include <string>
#include <vector>

namespace TarnTools {

/// {"counts": {...}, "files": [{"file", "outcome": "ok"|"error", "warnings", "errors",
/// "diagnostics": [{"severity", "message", "file", "line", "column", "elementPath"}]}]}, the
/// files in name order; a line, column or element path that is not known is left out.
JsonValue JsonReport(std::vector<FileOutcome> outcomes);

/// Writes the report where --report says, in SARIF for FILE.sarif, else as JsonReport; throws std::runtime_error naming the file when it
/// cannot.
void WriteReport(const std::string& reportFile, const std::vector<FileOutcome>& outcomes);

} // namespace TarnTools
