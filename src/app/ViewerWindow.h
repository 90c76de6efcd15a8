// The render set-up's defaults and the viewer's render window. Left to itself the engine's
// dialog starts with no render system, so that Accept does nothing, and with the first video
// mode it lists, often the whole screen; its automatic window is centred whatever its size, so
// a mode larger than the screen opens partly off it.
#pragma once

#include <string>

namespace Ogre {
class RenderWindow;
class Root;
}

namespace OgreBites {

/// Before the saved set-up is read: each render system's window size starts as the largest
/// that fits the screen with room to spare.
void presetFittingVideoModes(Ogre::Root& root);

/// After it: the OpenGL render system (or the first there is without it) when nothing chose
/// one, so that the dialog starts with a choice and Accept takes it.
void chooseRenderSystemUnlessChosen(Ogre::Root& root);

/// Initialises the root and opens the window of the chosen set-up, a windowed one cut down to
/// the screen when larger and centred on it, with the title, the class "tarnvale" and the icon
/// from the pictures of iconFolder.
Ogre::RenderWindow* openViewerWindow(Ogre::Root& root, const std::string& title, const std::string& iconFolder);

} // namespace OgreBites
