// Engine values in the dump's JSON forms: vectors [x, y, z], quaternions [w, x, y, z], colours
// [r, g, b, a], names or null, and lists that come out sorted by name.
#pragma once

#include "JsonValue.h"

#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>
#include <string>

namespace TarnTools {

JsonValue ToJson(const Ogre::Vector3& vector);
JsonValue ToJson(const Ogre::Quaternion& quaternion);
JsonValue ToJson(const Ogre::ColourValue& colour);
/// [left, top, right, bottom]
JsonValue ToJson(const Ogre::FloatRect& rectangle);

/// The node's name, or null for no node.
JsonValue NameOrNull(const Ogre::Node* node);

/// Entries given in any order, written as an array in name order; entries of one name keep
/// the order they were added in.
class NamedList
{
public:
    void Add(const std::string& name, JsonValue value);
    JsonValue ToJson() const;

private:
    std::multimap<std::string, JsonValue> entries;
};

} // namespace TarnTools
