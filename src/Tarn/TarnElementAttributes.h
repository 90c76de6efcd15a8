// The attributes of one element, gathered in a single pass. A reader that asks an element for
// many attributes (an entity has a dozen, most of them absent) looks them up here instead of
// searching the element's attribute list once per name.
#pragma once

#include <pugixml.hpp>

#include <cstddef>

namespace Tarn {

/// Attribute names are a few characters long: a loop in place beats strcmp's call.
inline bool SameAttributeName(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
        ++a, ++b;
    return *a == *b;
}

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

    /// The bit of a name's first character in firstCharacters.
    static unsigned FirstCharacterBit(const char* name) { return 1u << (static_cast<unsigned char>(name[0]) & 31u); }

    pugi::xml_node element;
    const char* names[CAPACITY];
    const char* values[CAPACITY];
    std::size_t count = 0;
    /// The first characters of the names gathered, one bit each (folded to 32): most names asked
    /// for are absent, and most of those are told absent by this alone.
    unsigned firstCharacters = 0;
    bool complete = true;
};

/// The first values of a few names among an element's attributes, found in one walk that ends
/// once every name is found: for value elements (vectors, rotations) asked for their two to four
/// names and little else.
template <std::size_t N>
class NamedAttributes
{
public:
    NamedAttributes(pugi::xml_node element_, const char* const (&names)[N]) : element(element_)
    {
        std::size_t missing = N;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute && missing > 0;
             attribute = attribute.next_attribute())
        {
            const char* name = attribute.name();
            for (std::size_t i = 0; i < N; ++i)
            {
                if (!values[i] && SameAttributeName(name, names[i]))
                {
                    values[i] = attribute.value();
                    --missing;
                    break;
                }
            }
        }
    }

    pugi::xml_node Element() const { return element; }
    /// The value of the i-th name, as pugixml's own lookup finds it; "" when the element has none.
    const char* Text(std::size_t i) const { return values[i] ? values[i] : ""; }
    bool Has(std::size_t i) const { return values[i] != nullptr; }

private:
    pugi::xml_node element;
    const char* values[N] = {};
};

} // namespace Tarn
