// The attributes of one element, gathered in a single pass. A reader that asks an element for
// many attributes (an entity has a dozen, most of them absent) looks them up here instead of
// searching the element's attribute list once per name.
#pragma once

#include <pugixml.hpp>

#include <cstddef>

namespace Tarn {

class ElementAttributes
{
public:
    explicit ElementAttributes(pugi::xml_node element);

    pugi::xml_node Element() const { return element; }
    /// The value of the first attribute of that name, as pugixml's own lookup finds it; ""
    /// when the element has none.
    const char* Text(const char* name) const;
    bool Has(const char* name) const { return Find(name) != nullptr; }

private:
    /// More than any element of the format carries; a longer list is searched in the element.
    static constexpr std::size_t CAPACITY = 16;

    const char* Find(const char* name) const;

    pugi::xml_node element;
    const char* names[CAPACITY];
    const char* values[CAPACITY];
    std::size_t count = 0;
    bool complete = true;
};

} // namespace Tarn
