// What each element of scene and model files is read with: for every element, the children the
// loader reads inside it and the attributes it reads on it. The walk that warns about the other
// names (TarnVocabulary.h) asks this table once per element and once per attribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarn {
namespace Vocabulary {

/// A row of the table: what an element is read as. Elements of one name can be read as different
/// rows in different places (the "entity" of a node and the one of static geometry).
typedef std::uint8_t Row;
/// No row: the parent does not read the element.
const Row NOT_READ = 0;

/// The two kinds of file differ in a few places: a scene's cameras take look and track targets,
/// a model's particle systems keep their custom parameters.
enum FileKind
{
    SCENE_FILE,
    MODEL_FILE
};

class Table
{
public:
    static const Table& Of(FileKind fileKind);

    /// The row of the file's top element, whatever its name.
    Row Top() const { return top; }
    /// The row of a scene's "nodes", whose children a piece read ahead holds.
    Row Nodes() const { return nodes; }

    /// The row of a child element of that name inside an element of the parent's row, or NOT_READ.
    Row Child(Row parent, const char* name) const
    {
        const Entry* entry = Find(children, parent, name);
        return entry ? entry->row : anyChild[parent];
    }
    /// Whether the element's content is the file's own (user data), not looked at.
    bool ContentIsFree(Row row) const { return freeContent[row] != 0; }
    /// Whether an element of the row reads the attribute.
    bool Reads(Row row, const char* attribute) const { return Find(attributes, row, attribute) != nullptr; }

    /// The inconsistencies of the table's text (a child naming no row, a name given twice):
    /// empty for the table the loader uses.
    static std::vector<std::string> Problems();

    /// Whether some element reads a child element, or an attribute, of that name.
    static bool IsElementName(const char* name);
    static bool IsAttributeName(const char* name);

private:
    explicit Table(FileKind fileKind);

    /// A name of the table's text, which is not ended by a zero.
    struct Entry
    {
        const char* name;
        std::uint8_t length;
        Row row;
    };
    /// The names of each row, bucketed by their first two characters: a lookup picks a bucket of
    /// one name or two and compares the name against each, without measuring or hashing it.
    struct Index
    {
        /// Where each bucket of each row starts in entries, rows after one another; one more at
        /// the end.
        std::vector<std::uint16_t> starts;
        std::vector<Entry> entries;
    };
    static constexpr size_t BUCKETS = 32;

    /// By the first two characters; the second is the end of a one-letter name.
    static size_t BucketOf(unsigned char first, unsigned char second) { return (first * 7u + second) % BUCKETS; }
    static size_t BucketOf(const char* name)
    {
        const unsigned char first = static_cast<unsigned char>(name[0]);
        return BucketOf(first, first ? static_cast<unsigned char>(name[1]) : 0);
    }
    /// The names are a few characters long: a loop in place beats strcmp's call. A shorter name
    /// differs at its end, before anything past it is read.
    static bool Same(const Entry& known, const char* name)
    {
        for (size_t at = 0; at < known.length; ++at)
            if (known.name[at] != name[at])
                return false;
        return name[known.length] == 0;
    }
    static const Entry* Find(const Index& index, Row row, const char* name)
    {
        const std::uint16_t* bucket = &index.starts[row * BUCKETS + BucketOf(name)];
        for (size_t entry = bucket[0]; entry < bucket[1]; ++entry)
            if (Same(index.entries[entry], name))
                return &index.entries[entry];
        return nullptr;
    }
    static Entry EntryOf(std::string_view name, Row row);
    static void Fill(Index& index, const std::vector<std::vector<Entry>>& byRow);

    Index children;
    Index attributes;
    /// The row of any child whose name the parent does not list, by parent row.
    std::vector<Row> anyChild;
    std::vector<std::uint8_t> freeContent;
    Row top = NOT_READ;
    Row nodes = NOT_READ;
};

} // namespace Vocabulary
} // namespace Tarn
