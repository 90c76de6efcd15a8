#include "Tarn/TarnXmlSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tarn {

namespace {

// Sources and kept locations are per thread: a load runs on one thread from start to end.
thread_local std::vector<const XmlSource*> liveSources;
thread_local TarnSceneLocation keptFailure;
thread_local bool failureKept = false;

/// "scene/nodes/node[name=a]/entity": every element from the top down, with its name attribute
/// when it has one. Written in one string: a file full of warnings places a thousand of them.
Ogre::String ElementPath(pugi::xml_node element)
{
    struct Part
    {
        const char* element;
        const char* name;
    };
    thread_local std::vector<Part> parts;
    parts.clear();
    size_t length = 0;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element; node = node.parent())
    {
        const Part part{node.name(), node.attribute("name").value()};
        length += std::strlen(part.element) + 1 + (*part.name ? std::strlen(part.name) + 7 : 0);
        parts.push_back(part);
    }
    Ogre::String path;
    path.reserve(length);
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
    {
        if (!path.empty())
            path += '/';
        path += part->element;
        if (*part->name)
        {
            path += "[name=";
            path += part->name;
            path += ']';
        }
    }
    return path;
}

} // namespace

XmlSource::XmlSource()
{
    liveSources.push_back(this);
}

XmlSource::~XmlSource()
{
    liveSources.erase(std::remove(liveSources.begin(), liveSources.end(), this), liveSources.end());
}

pugi::xml_parse_result XmlSource::Parse(XmlText text_, const Ogre::String& fileName_, XmlTextRereader reread_)
{
    TakeText(std::move(text_), fileName_, std::move(reread_));
    return document.load_buffer_inplace(text.data(), text.size());
}

void XmlSource::TakeText(XmlText text_, const Ogre::String& fileName_, XmlTextRereader reread_)
{
    document.reset();
    ForgetSplit();
    text = std::move(text_);
    fileName = fileName_;
    reread = std::move(reread_);
    lineStartsKnown = false;
    // The parse overwrites some characters in place (the zero after a name, line ends in values):
    // without a way to read the text again, its lines are counted now.
    if (!reread)
        LineStarts();
}

const std::vector<size_t>& XmlSource::LineStarts() const
{
    const std::lock_guard<std::mutex> lock(lineStartsMaking);
    if (lineStartsKnown)
        return lineStarts;
    XmlText original;
    // Should the text no longer be what was parsed, the parsed text is the nearest there is.
    const bool readAgain = reread && reread(original) && original.size() == text.size();
    const XmlText& lines = readAgain ? original : text;
    lineStarts.assign(1, 0);
    // Room for lines of 16 characters on average: pages that are never written cost no memory,
    // and a larger file never has to move the table while it grows.
    lineStarts.reserve(lines.size() / 16 + 1);
    const char* const end = lines.data() + lines.size();
    // An empty text may have no storage at all, and memchr must not be handed a null pointer.
    for (const char* c = lines.data(); c != end;)
    {
        c = static_cast<const char*>(std::memchr(c, '\n', static_cast<size_t>(end - c)));
        if (!c)
            break;
        lineStarts.push_back(static_cast<size_t>(++c - lines.data()));
    }
    lineStartsKnown = true;
    return lineStarts;
}

TarnSceneLocation XmlSource::LocateOffset(ptrdiff_t offset) const
{
    TarnSceneLocation location;
    location.fileName = fileName;
    if (offset < 0 || static_cast<size_t>(offset) > text.size())
        return location;
    const size_t position = static_cast<size_t>(offset);
    // The lines that began at or before the offset; the last of them holds it.
    const std::vector<size_t>& starts = LineStarts();
    const auto next = std::upper_bound(starts.begin(), starts.end(), position);
    location.line = static_cast<int>(next - starts.begin());
    location.column = 1 + static_cast<int>(position - *(next - 1));
    return location;
}

Ogre::String XmlSource::PathInDocument(pugi::xml_node element)
{
    return ElementPath(element);
}

TarnSceneLocation XmlSource::Locate(pugi::xml_node element) const
{
    // offset_debug points at the element's name, one past its '<'.
    TarnSceneLocation location = LocateOffset(TextOffset(element));
    location.elementPath = element.root() == document ? ElementPath(element)
                                                      : splitElementPath + "/" + ElementPath(element);
    return location;
}

const XmlSource* XmlSource::Owning(pugi::xml_node element)
{
    const pugi::xml_node root = element.root();
    for (const XmlSource* source : liveSources)
    {
        if (source->document == root)
            return source;
        for (const auto& piece : source->pieces)
            if (piece->document == root)
                return source;
    }
    return nullptr;
}

XmlSource::ThreadUse::ThreadUse(const XmlSource& source_) : source(source_)
{
    liveSources.push_back(&source);
}

XmlSource::ThreadUse::~ThreadUse()
{
    liveSources.erase(std::remove(liveSources.begin(), liveSources.end(), &source), liveSources.end());
}

void ElementScope::Reset()
{
    // Called around every element a reader may fail in: the kept place is cleared only when there
    // is one, since nothing else writes it.
    if (!failureKept)
        return;
    keptFailure = TarnSceneLocation();
    failureKept = false;
}

void ElementScope::KeepFailure(pugi::xml_node element)
{
    if (failureKept || !element)
        return;
    const XmlSource* source = XmlSource::Owning(element);
    if (source)
    {
        KeepFailure(source->Locate(element));
    }
    else
    {
        TarnSceneLocation location;
        location.elementPath = ElementPath(element);
        KeepFailure(location);
    }
}

void ElementScope::KeepFailure(const TarnSceneLocation& location)
{
    if (failureKept)
        return;
    keptFailure = location;
    failureKept = true;
}

const TarnSceneLocation& ElementScope::KeptFailure()
{
    return keptFailure;
}

} // namespace Tarn
