// What a window manager would do for the viewer's window on a bare test display.
#pragma once

#include <string>

typedef struct _XDisplay Display;

class WindowManagerStandIn
{
public:
    /// Keeps WM_DELETE_WINDOW known to the X server for as long as it lives: a server without
    /// clients forgets its atoms, and a window created while the atom is unknown never takes
    /// part in the close protocol. Make it before the viewer starts.
    WindowManagerStandIn();
    ~WindowManagerStandIn();
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    /// What a title bar's close button does: a WM_DELETE_WINDOW message to the window's owner.
    void requestClose(const std::string& window);

private:
    Display* display;
};
