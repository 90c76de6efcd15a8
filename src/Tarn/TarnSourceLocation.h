// Where in a scene or model file a load failed: the readers mark the element they are reading,
// and the innermost marked element at the moment an exception passes through is kept.
#pragma once

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <exception>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace Tarn {

struct TarnSceneLocation
{
    Ogre::String fileName;
    int line = 0;
    int column = 0;
    /// Element path from the root, for example scene/nodes/node[name=Arm]/entity.
    Ogre::String elementPath;

    bool IsKnown() const { return line > 0 || !fileName.empty() || !elementPath.empty(); }
};

/// "FILE:LINE:COLUMN (ELEMENT PATH)"; parts that are not known are left out.
Ogre::String FormatLocation(const TarnSceneLocation& location);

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

/// Reads a document's text again as it was before its parse wrote into it; false when it can no
/// longer be read as it was.
typedef std::function<bool(XmlText& text)> XmlTextRereader;

/// A parsed document together with the text it came from, so that a failure can be placed by
/// line and column.
class XmlSource
{
public:
    XmlSource();
    ~XmlSource();
    XmlSource(const XmlSource&) = delete;
    XmlSource& operator=(const XmlSource&) = delete;

    /// Parses the text in place, so the source keeps it; the file name is only used for locations.
    /// Lines are counted in the text as it was before the parse: with a rereader, only when a place
    /// is first asked for, in the text read again; without one, in the text before it is parsed.
    pugi::xml_parse_result Parse(XmlText text, const Ogre::String& fileName, XmlTextRereader reread);

    pugi::xml_node FirstElement() const { return document.document_element(); }
    const Ogre::String& FileName() const { return fileName; }

    TarnSceneLocation Locate(pugi::xml_node element) const;
    TarnSceneLocation LocateOffset(ptrdiff_t offset) const;

    /// The live source that holds the element, or null.
    static const XmlSource* Owning(pugi::xml_node element);

private:
    const std::vector<size_t>& LineStarts() const;

    /// The document's strings point into the text; the text outlives the document.
    XmlText text;
    XmlTextRereader reread;
    /// Where each line of the text began before the parse wrote into it; made when first needed.
    mutable std::vector<size_t> lineStarts;
    mutable bool lineStartsKnown = false;
    pugi::xml_document document;
    Ogre::String fileName;
};

/// Marks the element a reader is working on for the duration of the reader. When an exception
/// leaves the reader and no location has been kept since the last Reset, this element's
/// location is kept. Cheap enough for every element of a large file.
class ElementScope
{
public:
    explicit ElementScope(pugi::xml_node element_)
        : element(element_), exceptionsAtEntry(std::uncaught_exceptions())
    {
    }
    ~ElementScope()
    {
        if (std::uncaught_exceptions() > exceptionsAtEntry)
            KeepFailure(element);
    }
    ElementScope(const ElementScope&) = delete;
    ElementScope& operator=(const ElementScope&) = delete;

    /// Forgets any kept location; a load calls it before it starts.
    static void Reset();
    /// Keeps the location of an element unless one is kept already.
    static void KeepFailure(pugi::xml_node element);
    /// Keeps a location that is not an element (a parse error, a file) unless one is kept already.
    static void KeepFailure(const TarnSceneLocation& location);
    static const TarnSceneLocation& KeptFailure();

private:
    pugi::xml_node element;
    int exceptionsAtEntry;
};

} // namespace Tarn
