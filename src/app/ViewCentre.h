// Where the picture's centre lies: in the middle of the part of the window a menu leaves free,
// for a perspective and an orthographic camera alike.
#pragma once

#include <OgrePrerequisites.h>

namespace OgreBites {

/// Slides the camera's picture sideways so that what it looks at shows in the middle of the
/// window's width right of `coveredShare` (0 to 1) of it; 0 centres it on the whole window. The
/// engine applies a frustum offset to perspective cameras only, so an orthographic one gets
/// extents of its own, which follow its ortho window only when this is called again.
void centreRightOf(Ogre::Camera& camera, Ogre::Real coveredShare);

} // namespace OgreBites
