// pugixml's element class, declared for the private headers that only pass elements on, so that
// they need not include pugixml's own header. No installed header names pugixml.
#pragma once

namespace pugi {
class xml_node;
struct xml_parse_result;
} // namespace pugi
