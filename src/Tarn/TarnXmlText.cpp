// Reading a document's text without clearing it first, and again as it was when a place in it is
// asked for after the parse has written into it.
#include "Tarn/TarnXmlText.h"

#include <OgreDataStream.h>
#include <OgreStringConverter.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace Tarn {

namespace {

/// Well above the largest real scene; a file larger than this is a mistake, or an attack.
std::atomic<size_t> fileSizeLimit{size_t(1) << 30};

const Ogre::String NOT_A_REGULAR_FILE = "not a regular file";

/// A file held open for the time of a load, so that its text can be read again as it was: a file
/// replaced under its name keeps its text for the open one, and one written over in place shows
/// in its size and modification time.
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

    /// False when the file cannot be read; problem then says why, when more is known.
    bool Read(XmlText& text, Ogre::String& problem)
    {
        struct stat status;
        if (descriptor < 0 || fstat(descriptor, &status) != 0)
            return false;
        // Checked on what was opened: the name may have been given to another file meanwhile.
        if (!S_ISREG(status.st_mode))
        {
            problem = NOT_A_REGULAR_FILE;
            return false;
        }
        if (static_cast<unsigned long long>(status.st_size) > FileSizeLimit())
            return RefusedAsTooLarge(problem);
        if (!ReadAll(static_cast<size_t>(status.st_size), text))
            return false;
        if (text.size() > FileSizeLimit())
            return RefusedAsTooLarge(problem);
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
        // A file that grows while it is read is read up to one block past the limit, which tells.
        for (ssize_t count; text.size() <= FileSizeLimit() && (count = ReadAt(rest, sizeof rest, text.size())) != 0;)
        {
            if (count < 0)
                return false;
            text.insert(text.end(), rest, rest + count);
        }
        return true;
    }

    static bool RefusedAsTooLarge(Ogre::String& problem)
    {
        problem = FileSizeLimitProblem();
        return false;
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

size_t FileSizeLimit()
{
    return fileSizeLimit;
}

void SetFileSizeLimit(size_t bytes)
{
    fileSizeLimit = bytes;
}

Ogre::String FileSizeLimitProblem()
{
    return "larger than the limit of " + Ogre::StringConverter::toString(FileSizeLimit()) + " bytes";
}

Ogre::String UnfitFileProblem(const Ogre::String& path)
{
    // stat follows links: a link to a device is refused as the device is. A pipe would not even
    // open before a writer comes, so this is asked before anything opens the file.
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return Ogre::String();
    if (!S_ISREG(status.st_mode))
        return NOT_A_REGULAR_FILE;
    if (static_cast<unsigned long long>(status.st_size) > FileSizeLimit())
        return FileSizeLimitProblem();
    return Ogre::String();
}

bool ReadFileText(const Ogre::String& path, DocumentText& document, Ogre::String& problem)
{
    // A directory or a device opens as a file too, but holds no document (and reports a size no
    // text can take, or never ends); a pipe would not even open before a writer comes.
    problem = UnfitFileProblem(path);
    if (!problem.empty())
        return false;
    const auto file = std::make_shared<OpenedFile>(path);
    if (!file->Read(document.text, problem))
        return false;
    document.reread = [file](XmlText& original) { return file->ReadAgain(original); };
    return true;
}

bool ReadStreamText(Ogre::DataStream& stream, XmlText& text)
{
    if (stream.size() > FileSizeLimit())
        return false;
    text.resize(stream.size());
    stream.seek(0);
    if (!text.empty())
        text.resize(stream.read(text.data(), text.size()));
    char rest[65536];
    // A stream of unknown or endless size (a device behind the name) is read up to one block past
    // the limit, which tells.
    while (!stream.eof())
    {
        if (text.size() > FileSizeLimit())
            return false;
        const size_t count = stream.read(rest, sizeof rest);
        text.insert(text.end(), rest, rest + count);
    }
    return text.size() <= FileSizeLimit();
}

} // namespace Tarn
