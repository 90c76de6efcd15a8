// The report of a check in SARIF 2.1.0, --report FILE.sarif, which CI systems and code hosts
// show beside the lines it names: one result per warning or error, placed in its file.
#pragma once

#include "BatchCheck.h"
#include "JsonValue.h"

#include <string>
#include <vector>

namespace TarnTools {

/// One run of the tool "tarnscene", its results in file name order; a file is named by a file:
/// URI of its absolute path, the element path is the result's logical location.
JsonValue SarifReport(std::vector<FileOutcome> outcomes);

/// The file: URI of a path, made absolute against the working folder, with every byte outside
/// the unreserved characters and "/" percent-encoded.
std::string FileUri(const std::string& path);

} // namespace TarnTools
