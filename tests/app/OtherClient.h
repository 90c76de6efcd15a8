// Another program on the test display, talking to the X server on its own connection: it tries
// to grab the pointer and the keyboard, and has a window of its own that counts the clicks it gets.
#pragma once

#include <string>

typedef struct _XDisplay Display;

class OtherClient
{
public:
    /// Connects to $DISPLAY and maps a window of the given size and place on the screen.
    OtherClient(int x, int y, int width, int height);
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    /// Whether an active grab of the whole screen's pointer succeeds; it is let go at once.
    bool canGrabPointer();
    /// The same for the keyboard.
    bool canGrabKeyboard();
    /// Whether a left-button press reached the window within a few seconds.
    bool receivedAClick();
    /// The window's id as xdotool takes it.
    std::string windowId() const;

private:
    Display* display = nullptr;
    unsigned long window = 0;
};
