/*
 * Plays a second X client for the tests: it opens its own connection, maps a window and tries
 * grabs or waits for clicks on it. The separate connection matters, because the server refuses a
 * grab only when another client holds one.
 */
#include "OtherClient.h"

#include <X11/Xlib.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

OtherClient::OtherClient(int x, int y, int width, int height)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("OtherClient: cannot open the display");
    XSetWindowAttributes attributes{};
    // Placed where asked: no window manager may move it.
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask | ExposureMask;
    window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(display, window);
    // Waits until the server has handled the requests, so the window is mapped when the
    // constructor returns.
    XSync(display, False);
}

OtherClient::~OtherClient()
{
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

bool OtherClient::canGrabPointer()
{
    const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    // Has no effect if the grab failed, since a client can release only its own.
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return result == GrabSuccess;
}

bool OtherClient::canGrabKeyboard()
{
    const int result =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return result == GrabSuccess;
}

// Polls for up to five seconds, because XNextEvent alone would block without end if no click came.
// Presses queued before the call count too; other events are taken off the queue and dropped.
bool OtherClient::receivedAClick()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress && event.xbutton.button == Button1)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string OtherClient::windowId() const
{
    std::ostringstream id;
    id << window;
    return id.str();
}
