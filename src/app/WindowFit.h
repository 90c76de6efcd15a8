// The render window's title, size and place on the screen: what opening the window decides
// before it asks the engine or the display for anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace OgreBites {

struct PixelSize
{
    unsigned width = 0;
    unsigned height = 0;
};

struct ScreenPlace
{
    int left = 0;
    int top = 0;
};

/// What a window may take of the screen: a tenth of each side is left for the window
/// manager's title bar and panels.
PixelSize roomOnScreen(PixelSize screen);

/// The size as it is when it fits on the screen; a larger one is cut down to the room on it.
PixelSize fitOnScreen(PixelSize wanted, PixelSize screen);

/// The place that centres the window on the screen, never left of or above it.
ScreenPlace centreOnScreen(PixelSize window, PixelSize screen);

/// The GL render systems' "Video Mode" text, "1024 x  768": nothing when it is not that form.
std::optional<PixelSize> parseVideoMode(const std::string& text);
std::string videoModeText(PixelSize size);

/// The largest of the render system's video modes and a few common window sizes that fits the
/// room on the screen, or the room itself on a screen too small for any of them.
PixelSize fittingWindowSize(const std::vector<std::string>& videoModes, PixelSize screen);

/// "Tarnvale" for the bundled scene, else "FILE.scene — Tarnvale" with the file's name alone.
std::string windowTitle(const std::string& sceneFile);

} // namespace OgreBites
