/*
 * Plain calculations without shared mutable state. fittingWindowSize reads mode texts with
 * parseVideoMode, tests them against roomOnScreen and picks a default, which videoModeText turns
 * back into option text. fitOnScreen and centreOnScreen then serve the size a window is about to
 * open with.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace OgreBites {

namespace {

// A window need not take one of the monitor's modes; these keep the default a familiar size
// where the monitor offers only its own.
const std::vector<PixelSize> commonWindowSizes{
    {800, 600}, {1024, 768}, {1280, 720}, {1280, 960}, {1600, 900}, {1920, 1080}, {2560, 1440}};

bool fitsIn(PixelSize size, PixelSize room)
{
    return size.width <= room.width && size.height <= room.height;
}

unsigned long area(PixelSize size)
{
    // Widened before multiplying, so the product is not cut to unsigned where unsigned long is
    // larger.
    return static_cast<unsigned long>(size.width) * size.height;
}

} // namespace

PixelSize roomOnScreen(PixelSize screen)
{
    return {screen.width - screen.width / 10, screen.height - screen.height / 10};
}

PixelSize fitOnScreen(PixelSize wanted, PixelSize screen)
{
    // Tested against the whole screen, not the room: on 1920 x 1080, 1900 x 1000 stays. 2560 x
    // 1000 does not fit and becomes 1728 x 972, its height cut too.
    if (fitsIn(wanted, screen))
        return wanted;
    const PixelSize room = roomOnScreen(screen);
    return {std::min(wanted.width, room.width), std::min(wanted.height, room.height)};
}

ScreenPlace centreOnScreen(PixelSize window, PixelSize screen)
{
    auto offset = [](unsigned length, unsigned screenLength) {
        // The comparison comes first because an unsigned subtraction would wrap for a window
        // larger than the screen.
        return length < screenLength ? static_cast<int>((screenLength - length) / 2) : 0;
    };
    return {offset(window.width, screen.width), offset(window.height, screen.height)};
}

std::optional<PixelSize> parseVideoMode(const std::string& text)
{
    std::istringstream in(text);
    PixelSize size;
    char separator = 0;
    // Spaces are skipped, so "1024 x  768" and "1024x768" both parse, and text after the height is
    // ignored. A zero side is refused.
    if (!(in >> size.width >> separator >> size.height) || separator != 'x' || size.width == 0 ||
        size.height == 0)
        return std::nullopt;
    return size;
}

std::string videoModeText(PixelSize size)
{
    // The form the GL render systems list their modes in, so that the dialog shows it as one
    // of them.
    char text[32];
    std::snprintf(text, sizeof text, "%4u x %4u", size.width, size.height);
    return text;
}

PixelSize fittingWindowSize(const std::vector<std::string>& videoModes, PixelSize screen)
{
    const PixelSize room = roomOnScreen(screen);
    std::vector<PixelSize> candidates = commonWindowSizes;
    for (const std::string& mode : videoModes)
        if (const auto size = parseVideoMode(mode))
            candidates.push_back(*size);
    std::optional<PixelSize> best;
    for (const PixelSize& size : candidates)
        if (fitsIn(size, room) && (!best || area(size) > area(*best)))
            best = size;
    return best.value_or(room);
}

std::string windowTitle(const std::string& sceneFile)
{
    if (sceneFile.empty())
        return "Tarnvale";
    return std::filesystem::path(sceneFile).filename().string() + " \u2014 Tarnvale";
}

} // namespace OgreBites
