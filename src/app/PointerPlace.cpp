/*
 * Reads the pointer's position relative to the root window through Xlib, and later warps the
 * pointer to the same coordinates.
 */
#include "PointerPlace.h"

#include <OgreRenderWindow.h>

#include <X11/Xlib.h>

PointerPlace PointerPlace::of(Ogre::RenderWindow& window)
{
    PointerPlace place;
    Display* display = nullptr;
    window.getCustomAttribute("XDISPLAY", &display);
    if (display == nullptr)
        return place;
    Window root = 0;
    Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &place.x, &place.y, &windowX, &windowY,
                       &buttons))
        return place;
    // Stored only after the query succeeded, so a null display also tells restore() that no place
    // is known.
    place.display = display;
    place.root = root;
    return place;
}

void PointerPlace::restore() const
{
    if (display == nullptr)
        return;
    auto* xDisplay = static_cast<Display*>(display);
    XWarpPointer(xDisplay, None, root, 0, 0, 0, 0, x, y);
    // Waits until the server has handled the warp; False keeps queued events.
    XSync(xDisplay, False);
}
