/*
 * Shifts the camera's frustum, not the camera, to move the picture's centre.
 */
#include "ViewCentre.h"

#include <OgreCamera.h>

#include <cmath>

namespace OgreBites {

void centreRightOf(Ogre::Camera& camera, Ogre::Real coveredShare)
{
    if (camera.getProjectionType() == Ogre::PT_ORTHOGRAPHIC)
    {
        const Ogre::Real halfWidth = camera.getOrthoWindowWidth() / 2;
        const Ogre::Real halfHeight = camera.getOrthoWindowHeight() / 2;
        // With a window 8 wide and a share of 0.25 the extents run from -5 to 3, putting the
        // target at 5/8, midway between 0.25 and 1.
        const Ogre::Real shift = coveredShare * halfWidth;
        camera.setFrustumExtents(-halfWidth - shift, halfWidth - shift, halfHeight, -halfHeight);
        return;
    }
    // Extents left from an orthographic call would otherwise override the perspective frustum.
    camera.resetFrustumExtents();
    const Ogre::Real tanHalfWidth = std::tan(camera.getFOVy().valueRadians() / 2) * camera.getAspectRatio();
    camera.setFrustumOffset(Ogre::Vector2(-coveredShare * tanHalfWidth * camera.getFocalLength(), 0));
}

} // namespace OgreBites
