// pugixml's element class, declared for the private headers that only pass elements on, so that
// they need not include pugixml's own header. No installed header names pugixml.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
struct xml_node_struct;
struct xml_parse_result;
} // namespace pugi

namespace Tarn {

/// The "node" elements the name walk found read below each "nodes" element it passed, at any
/// depth, by the element's own object (xml_node::internal_object); the progress of a load
/// counts them.
typedef std::vector<std::pair<const pugi::xml_node_struct*, std::size_t>> NodeCounts;

} // namespace Tarn
