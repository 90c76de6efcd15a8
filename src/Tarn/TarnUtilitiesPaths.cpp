// Scene file paths (POSIX, with backslashes from files taken as separators) and the reading of a
// document from the file system or through the engine's resource groups.
#include "Tarn/TarnUtilities.h"

#include "Tarn/TarnSourceLocation.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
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

Ogre::DataStreamPtr OpenXmlFile(const Ogre::String& fileName, const Ogre::String& resourceGroupName)
{
    // The engine refuses an empty name with an assertion exception; it is simply not a file.
    if (fileName.empty())
        ThrowCouldNotOpen(fileName);
    try
    {
        return Ogre::ResourceGroupManager::getSingleton().openResource(
            fileName, GroupHoldingFile(fileName, resourceGroupName), nullptr, true);
    }
    catch (const Ogre::FileNotFoundException&)
    {
        ThrowCouldNotOpen(fileName);
    }
}

/// Like the engine's getAsString, from the start of the stream to its end, but straight into the
/// text: one read of the size the stream knows, and whatever it still holds after that.
XmlText ReadWholeStream(Ogre::DataStream& stream)
{
    XmlText text(stream.size());
    stream.seek(0);
    if (!text.empty())
        text.resize(stream.read(text.data(), text.size()));
    char rest[65536];
    while (!stream.eof())
    {
        const size_t count = stream.read(rest, sizeof rest);
        text.insert(text.end(), rest, rest + count);
    }
    return text;
}

/// A file held open for the time of a load, so that its text can be read again as it was when a
/// place in it is asked for: a file replaced under its name keeps its text for the open one, and
/// one written over in place shows in its size and modification time.
class OpenedFile
{
public:
    explicit OpenedFile(const Ogre::String& path) : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenedFile()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool Read(XmlText& text)
    {
        struct stat status;
        if (descriptor < 0 || fstat(descriptor, &status) != 0 || !ReadAll(static_cast<size_t>(status.st_size), text))
            return false;
        // Taken after the read, which may have gone on past the size reported before it.
        return fstat(descriptor, &readStatus) == 0;
    }

    bool ReadAgain(XmlText& text) const
    {
        return IsAsRead() && ReadAll(static_cast<size_t>(readStatus.st_size), text) && IsAsRead();
    }

private:
    /// One read of the size the file reports; whatever a file of unknown or growing size still
    /// holds is read on after it.
    bool ReadAll(size_t size, XmlText& text) const
    {
        text.resize(size);
        size_t filled = 0;
        while (filled < text.size())
        {
            const ssize_t count = ReadAt(text.data() + filled, text.size() - filled, filled);
            if (count < 0)
                return false;
            if (count == 0)
                break;
            filled += static_cast<size_t>(count);
        }
        text.resize(filled);
        char rest[65536];
        for (ssize_t count; (count = ReadAt(rest, sizeof rest, text.size())) != 0;)
        {
            if (count < 0)
                return false;
            text.insert(text.end(), rest, rest + count);
        }
        return true;
    }

    /// pread, tried again when a signal interrupts it.
    ssize_t ReadAt(char* buffer, size_t size, size_t offset) const
    {
        ssize_t count;
        do
            count = pread(descriptor, buffer, size, static_cast<off_t>(offset));
        while (count < 0 && errno == EINTR);
        return count;
    }

    /// The change time would not do: taking the file's name away changes it, not the text.
    bool IsAsRead() const
    {
        struct stat status;
        return fstat(descriptor, &status) == 0 && status.st_size == readStatus.st_size &&
               status.st_mtim.tv_sec == readStatus.st_mtim.tv_sec &&
               status.st_mtim.tv_nsec == readStatus.st_mtim.tv_nsec;
    }

    int descriptor;
    struct stat readStatus = {};
};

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

bool TarnUtilities::ReadXmlFile(const Ogre::String& path, XmlSource& source, pugi::xml_parse_result& result)
{
    // A directory or a device opens as a file too, but holds no document (and reports a size no
    // text can take, or never ends); a pipe would not even open before a writer comes.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto file = std::make_shared<OpenedFile>(path);
    XmlText text;
    if (!file->Read(text))
        return false;
    result = source.Parse(std::move(text), path, [file](XmlText& original) { return file->ReadAgain(original); });
    return true;
}

void TarnUtilities::LoadXmlDocument(const Ogre::String& fileName, XmlSource& source,
                                    const Ogre::String& resourceGroupName)
{
    Ogre::DataStreamPtr stream = OpenXmlFile(fileName, resourceGroupName);
    XmlText text = ReadWholeStream(*stream);
    stream->close();

    // A resource is not read twice (its group's listeners could hand over another stream): the
    // lines are counted before the parse.
    const pugi::xml_parse_result result = source.Parse(std::move(text), fileName, XmlTextRereader());
    if (!result)
    {
        ElementScope::KeepFailure(source.LocateOffset(result.offset));
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "There was an error with the XML file: " + fileName,
                    "TarnUtilities::LoadXmlDocument");
    }
}

} // namespace Tarn
