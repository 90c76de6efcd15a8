/*
 * Keeps pointers to the names and values of up to 16 attributes in document order and answers
 * lookups from them, going back to pugixml's own search when the element has more.
 */
#include "Tarn/TarnElementAttributes.h"

namespace Tarn {

ElementAttributes::ElementAttributes(pugi::xml_node element_) : element(element_)
{
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
    {
        if (count == CAPACITY)
        {
            complete = false;
            return;
        }
        names[count] = attribute.name();
        values[count] = attribute.value();
        firstCharacters |= FirstCharacterBit(names[count]);
        ++count;
    }
}

const char* ElementAttributes::Find(const char* name) const
{
    // A clear bit proves absence only when every name was gathered. A set bit proves nothing,
    // since characters 32 apart, such as A and a, share one.
    if (complete && !(firstCharacters & FirstCharacterBit(name)))
        return nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (SameAttributeName(names[i], name))
            return values[i];
    if (complete)
        return nullptr;
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

const char* ElementAttributes::Text(const char* name) const
{
    const char* text = Find(name);
    return text ? text : "";
}

} // namespace Tarn
