// The render set-up's defaults and the viewer's render window. The engine's own dialog offers
// the first video mode it knows (the whole screen) and no render system, and its automatic
// window is centred on the screen whatever its size: a saved mode larger than the screen opened
// partly off it.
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
