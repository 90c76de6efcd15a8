// Where in a scene or model file a load failed: the readers mark the element they are reading,
// and the innermost marked element at the moment an exception passes through is kept. For the
// readers only; callers see the kept place as a TarnSceneLocation.
#pragma once

#include "Tarn/TarnSourceLocation.h"
#include "Tarn/TarnXmlText.h"

#include <pugixml.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace Tarn {

struct NodesSplit;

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

    // --- A text parsed in pieces (see TarnNodesSplit.h) ---------------------------------------

    /// Takes the text and where it is cut; nothing is parsed yet. Lines are counted as Parse does.
    void PrepareSplit(XmlText text, const Ogre::String& fileName, const NodesSplit& split, XmlTextRereader reread);
    /// After a split parse that failed: parses the text whole, as it was read.
    pugi::xml_parse_result ParseWholeAgain();
    /// Parses everything but the pieces, on the calling thread. False unless the "nodes" element
    /// the split was found at is where the parse has it.
    bool ParseOutsidePieces();
    /// Parses one piece in place; pieces may be parsed on several threads at once.
    bool ParsePiece(size_t piece);
    size_t PieceCount() const { return pieces.size(); }
    /// The piece's document, whose children are the children of the split element in its part.
    pugi::xml_node Piece(size_t piece) const { return pieces[piece]->document; }
    /// Frees the piece's document once nothing refers to its elements any more: the scene made
    /// from it holds none, and a large file's pieces together take three times its size.
    void DropPiece(size_t piece) { pieces[piece]->document.reset(); }
    /// The element whose content the pieces hold; null when the text is parsed whole.
    pugi::xml_node SplitElement() const { return splitElement; }

    /// Makes the source known on the thread that makes this (another than the one that made the
    /// source), so that what readers there place is placed in it.
    class ThreadUse
    {
    public:
        explicit ThreadUse(const XmlSource& source);
        ~ThreadUse();
        ThreadUse(const ThreadUse&) = delete;
        ThreadUse& operator=(const ThreadUse&) = delete;

    private:
        const XmlSource& source;
    };

private:
    struct TextPiece
    {
        size_t start = 0;
        size_t length = 0;
        pugi::xml_document document;
    };

    /// Where an element of this source's documents starts in the text, or -1.
    ptrdiff_t TextOffset(pugi::xml_node element) const;
    /// The element path a location of the element names, from the top of its own document.
    static Ogre::String PathInDocument(pugi::xml_node element);
    void TakeText(XmlText text, const Ogre::String& fileName, XmlTextRereader reread);
    /// Places are asked for on the readers ahead too.
    const std::vector<size_t>& LineStarts() const;
    void ForgetSplit();

    /// The document's strings point into the text; the text outlives the document.
    XmlText text;
    XmlTextRereader reread;
    /// Where each line of the text began before the parse wrote into it; made when first needed.
    mutable std::vector<size_t> lineStarts;
    mutable bool lineStartsKnown = false;
    mutable std::mutex lineStartsMaking;
    pugi::xml_document document;
    Ogre::String fileName;

    /// With a split text, the document holds the text outside the pieces, and the pieces their
    /// own documents.
    XmlText outsidePieces;
    size_t piecesStart = 0;
    size_t piecesLength = 0;
    std::vector<std::unique_ptr<TextPiece>> pieces;
    pugi::xml_node splitElement;
    size_t splitElementStart = 0;
    /// The element path of the split element, which the pieces' elements lie below.
    Ogre::String splitElementPath;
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
