// Resource locations scene objects gave the engine and left behind when they went: kept in their
// groups for the next load that wants them, so a folder of thousands of files is listed and
// indexed once, not once per scene object.
#pragma once

#include <OgrePrerequisites.h>

#include <optional>
#include <utility>
#include <vector>

namespace Tarn {
namespace ParkedLocations {

/// Leaves the locations (name as given to the engine, group) in their groups for a later load;
/// a group that is gone took its locations with it.
void Park(const std::vector<std::pair<Ogre::String, Ogre::String>>& locations);

/// Takes over a parked location of the group that is the folder or archive at this full path
/// (written as it was given to the engine or another way), when the group still holds it:
/// returns the name the engine knows it by.
std::optional<Ogre::String> TakeOver(const Ogre::String& group, const Ogre::String& fullName);

/// Takes the group's parked locations out of the engine: a load that did not take them over
/// must not find their files.
void Release(const Ogre::String& group);

/// The same folder or archive however written (links, "..", a trailing slash) has one real path;
/// a path that does not resolve is its own.
Ogre::String RealPath(const Ogre::String& path);

/// How many locations are parked in the group (for tests).
size_t CountIn(const Ogre::String& group);

} // namespace ParkedLocations
} // namespace Tarn
