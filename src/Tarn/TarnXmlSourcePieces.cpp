// A scene text parsed in pieces: the text outside the content of the split element as the
// source's own document, each piece of that content as a document of its own, all placed in the
// one text so that a place in any of them reads as it would in the text parsed whole.
#include "Tarn/TarnNodesSplit.h"
#include "Tarn/TarnXmlSource.h"

namespace Tarn {

void XmlSource::PrepareSplit(XmlText text_, const Ogre::String& fileName_, const NodesSplit& split,
                             XmlTextRereader reread_)
{
    TakeText(std::move(text_), fileName_, std::move(reread_));
    piecesStart = split.contentStart;
    piecesLength = split.contentEnd - split.contentStart;
    splitElementStart = split.nodesStart;
    outsidePieces.reserve(text.size() - piecesLength);
    outsidePieces.assign(text.begin(), text.begin() + piecesStart);
    outsidePieces.insert(outsidePieces.end(), text.begin() + split.contentEnd, text.end());
    for (size_t piece = 0; piece < split.pieceStarts.size(); ++piece)
    {
        auto textPiece = std::make_unique<TextPiece>();
        textPiece->start = split.pieceStarts[piece];
        const size_t end = piece + 1 < split.pieceStarts.size() ? split.pieceStarts[piece + 1] : split.contentEnd;
        textPiece->length = end - textPiece->start;
        pieces.push_back(std::move(textPiece));
    }
}

bool XmlSource::ParseOutsidePieces()
{
    if (!document.load_buffer_inplace(outsidePieces.data(), outsidePieces.size()))
        return false;
    for (pugi::xml_node child = FirstElement().child("nodes"); child; child = child.next_sibling("nodes"))
    {
        if (TextOffset(child) == static_cast<ptrdiff_t>(splitElementStart))
        {
            splitElement = child;
            // Its path alone: a whole location would count the lines of the file first, which
            // the loading thread would wait for before any piece is parsed.
            splitElementPath = PathInDocument(child);
            return true;
        }
    }
    return false;
}

pugi::xml_parse_result XmlSource::ParseWholeAgain()
{
    XmlText original;
    if (!reread || !reread(original))
    {
        pugi::xml_parse_result unread;
        unread.status = pugi::status_io_error;
        return unread;
    }
    // The same text as before its pieces were parsed: its name, rereader and lines stay.
    document.reset();
    ForgetSplit();
    text = std::move(original);
    return document.load_buffer_inplace(text.data(), text.size());
}

bool XmlSource::ParsePiece(size_t piece)
{
    TextPiece& textPiece = *pieces[piece];
    // The whole text is UTF-8 (the split is refused otherwise); a piece on its own would leave
    // the parser guessing.
    return textPiece.document.load_buffer_inplace(text.data() + textPiece.start, textPiece.length,
                                                  pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
}

void XmlSource::ForgetSplit()
{
    pieces.clear();
    outsidePieces.clear();
    piecesStart = 0;
    piecesLength = 0;
    splitElement = pugi::xml_node();
    splitElementStart = 0;
    splitElementPath.clear();
}

ptrdiff_t XmlSource::TextOffset(pugi::xml_node element) const
{
    // offset_debug points at the element's name, one past its '<'.
    const ptrdiff_t offset = element.offset_debug() - 1;
    if (offset < 0)
        return offset;
    const pugi::xml_node root = element.root();
    if (root == document)
        return static_cast<size_t>(offset) < piecesStart ? offset : offset + static_cast<ptrdiff_t>(piecesLength);
    for (const auto& piece : pieces)
        if (piece->document == root)
            return static_cast<ptrdiff_t>(piece->start) + offset;
    return -1;
}

} // namespace Tarn
