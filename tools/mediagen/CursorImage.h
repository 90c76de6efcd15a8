#pragma once

#include <string>

namespace MediaGen
{
    /// Side of the square cursor picture in pixels; the overlay shows it one to one.
    constexpr int cursorSize = 32;

    /** Draws the mouse cursor, a white arrow with a dark outline whose tip (the hot spot) is
        at the top-left corner, on a transparent background, and saves it as an RGBA PNG
        through the engine's image codec. */
    void WriteCursorImage(const std::string& path);
}
