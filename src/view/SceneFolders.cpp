#include "view/SceneFolders.h"

#include <algorithm>
#include <filesystem>

namespace TarnView {

namespace {

std::string absoluteFolder(const std::filesystem::path& folder)
{
    // A bare file name lives in the working folder.
    const std::filesystem::path named = folder.empty() ? std::filesystem::path(".") : folder;
    std::string text = std::filesystem::absolute(named).lexically_normal().string();
    // "a/b/" and "a/b" are the same folder.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The same folder by any spelling; a folder that does not exist is compared as written.
std::string identityOf(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : real.string();
}

} // namespace

std::vector<std::string> sceneResourceFolders(const std::string& sceneFile,
                                              const std::vector<std::string>& extraFolders)
{
    std::vector<std::string> candidates{absoluteFolder(std::filesystem::path(sceneFile).parent_path())};
    for (const std::string& folder : extraFolders)
        candidates.push_back(absoluteFolder(folder));

    std::vector<std::string> folders;
    std::vector<std::string> identities;
    for (const std::string& folder : candidates)
    {
        const std::string identity = identityOf(folder);
        if (std::find(identities.begin(), identities.end(), identity) != identities.end())
            continue;
        identities.push_back(identity);
        folders.push_back(folder);
    }
    return folders;
}

} // namespace TarnView
