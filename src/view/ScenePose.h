// A still of a scene's animations and particles at one time, as a frame at that time would
// show it.
#pragma once

#include <OgrePrerequisites.h>

namespace TarnView {

/// Enables every animation state of the scene manager and sets it to the time in seconds: a
/// looping state wraps around its length, any other is held between its start and its end. The
/// scene manager applies the states when it next renders. Particle systems run from their start
/// up to the time, so that a still shows the particles a frame at that time would.
void posedAt(Ogre::SceneManager* sceneManager, Ogre::Real seconds);

} // namespace TarnView
