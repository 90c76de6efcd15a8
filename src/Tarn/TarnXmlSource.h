// Where in a scene or model file a load failed: the readers mark the element they are reading,
// and the innermost marked element at the moment an exception passes through is kept. For the
// readers only; callers see the kept place as a TarnSceneLocation.
#pragma once

#include "Tarn/TarnSourceLocation.h"

#include <pugixml.hpp>

#include <exception>
#include <vector>

namespace Tarn {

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
    pugi::xml_parse_result Parse(Ogre::String text, const Ogre::String& fileName);

    pugi::xml_node FirstElement() const { return document.document_element(); }
    const Ogre::String& FileName() const { return fileName; }

    TarnSceneLocation Locate(pugi::xml_node element) const;
    TarnSceneLocation LocateOffset(ptrdiff_t offset) const;

    /// The live source that holds the element, or null.
    static const XmlSource* Owning(pugi::xml_node element);

private:
    /// The document's strings point into the text; the text outlives the document.
    Ogre::String text;
    /// Where each line of the text began before the parse wrote into it.
    std::vector<size_t> lineStarts;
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
