// A scan of the markup that knows only what decides where elements begin and end: tags, quoted
// attribute values, comments, character data sections and processing instructions. What it
// does not check the parse of the pieces does; a piece that fails to parse sends the load back
// to one parse of the whole text.
#include "Tarn/TarnNodesSplit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Tarn {

namespace {

class MarkupScan
{
public:
    explicit MarkupScan(std::string_view text_) : text(text_.data()), end(text_.data() + text_.size()) {}

    enum Kind
    {
        START_TAG,
        EMPTY_TAG,
        END_TAG,
        OTHER,
        DONE,
        REFUSED
    };

    /// Moves to the next markup and past it; at holds where it began.
    Kind Next()
    {
        // An empty text may have no storage at all, and memchr must not be handed a null pointer.
        if (position == end)
            return DONE;
        at = static_cast<const char*>(std::memchr(position, '<', end - position));
        if (!at || end - at < 2)
            return DONE;
        const char c = at[1];
        if (c == '?')
            return SkipPast("?>", 2) ? OTHER : REFUSED;
        if (c == '!')
        {
            if (StartsWith("<!--"))
                return SkipPast("-->", 4) ? OTHER : REFUSED;
            if (StartsWith("<![CDATA["))
                return SkipPast("]]>", 9) ? OTHER : REFUSED;
            // A document type can declare entities that a piece would not know.
            return REFUSED;
        }
        const bool endTag = c == '/';
        nameStart = at + (endTag ? 2 : 1);
        const char* p = nameStart;
        while (p < end && !IsNameEnd(*p))
            ++p;
        nameLength = static_cast<size_t>(p - nameStart);
        char quote = 0;
        for (; p < end; ++p)
        {
            if (quote)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
                quote = *p;
            else if (*p == '>')
                break;
        }
        if (p == end || nameLength == 0)
            return REFUSED;
        position = p + 1;
        if (endTag)
            return END_TAG;
        return p[-1] == '/' ? EMPTY_TAG : START_TAG;
    }

    bool NameIs(const char* name) const
    {
        return std::strlen(name) == nameLength && std::memcmp(nameStart, name, nameLength) == 0;
    }
    size_t At(std::string_view whole) const { return static_cast<size_t>(at - whole.data()); }
    size_t Position(std::string_view whole) const { return static_cast<size_t>(position - whole.data()); }

private:
    static bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>'; }

    bool StartsWith(const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        return static_cast<size_t>(end - at) >= length && std::memcmp(at, prefix, length) == 0;
    }

    bool SkipPast(const char* terminator, size_t from)
    {
        const size_t length = std::strlen(terminator);
        for (const char* p = at + from; p + length <= end; ++p)
        {
            p = static_cast<const char*>(std::memchr(p, terminator[0], end - p));
            if (!p || p + length > end)
                return false;
            if (std::memcmp(p, terminator, length) == 0)
            {
                position = p + length;
                return true;
            }
        }
        return false;
    }

    const char* text;
    const char* end;
    const char* position = text;
    const char* at = nullptr;
    const char* nameStart = nullptr;
    size_t nameLength = 0;
};

/// Only UTF-8 text parses alike in pieces: pugixml would read another encoding, named by a byte
/// order mark or the declaration, in the whole text only.
bool IsUtf8Text(std::string_view text)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
        return false;
    if (text.size() >= 4 && std::memchr(text.data(), '\0', 4))
        return false;
    const size_t declarationStart = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (text.compare(declarationStart, 5, "<?xml") != 0)
        return true;
    const size_t declarationEnd = text.find("?>", declarationStart);
    const std::string_view declaration = text.substr(declarationStart, declarationEnd - declarationStart);
    const size_t encoding = declaration.find("encoding");
    if (encoding == std::string_view::npos)
        return true;
    const size_t quote = declaration.find_first_of("\"'", encoding);
    if (quote == std::string_view::npos)
        return false;
    Ogre::String name(declaration.substr(quote + 1, 5));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "utf-8" && declaration.size() > quote + 6 && declaration[quote + 6] == declaration[quote];
}

/// The "nodes" start tag of the root, found by scanning the markup before it; nothing when there
/// is none or the scan meets what it refuses.
std::optional<NodesSplit> FindNodesStart(std::string_view text, MarkupScan& scan)
{
    int depth = 0;
    for (;;)
    {
        const MarkupScan::Kind kind = scan.Next();
        if (kind == MarkupScan::DONE || kind == MarkupScan::REFUSED)
            return std::nullopt;
        if (kind == MarkupScan::END_TAG && --depth < 0)
            return std::nullopt;
        if (kind != MarkupScan::START_TAG)
            continue;
        if (depth == 1 && scan.NameIs("nodes"))
        {
            NodesSplit split;
            split.nodesStart = scan.At(text);
            split.contentStart = scan.Position(text);
            split.pieceStarts.push_back(split.contentStart);
            return split;
        }
        ++depth;
    }
}

/// The size of the next piece once there are that many: the first pieces are smaller, so that the
/// scene can be started on while the larger ones are still read.
size_t NextPieceSize(size_t piecesSoFar, size_t pieceSize)
{
    constexpr size_t RAMP = 4;
    if (piecesSoFar > RAMP)
        return pieceSize;
    return std::max<size_t>(pieceSize >> (RAMP + 1 - piecesSoFar), 1);
}

/// Cuts by scanning all of the content's markup.
bool CutByScanning(std::string_view text, MarkupScan& scan, size_t pieceSize, NodesSplit& split)
{
    int depth = 0;
    for (;;)
    {
        const MarkupScan::Kind kind = scan.Next();
        if (kind == MarkupScan::DONE || kind == MarkupScan::REFUSED)
            return false;
        if (kind == MarkupScan::OTHER)
            continue;
        if (kind == MarkupScan::END_TAG)
        {
            if (depth-- == 0)
            {
                split.contentEnd = scan.At(text);
                return true;
            }
            continue;
        }
        if (depth == 0 &&
            scan.At(text) - split.pieceStarts.back() >= NextPieceSize(split.pieceStarts.size(), pieceSize))
            split.pieceStarts.push_back(scan.At(text));
        if (kind == MarkupScan::START_TAG)
            ++depth;
    }
}

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}

/// Cuts where a line starts the way the first child's line does: exporters write each child of
/// "nodes" on a line of its own, indented alike, and deeper elements further in. A cut anywhere
/// else leaves a piece that does not parse, and the whole text is then parsed as one.
bool CutAtChildLines(std::string_view text, MarkupScan& scan, size_t pieceSize, NodesSplit& split)
{
    MarkupScan::Kind kind;
    while ((kind = scan.Next()) == MarkupScan::OTHER)
        ;
    if (kind != MarkupScan::START_TAG && kind != MarkupScan::EMPTY_TAG)
        return false;
    const size_t firstChild = scan.At(text);
    const size_t lineStart = text.rfind('\n', firstChild);
    if (lineStart == std::string_view::npos || lineStart < split.contentStart ||
        text.find_first_not_of(" \t\r", lineStart + 1) != firstChild)
        return false;
    const std::string_view childLine = text.substr(lineStart, firstChild - lineStart + 1);

    split.contentEnd = text.rfind("</nodes");
    if (split.contentEnd == std::string_view::npos || split.contentEnd <= firstChild)
        return false;
    for (size_t from = firstChild + NextPieceSize(1, pieceSize); from < split.contentEnd;)
    {
        const size_t line = text.find(childLine, from);
        if (line == std::string_view::npos || line >= split.contentEnd)
            break;
        const size_t child = line + childLine.size() - 1;
        if (child + 1 < text.size() && IsNameStart(text[child + 1]))
        {
            split.pieceStarts.push_back(child);
            from = child + NextPieceSize(split.pieceStarts.size(), pieceSize);
        }
        else
            from = child + 1;
    }
    return true;
}

} // namespace

std::optional<NodesSplit> SplitNodes(std::string_view text, size_t pieceSize)
{
    if (!IsUtf8Text(text))
        return std::nullopt;
    MarkupScan scan(text);
    std::optional<NodesSplit> split = FindNodesStart(text, scan);
    if (!split)
        return std::nullopt;
    MarkupScan fromContent = scan;
    if (CutAtChildLines(text, scan, pieceSize, *split))
        return split;
    split->pieceStarts.resize(1);
    if (CutByScanning(text, fromContent, pieceSize, *split))
        return split;
    return std::nullopt;
}

} // namespace Tarn
