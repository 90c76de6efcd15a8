// The scene files a check of many files goes through: each file given, and the files of each
// folder given whose names match the patterns, at any depth.
#pragma once

#include <string>
#include <vector>

namespace TarnTools {

/// Files as given, in order; each folder's matching files in name order after it. Patterns are
/// shell patterns of the file name (default *.scene). A path that is neither a folder nor a file
/// is kept, so that its check names it.
std::vector<std::string> CollectSceneFiles(const std::vector<std::string>& inputs, std::vector<std::string> patterns);

} // namespace TarnTools
