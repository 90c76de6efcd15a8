#include "WindowIdentity.h"

#include <OgreRenderWindow.h>

// After the engine's headers: Xlib defines macros (None, Status, Bool) that they use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace OgreBites {

namespace {

// The name and class both: a desktop matches StartupWMClass against either.
char windowClassName[] = "tarnvale";

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

void setUtf8Property(Display* display, Window window, const char* name, const std::string& text)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

} // namespace

std::optional<PixelSize> defaultScreenSize()
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return std::nullopt;
    const int screen = DefaultScreen(display.get());
    return PixelSize{static_cast<unsigned>(DisplayWidth(display.get(), screen)),
                     static_cast<unsigned>(DisplayHeight(display.get(), screen))};
}

void setWindowIdentity(Ogre::RenderWindow& renderWindow, const std::string& title,
                       const std::vector<unsigned long>& iconData)
{
    // The engine's own connection: the properties reach the server before the engine maps the
    // window through it.
    Display* display = nullptr;
    Window window = 0;
    renderWindow.getCustomAttribute("XDISPLAY", &display);
    renderWindow.getCustomAttribute("WINDOW", &window);

    XClassHint windowClass{windowClassName, windowClassName};
    XSetClassHint(display, window, &windowClass);
    // The engine stores the title as Latin-1; the file name and the dash are UTF-8.
    for (const char* name : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        setUtf8Property(display, window, name, title);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(iconData.data()),
                    static_cast<int>(iconData.size()));
    XFlush(display);
}

} // namespace OgreBites
