// pugixml's element class, declared for the installed headers without pugixml's own header: the
// readers take elements, but a program that only loads scenes reads no XML itself and needs
// neither pugixml's header nor its include folder. A caller of a function that takes an element
// includes <pugixml.hpp> itself.
#pragma once

namespace pugi {
class xml_node;
struct xml_parse_result;
} // namespace pugi
