// Where to look from to see all of a scene: the world-space bounds of what it shows, a camera
// placed in front of them, and the range an orbiting camera keeps to.
//
// The rules, all from the bounding sphere of the bounds (centre, radius = half the diagonal):
// - the front view stands on the scene's front axis (+Z for a Y-up scene; -Y, with Z up, for a
//   Z-up scene, the same view turned by the up-axis rotation of the format) at the distance where
//   the sphere just fits the narrower of the two fields of view;
// - the orbit starts at that distance, comes no closer than the radius (the camera never enters
//   the sphere) and goes no further than four times the start distance;
// - near clip = radius / 100, far clip = the orbit's maximum distance + radius, so the whole
//   scene stays between the clip planes at every orbit distance.
#pragma once

#include "Tarn/TarnTypes.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMath.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace TarnView {

/// What a camera needs to show the whole of a box.
struct CameraPlacement
{
    Ogre::Vector3 position;
    /// Camera orientation: the camera looks along its local -Z with local +Y up.
    Ogre::Quaternion orientation;
    Ogre::Real nearClip = 0;
    Ogre::Real farClip = 0;
};

/// The orbit around a box: distances from its centre.
struct OrbitRange
{
    Ogre::Vector3 centre;
    Ogre::Real startDistance = 0;
    Ogre::Real minDistance = 0;
    Ogre::Real maxDistance = 0;
};

/// Merged world bounds of every visible entity, instanced entity, static geometry region,
/// billboard set, particle system and manual object in the scene manager's node tree. Sky nodes
/// (outside the tree), lights, cameras and infinite or null boxes are left out; a scene with
/// nothing to show gives a unit box at the origin.
Ogre::AxisAlignedBox sceneBounds(Ogre::SceneManager* sceneManager);
/// The same bounds, but null when the scene shows nothing.
Ogre::AxisAlignedBox shownBounds(Ogre::SceneManager* sceneManager);
/// The shown bounds now merged with those at every key time of every node animation of the scene
/// manager, each animation applied alone from the nodes' initial state: what a camera must take in
/// so that nothing leaves the picture while an animation plays. Every node is put back as it was.
Ogre::AxisAlignedBox shownBoundsOverAnimations(Ogre::SceneManager* sceneManager);
/// The shown bounds of the node and everything below it; null when it shows nothing.
Ogre::AxisAlignedBox shownBoundsOf(Ogre::SceneNode& node);

/// Whether a scene read again is another view's worth: nothing was shown before or is now, the
/// size changed by more than half or double, or the centre moved by more than half the larger
/// radius. A camera kept over such a change would look at empty space or from inside the model.
bool boundsChangedALot(const Ogre::AxisAlignedBox& before, const Ogre::AxisAlignedBox& after);

/// The orbit range around the bounds for a vertical field of view and an aspect (width / height).
OrbitRange orbitRange(const Ogre::AxisAlignedBox& bounds, Ogre::Radian fieldOfViewY, Ogre::Real aspect);

/// A camera on the scene's front axis that shows all of the bounds.
CameraPlacement frontView(const Ogre::AxisAlignedBox& bounds, Ogre::Radian fieldOfViewY, Ogre::Real aspect,
                          Tarn::Types::UpAxis upAxis);

/// How far from the camera the scene manager's skies are drawn at most; 0 without a sky. A far clip short of it cuts the sky away,
/// and a scene of nothing but a sky shows black.
Ogre::Real skyReach(const Ogre::SceneManager& sceneManager);

/// Gives the camera the placement: its node's position and orientation (a node under the root is
/// made for a camera that has none), and its clip distances, the far one taking in the skies.
void placeCamera(Ogre::Camera* camera, const CameraPlacement& placement);

} // namespace TarnView
