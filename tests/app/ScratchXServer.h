// An X server of a test's own, with a screen of the size the test needs: Xvfb on a display
// number it picks itself. While it lives, DISPLAY names it, so that the viewers the test starts
// and the XTool look-ups meet on it.
#pragma once

#include <sys/types.h>

#include <string>

class ScratchXServer
{
public:
    /// Starts the server and waits until it takes clients; throws std::runtime_error when it
    /// does not come up.
    ScratchXServer(unsigned width, unsigned height);
    /// Puts DISPLAY back as it was and ends the server.
    ~ScratchXServer();
    ScratchXServer(const ScratchXServer&) = delete;
    ScratchXServer& operator=(const ScratchXServer&) = delete;

    unsigned width() const { return screenWidth; }
    unsigned height() const { return screenHeight; }

private:
    unsigned screenWidth;
    unsigned screenHeight;
    pid_t server = -1;
    std::string previousDisplay;  ///< empty when none was set
};
