// Scene file paths (POSIX, with backslashes from files taken as separators) and the loading of
// a document through the engine's resource groups.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnXmlSource.h"

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <pugixml.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Tarn {

namespace {

/// Splits at separators; a working directory from the system splits at "/" only, since a
/// backslash is an ordinary character in a POSIX name.
std::vector<Ogre::String> SplitPathParts(const Ogre::String& path, bool backslashSeparates)
{
    std::vector<Ogre::String> parts;
    Ogre::String part;
    for (const char c : path)
    {
        if (c == '/' || (backslashSeparates && c == '\\'))
        {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        }
        else
        {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

/// Drops "." and resolves ".." against the parts before it; ".." at the root stays at the root.
std::vector<Ogre::String> NormalisedParts(const std::vector<Ogre::String>& parts)
{
    std::vector<Ogre::String> kept;
    for (const Ogre::String& part : parts)
    {
        if (part == ".")
            continue;
        if (part == "..")
        {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return kept;
}

Ogre::String JoinAbsolute(const std::vector<Ogre::String>& parts)
{
    if (parts.empty())
        return "/";
    Ogre::String path;
    for (const Ogre::String& part : parts)
        path += "/" + part;
    return path;
}

/// The group that holds the file: the named one first, then any group.
Ogre::String GroupHoldingFile(const Ogre::String& fileName, const Ogre::String& resourceGroupName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceExists(resourceGroupName, fileName) && groups.resourceExistsInAnyGroup(fileName))
        return groups.findGroupContainingResource(fileName);
    return resourceGroupName;
}

[[noreturn]] void ThrowCouldNotOpen(const Ogre::String& fileName)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Could not open XML file: " + fileName,
                "TarnUtilities::LoadXmlDocument");
}

[[noreturn]] void ThrowUnfit(const Ogre::String& fileName, const Ogre::String& problem)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Could not open XML file: " + fileName + ": " + problem,
                "TarnUtilities::LoadXmlDocument");
}

/// Refuses the file the group would open when it lies in a folder and is not fit to be read
/// (see UnfitFileProblem): asked before the engine opens it, which a pipe would block.
void RefuseUnfitFile(const Ogre::String& fileName, const Ogre::String& group)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        return;
    const Ogre::FileInfoListPtr found = groups.findResourceFileInfo(group, fileName);
    if (found->empty() || found->front().archive->getType() != "FileSystem")
        return;
    const Ogre::FileInfo& file = found->front();
    const Ogre::String problem = UnfitFileProblem(file.archive->getName() + "/" + file.filename);
    if (!problem.empty())
        ThrowUnfit(fileName, problem);
}

Ogre::DataStreamPtr OpenXmlFile(const Ogre::String& fileName, const Ogre::String& resourceGroupName)
{
    // The engine refuses an empty name with an assertion exception; it is simply not a file.
    if (fileName.empty())
        ThrowCouldNotOpen(fileName);
    try
    {
        const Ogre::String group = GroupHoldingFile(fileName, resourceGroupName);
        RefuseUnfitFile(fileName, group);
        return Ogre::ResourceGroupManager::getSingleton().openResource(fileName, group, nullptr, true);
    }
    catch (const Ogre::FileNotFoundException&)
    {
        ThrowCouldNotOpen(fileName);
    }
}

} // namespace

bool TarnUtilities::IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool TarnUtilities::IsAbsolutePath(const Ogre::String& path)
{
    return !path.empty() && path[0] == '/';
}

void TarnUtilities::GetFullPath(Ogre::String& path)
{
    std::vector<Ogre::String> parts;
    if (!IsAbsolutePath(path))
    {
        std::error_code error;
        const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
        // Without a working directory there is nothing to resolve against; the path stays as it is.
        if (error)
            return;
        parts = SplitPathParts(workingDirectory.string(), false);
    }
    for (Ogre::String& part : SplitPathParts(path, true))
        parts.push_back(std::move(part));
    path = JoinAbsolute(NormalisedParts(parts));
}

Ogre::String TarnUtilities::MakeFullPath(const Ogre::String& baseDirectory, const Ogre::String& path)
{
    if (IsAbsolutePath(path))
        return path;
    Ogre::String fullPath = baseDirectory;
    if (!fullPath.empty() && !IsPathSeparator(fullPath.back()))
        fullPath += '/';
    size_t start = 0;
    while (start < path.size() && IsPathSeparator(path[start]))
        ++start;
    fullPath.append(path, start, Ogre::String::npos);
    GetFullPath(fullPath);
    return fullPath;
}

bool TarnUtilities::FileExists(const Ogre::String& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

void TarnUtilities::LoadXmlDocument(const Ogre::String& fileName, XmlSource& source,
                                    const Ogre::String& resourceGroupName)
{
    Ogre::DataStreamPtr stream = OpenXmlFile(fileName, resourceGroupName);
    XmlText text;
    const bool withinLimit = ReadStreamText(*stream, text);
    stream->close();
    if (!withinLimit)
        ThrowUnfit(fileName, FileSizeLimitProblem());

    // A resource is not read twice (its group's listeners could hand over another stream): the
    // lines are counted before the parse.
    const pugi::xml_parse_result result = source.Parse(std::move(text), fileName, XmlTextRereader());
    if (!result)
    {
        ElementScope::KeepFailure(source.LocateOffset(result.offset));
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                    "There was an error with the XML file: " + fileName + ": " + result.description(),
                    "TarnUtilities::LoadXmlDocument");
    }
}

} // namespace Tarn
