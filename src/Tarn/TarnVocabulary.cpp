#include "Tarn/TarnVocabulary.h"

#include "Tarn/TarnVocabularyTable.h"
#include "Tarn/TarnWarningCollector.h"

#include <cstring>
#include <vector>

namespace Tarn {

namespace {

using Vocabulary::NOT_READ;
using Vocabulary::Row;
using Vocabulary::Table;

/// Names of XML itself (namespaces, schema locations) belong to no format.
bool IsXmlOwnAttribute(const char* name)
{
    return std::strncmp(name, "xmlns", 5) == 0 || std::strchr(name, ':') != nullptr;
}

/// Walks the elements in document order, each checked against the row its parent reads it as.
/// The walk is a loop, not a recursion: files nest far deeper than the loader reads. What an
/// element's parent does not read is warned about once, and nothing inside it is looked at:
/// nothing inside it is read either. Once no warning would be kept, the walk only counts nodes.
class UnknownNameWalker
{
public:
    UnknownNameWalker(const Table& table_, pugi::xml_node splitElement_, const std::function<void()>* warnPieces_,
                      const std::function<bool()>* othersFilledTheCap_)
        : table(table_), splitElement(splitElement_), warnPieces(warnPieces_), othersFilledTheCap(othersFilledTheCap_)
    {
    }

    /// The top element, whatever its name, read as the row.
    void WalkFrom(pugi::xml_node top, Row row)
    {
        WarnAttributes(top, row);
        if (!table.ContentIsFree(row))
            WalkBelow(top, row);
    }

    /// The elements below the parent, which is read as the row.
    void WalkBelow(pugi::xml_node parent, Row row)
    {
        rows.clear();
        rows.push_back(row);
        nodesOpen = 0;
        if (row == table.Nodes())
            StartCounting(parent);
        pugi::xml_node node = parent.first_child();
        for (;;)
        {
            while (!node)
            {
                if (rows.size() == 1)
                    return;
                node = parent.next_sibling();
                parent = parent.parent();
                if (rows.back() == table.Nodes())
                    --nodesOpen;
                rows.pop_back();
            }
            if (node.type() == pugi::node_element)
            {
                const char* name = node.name();
                const Row child = table.Child(rows.back(), name);
                if (child == NOT_READ)
                    WarnElement(node, parent);
                else
                {
                    WarnAttributes(node, child);
                    if (nodesOpen != 0 && IsNodeName(name))
                        ++nodeCounts.back().second;
                    // The split element is a child of the top one; its content, walked and
                    // counted in pieces, is not in this document.
                    if (warnPieces && !quiet && rows.size() == 1 && node == splitElement)
                        (*warnPieces)();
                    const pugi::xml_node first = node.first_child();
                    if (first && !table.ContentIsFree(child))
                    {
                        if (child == table.Nodes())
                            StartCounting(node);
                        rows.push_back(child);
                        parent = node;
                        node = first;
                        continue;
                    }
                }
            }
            node = node.next_sibling();
        }
    }

    /// Filled as the walk passes "nodes" elements.
    NodeCounts nodeCounts;

private:
    static bool IsNodeName(const char* name) { return name[0] == 'n' && std::strcmp(name, "node") == 0; }

    void StartCounting(pugi::xml_node nodes)
    {
        ++nodesOpen;
        nodeCounts.emplace_back(nodes.internal_object(), 0);
    }

    /// Whether a warning found now would be kept. Once none would, none is looked for again: not
    /// even the pieces' warnings, which a scene file's walk issues at the split element.
    bool MayWarn()
    {
        quiet = quiet || !WarningCollector::TakesMore() || (othersFilledTheCap && (*othersFilledTheCap)());
        return !quiet;
    }

    /// A piece read ahead is a document of its own that holds children of the scene's "nodes".
    static const char* NameOf(pugi::xml_node parent)
    {
        return parent.type() == pugi::node_document ? "nodes" : parent.name();
    }

    void WarnElement(pugi::xml_node element, pugi::xml_node parent)
    {
        if (!MayWarn())
            return;
        const char* name = element.name();
        if (!Table::IsElementName(name))
            WarningCollector::Warn(element, Ogre::String("unknown element \"") + name + "\"");
        else
            WarningCollector::Warn(element, Ogre::String("element \"") + name + "\" is not read inside \"" +
                                                NameOf(parent) + "\"");
    }

    void WarnAttributes(pugi::xml_node element, Row row)
    {
        if (quiet)
            return;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute())
        {
            const char* name = attribute.name();
            if (table.Reads(row, name) || IsXmlOwnAttribute(name))
                continue;
            if (!MayWarn())
                return;
            if (!Table::IsAttributeName(name))
                WarningCollector::Warn(element, Ogre::String("unknown attribute \"") + name + "\"");
            else
                WarningCollector::Warn(element, Ogre::String("attribute \"") + name + "\" is not read on \"" +
                                                    element.name() + "\"");
        }
    }

    const Table& table;
    pugi::xml_node splitElement;
    const std::function<void()>* warnPieces;
    const std::function<bool()>* othersFilledTheCap;
    /// The row of every element from the top down to the current one's parent.
    std::vector<Row> rows;
    /// How many of those rows are a "nodes" one whose "node" elements are being counted.
    size_t nodesOpen = 0;
    /// Set once no warning would be kept.
    bool quiet = false;
};

} // namespace

void WarnUnknownNames(pugi::xml_node top)
{
    const Table& table = Table::Of(Vocabulary::MODEL_FILE);
    UnknownNameWalker(table, pugi::xml_node(), nullptr, nullptr).WalkFrom(top, table.Top());
}

NodeCounts WarnUnknownNames(pugi::xml_node top, pugi::xml_node splitElement, const std::function<void()>& warnPieces)
{
    const Table& table = Table::Of(Vocabulary::SCENE_FILE);
    UnknownNameWalker walker(table, splitElement, &warnPieces, nullptr);
    walker.WalkFrom(top, table.Top());
    return std::move(walker.nodeCounts);
}

size_t WarnUnknownNamesBelow(pugi::xml_node parent, const std::function<bool()>& othersFilledTheCap)
{
    // The parent is a piece's document, which has no name and no attributes of its own; its
    // children are children of the scene's "nodes".
    const Table& table = Table::Of(Vocabulary::SCENE_FILE);
    UnknownNameWalker walker(table, pugi::xml_node(), nullptr, othersFilledTheCap ? &othersFilledTheCap : nullptr);
    walker.WalkBelow(parent, table.Nodes());
    return walker.nodeCounts.front().second;
}

} // namespace Tarn
