// Colours read from a screenshot, through ImageMagick.
#pragma once

#include <string>
#include <utility>

namespace Picture {

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

/// The mean colour of a rectangle of the picture, 0-255 per channel.
Rgb averageColour(const std::string& file, int x, int y, int width, int height);

/// The largest value that all three channels of one pixel of the rectangle reach: high only
/// where a pixel is close to white.
int whitest(const std::string& file, int x, int y, int width, int height);

/// Writes a rectangle of the picture as a picture of its own, and gives its name.
std::string crop(const std::string& file, int x, int y, int width, int height, const std::string& cropFile);

/// Width and height of the picture.
std::pair<int, int> size(const std::string& file);

/// Whether some pixel of two pictures of one size differs by more than driver noise can (the
/// render suite's threshold): true when even a thin line was added or removed.
bool differBeyondRenderNoise(const std::string& a, const std::string& b);

/// Largest difference of one channel.
int difference(const Rgb& a, const Rgb& b);

} // namespace Picture
