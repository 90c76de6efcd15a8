// What the X server and a desktop know the viewer's window by: its title, its class (which ties
// it to tarnvale.desktop) and its icon. The engine's GLX window sets only a Latin-1 title; the
// rest is set here through Xlib, the one place of the viewer that speaks to X itself.
#pragma once

#include "WindowFit.h"

#include <optional>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
}

namespace OgreBites {

/// The size of the default screen of the display that DISPLAY names; nothing when it cannot be
/// opened (the render system then says why).
std::optional<PixelSize> defaultScreenSize();

/// Sets the window's title (UTF-8, also as _NET_WM_NAME), its class "tarnvale" and its icon as
/// _NET_WM_ICON data: width, height and the ARGB pixels of each picture in turn. Done before
/// the window is mapped, where a window manager reads them.
void setWindowIdentity(Ogre::RenderWindow& window, const std::string& title,
                       const std::vector<unsigned long>& iconData);

} // namespace OgreBites
