/*
 * Acts as a small X client: the constructor holds one connection open, requestClose sends over it,
 * and the destructor closes it.
 */
#include "WindowManagerStandIn.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <stdexcept>

WindowManagerStandIn::WindowManagerStandIn() : display(XOpenDisplay(nullptr))
{
    // Throwing here means the destructor never runs with a null display.
    if (display == nullptr)
        throw std::runtime_error("cannot open the display");
    XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSync(display, False);
}

WindowManagerStandIn::~WindowManagerStandIn()
{
    XCloseDisplay(display);
}

void WindowManagerStandIn::requestClose(const std::string& window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(window.c_str(), nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // XSendEvent only queues the message; the sync pushes it out and waits until the server has
    // handled it.
    XSync(display, False);
}
