// Where a scene text can be cut so that its pieces parse apart: between the children of its
// first "nodes" element, which in a large file hold nearly all of the text.
#pragma once

#include <OgrePrerequisites.h>

#include <optional>
#include <string_view>
#include <vector>

namespace Tarn {

struct NodesSplit
{
    /// The '<' of the "nodes" start tag.
    size_t nodesStart = 0;
    /// The element's content: from after its start tag to the '<' of its end tag.
    size_t contentStart = 0;
    size_t contentEnd = 0;
    /// Where each piece of the content starts, the first at contentStart; a piece ends where
    /// the next starts, the last at contentEnd. Every start but the first is the '<' of a child.
    std::vector<size_t> pieceStarts;
};

/// Finds the first "nodes" child of the root element and cuts its content into pieces of at
/// least pieceSize bytes, the first four smaller (from a sixteenth of it). Nothing when the text has no such element, or holds anything the
/// pieces could not be parsed alike for (a document type, an encoding other than UTF-8), or
/// is not well-formed as far as the scan sees: the whole text is then parsed as one.
std::optional<NodesSplit> SplitNodes(std::string_view text, size_t pieceSize);

} // namespace Tarn
