/*
 * Finds the user's base folder from environment values and creates folders one level at a time.
 * The lookup is passed in, so userBaseFolder works the same with processEnvironment or with
 * another source. Finding a folder touches no disk; makeUserFolder alone does.
 */
#include "UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>

namespace OgreBites {

namespace {

// The value is only ever a folder to read and write files in; nothing in it is run.
std::optional<std::filesystem::path> absoluteFolderIn(const std::optional<std::string>& value)
{
    // The order matters: front() on an empty string is undefined, so emptiness is tested first.
    if (!value || value->empty() || value->front() != '/')
        return std::nullopt;
    return std::filesystem::path(*value).lexically_normal();
}

} // namespace

std::optional<std::string> processEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::filesystem::path userBaseFolder(const std::string& variable, const std::filesystem::path& belowHome,
                                     const EnvironmentLookup& environment)
{
    if (const auto folder = absoluteFolderIn(environment(variable)))
        return *folder;
    if (const auto home = absoluteFolderIn(environment("HOME")))
        return *home / belowHome;
    throw std::runtime_error("Neither " + variable + " nor HOME names an absolute folder for the viewer's files");
}

void makeUserFolder(const std::filesystem::path& folder)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder)
    {
        // For /a/b the steps are /, /a and /a/b, so each parent exists before its child.
        made /= part;
        if (::mkdir(made.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            throw std::runtime_error("Cannot create the folder " + made.string() + ": " + std::strerror(errno));
    }
    // mkdir reports EEXIST for a plain file too, which only this check catches.
    if (!std::filesystem::is_directory(folder))
        throw std::runtime_error("Cannot use " + folder.string() + " as a folder: it is not one");
}

} // namespace OgreBites
