/*
 * Turns a mixed list of files and folders into one flat list of paths. Whatever is not a folder
 * passes straight through without a pattern test; a folder is walked recursively and filtered by
 * file name. Nothing removes duplicates, so a file given both by itself and through its folder is
 * listed twice.
 */
#include "SceneFiles.h"

#include <algorithm>
#include <filesystem>

#include <fnmatch.h>

namespace TarnTools {

namespace {

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&name](const std::string& pattern) { return fnmatch(pattern.c_str(), name.c_str(), 0) == 0; });
}

std::vector<std::string> FolderSceneFiles(const std::string& folder, const std::vector<std::string>& patterns)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
        if (entry.is_regular_file() && MatchesAny(entry.path().filename().string(), patterns))
            files.push_back(entry.path().string());
    // The directory iterator promises no order; sorting the full paths gives the same list on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<std::string> CollectSceneFiles(const std::vector<std::string>& inputs, std::vector<std::string> patterns)
{
    if (patterns.empty())
        patterns.push_back("*.scene");
    std::vector<std::string> files;
    for (const std::string& input : inputs)
    {
        if (!std::filesystem::is_directory(input))
        {
            files.push_back(input);
            continue;
        }
        const std::vector<std::string> found = FolderSceneFiles(input, patterns);
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace TarnTools
