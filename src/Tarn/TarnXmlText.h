// The text of a scene or model document as the readers hold it, and its reading from a file or
// a stream. For the readers only.
#pragma once

#include <OgrePrerequisites.h>

#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarn {

/// Leaves new elements as they are: the read of a file writes over all of its text, and clearing
/// a large text first costs a pass over it.
template <typename T>
struct UninitialisedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        typedef UninitialisedAllocator<U> other;
    };

    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&)
    {
    }

    template <typename U>
    void construct(U* place)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

/// The text of a document; resizing it does not clear the new characters.
typedef std::vector<char, UninitialisedAllocator<char>> XmlText;

inline std::string_view View(const XmlText& text)
{
    return std::string_view(text.data(), text.size());
}

/// Reads a document's text again as it was before its parse wrote into it; false when it can no
/// longer be read as it was.
typedef std::function<bool(XmlText& text)> XmlTextRereader;

/// A text read and the way to read it again.
struct DocumentText
{
    XmlText text;
    XmlTextRereader reread;
};

/// The largest document text the readers take, in bytes (TarnScene::SetFileSizeLimit).
size_t FileSizeLimit();
void SetFileSizeLimit(size_t bytes);
/// What a message says of a document larger than the limit.
Ogre::String FileSizeLimitProblem();

/// Why a file of the file system is not read as a document: it is not a regular file (a device,
/// a pipe, a folder, or a link to one), or it is larger than the limit; empty when it is fit.
Ogre::String UnfitFileProblem(const Ogre::String& path);

/// Reads a file of the file system with the way to read it again as it was (the file is held
/// open for as long as the rereader lives); false when it cannot be read, with problem saying
/// why when more is known than that (UnfitFileProblem's reasons).
bool ReadFileText(const Ogre::String& path, DocumentText& document, Ogre::String& problem);

/// Like the engine's getAsString, from the start of the stream to its end, but straight into the
/// text; false when the stream holds more than the limit.
bool ReadStreamText(Ogre::DataStream& stream, XmlText& text);

} // namespace Tarn
