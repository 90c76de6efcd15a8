/*
 * Turns engine values into JsonValue arrays or names, and sorts named entries by collecting them
 * in a multimap that is walked once when the list is written.
 */
#include "JsonEngineValues.h"

#include <OgreNode.h>

namespace TarnTools {

JsonValue ToJson(const Ogre::Vector3& vector)
{
    return JsonValue::Array{vector.x, vector.y, vector.z};
}

JsonValue ToJson(const Ogre::Quaternion& quaternion)
{
    return JsonValue::Array{quaternion.w, quaternion.x, quaternion.y, quaternion.z};
}

JsonValue ToJson(const Ogre::ColourValue& colour)
{
    return JsonValue::Array{colour.r, colour.g, colour.b, colour.a};
}

JsonValue ToJson(const Ogre::FloatRect& rectangle)
{
    return JsonValue::Array{rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
}

JsonValue NameOrNull(const Ogre::Node* node)
{
    return node ? JsonValue(node->getName()) : JsonValue();
}

void NamedList::Add(const std::string& name, JsonValue value)
{
    entries.emplace(name, std::move(value));
}

JsonValue NamedList::ToJson() const
{
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    JsonValue list = JsonValue::MakeArray();
    for (const auto& entry : entries)
        list.Append(entry.second);
    return list;
}

} // namespace TarnTools
