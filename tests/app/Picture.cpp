/*
 * Measures and cuts screenshots for the tests by running ImageMagick's command-line tools and
 * parsing what they print. Output that does not parse becomes an exception carrying that output,
 * so a failed measurement is not mistaken for a colour or size. The comparison for render noise
 * reads the pictures through TarnTest instead.
 */
#include "Picture.h"

#include "PictureComparison.h"
#include "XTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace Picture {

namespace {

// ImageMagick puts the size before the offset: x 10, y 20, width 30 and height 40 give
// "30x40+10+20".
std::string geometry(int x, int y, int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
}

} // namespace

Rgb averageColour(const std::string& file, int x, int y, int width, int height)
{
    // One pixel that is the mean of the rectangle, printed as "... #RRGGBB ...".
    const std::string text = XTool::capture("convert '" + file + "' -crop " +
                                            geometry(x, y, width, height) +
                                            " +repage -resize 1x1! -depth 8 txt:-");
    static const std::regex hex(R"(#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2}))");
    std::smatch match;
    if (!std::regex_search(text, match, hex))
        throw std::runtime_error("cannot read the colours of " + file + ": " + text);
    // Group 0 is the whole match, so the channels are groups 1 to 3; "FF" gives 255.
    auto channel = [&](int i) { return static_cast<int>(std::strtol(match[i].str().c_str(), nullptr, 16)); };
    return {channel(1), channel(2), channel(3)};
}

std::string crop(const std::string& file, int x, int y, int width, int height, const std::string& cropFile)
{
    XTool::capture("convert '" + file + "' -crop " + geometry(x, y, width, height) + " +repage '" + cropFile + "'");
    return cropFile;
}

// One pixel over the default threshold is enough to count as different.
bool differBeyondRenderNoise(const std::string& a, const std::string& b)
{
    const TarnTest::PictureTolerance tolerance;
    return TarnTest::Compare(TarnTest::RgbPicture::Read(a), TarnTest::RgbPicture::Read(b), tolerance.threshold)
               .pixelsOver > 0;
}

// The smallest channel stands for a pixel's whiteness, and the largest such value in the rectangle
// is returned: pure red gives 0, pure white 255.
int whitest(const std::string& file, int x, int y, int width, int height)
{
    const std::string text = XTool::capture("convert '" + file + "' -crop " + geometry(x, y, width, height) +
                                            " +repage -fx 'min(r,min(g,b))' -format '%[fx:int(255*maxima)]' info:");
    int value = -1;
    if (std::sscanf(text.c_str(), "%d", &value) != 1)
        throw std::runtime_error("cannot read the colours of " + file + ": " + text);
    return value;
}

std::pair<int, int> size(const std::string& file)
{
    const std::string text = XTool::capture("identify -format '%w %h' '" + file + "'");
    int width = 0;
    int height = 0;
    if (std::sscanf(text.c_str(), "%d %d", &width, &height) != 2)
        throw std::runtime_error("cannot read the size of " + file + ": " + text);
    return {width, height};
}

// The largest gap in a single channel, not a sum: (10, 20, 30) against (12, 15, 30) gives 5.
int difference(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace Picture
