// Where a ray meets an entity's mesh: the triangles themselves, not their bounding box, so that
// a click on the empty corner of an L-shaped part goes through to what lies behind it.
#pragma once

#include <OgrePrerequisites.h>

#include <optional>

namespace TarnView {

/// The distance along the ray (in units of its direction's length) to the nearest triangle of
/// the entity's mesh, placed where the entity's node puts it; none when the ray misses every
/// triangle. Both faces of a triangle count. A skinned mesh is tested in its rest pose; a mesh
/// whose positions are not 32-bit floats is never hit.
std::optional<Ogre::Real> nearestMeshHit(const Ogre::Entity& entity, const Ogre::Ray& ray);

} // namespace TarnView
