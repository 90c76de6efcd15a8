/*
 * Turns picture files into 8-bit RGB pixels by running convert, and measures how far two pictures
 * are apart. Read parses the PPM bytes it gets from the pipe; Compare walks two pictures once and
 * gathers the mean, the largest difference and the box around the pixels over the threshold;
 * WithinTolerance judges these numbers and writes them into the test result. An unreadable file or
 * unequal sizes throw, while a mere difference comes back as a failed assertion.
 */
#include "PictureComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace TarnTest {

namespace {

/// convert writes the picture as binary PPM: "P6 WIDTH HEIGHT 255" and RGB bytes.
std::string ConvertToPpm(const std::string& file)
{
    // A depth of 8 gives one byte per channel and the maximum of 255 that Read insists on.
    const std::string command = "convert '" + file + "' -depth 8 ppm:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run convert for " + file);
    std::string bytes;
    char buffer[65536];
    for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        bytes.append(buffer, count);
    // A convert that fails also ends here, with no bytes or too few: its exit status is not looked
    // at, and Read's checks of header and length turn the failure into an exception.
    return bytes;
}

} // namespace

int ChannelDifference(const Rgb& a, const Rgb& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

RgbPicture RgbPicture::Read(const std::string& file)
{
    const std::string ppm = ConvertToPpm(file);
    RgbPicture picture;
    int maximum = 0;
    int headerLength = 0;
    // The %n stores the characters consumed so far and does not count as a result, hence 3. For
    // "P6 2 1 255" headerLength becomes 10, so the pixels start at byte 11.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maximum, &headerLength) != 3 ||
        maximum != 255)
        throw std::runtime_error("not a picture convert can read: " + file);
    // One whitespace byte ends the header.
    const size_t start = static_cast<size_t>(headerLength) + 1;
    const size_t length = static_cast<size_t>(picture.width) * picture.height * 3;
    // Must come before the copy, which would otherwise read past the end of the bytes.
    if (ppm.size() < start + length)
        throw std::runtime_error("picture shorter than its size: " + file);
    picture.rgb.assign(ppm.begin() + start, ppm.begin() + start + length);
    return picture;
}

Rgb RgbPicture::At(int x, int y) const
{
    // Rows follow one another with three bytes per pixel: in a picture 4 wide, pixel (1, 2) starts
    // at (2 * 4 + 1) * 3 = 27. The caller keeps x and y inside the picture.
    const size_t index = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[index], rgb[index + 1], rgb[index + 2]};
}

void RgbPicture::Set(int x, int y, const Rgb& colour)
{
    const size_t index = (static_cast<size_t>(y) * width + x) * 3;
    rgb[index] = static_cast<unsigned char>(colour.r);
    rgb[index + 1] = static_cast<unsigned char>(colour.g);
    rgb[index + 2] = static_cast<unsigned char>(colour.b);
}

int RgbPicture::CountDifferentFrom(const Rgb& colour, int threshold) const
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += ChannelDifference(At(x, y), colour) > threshold ? 1 : 0;
    return count;
}

PictureDifference Compare(const RgbPicture& a, const RgbPicture& b, int threshold)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        throw std::invalid_argument("pictures of different sizes: " + std::to_string(a.Width()) + "x" +
                                    std::to_string(a.Height()) + " and " + std::to_string(b.Width()) + "x" +
                                    std::to_string(b.Height()));
    PictureDifference difference;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
        {
            const Rgb first = a.At(x, y);
            const Rgb second = b.At(x, y);
            sum += std::abs(first.r - second.r) + std::abs(first.g - second.g) + std::abs(first.b - second.b);
            const int channel = ChannelDifference(first, second);
            // Strictly greater, so among equal differences the first in row order keeps its place.
            if (channel > difference.largest)
            {
                difference.largest = channel;
                difference.largestX = x;
                difference.largestY = y;
            }
            if (channel <= threshold)
                continue;
            // The first pixel over the threshold sets the whole box; from its initial left edge of
            // 0 the minimum could never move right. Rows are walked downwards, so the top is then
            // final and the bottom is simply the current row.
            if (difference.pixelsOver++ == 0)
            {
                difference.overLeft = difference.overRight = x;
                difference.overTop = difference.overBottom = y;
            }
            difference.overLeft = std::min(difference.overLeft, x);
            difference.overRight = std::max(difference.overRight, x);
            difference.overBottom = y;
        }
    // Starting with 3.0 makes the whole product a double, which keeps large sizes from overflowing
    // an int.
    difference.meanAbsolute = sum / (3.0 * a.Width() * a.Height());
    return difference;
}

::testing::AssertionResult WithinTolerance(const RgbPicture& expected, const RgbPicture& actual,
                                           const PictureTolerance& tolerance)
{
    const PictureDifference difference = Compare(expected, actual, tolerance.threshold);
    // With the default share, a 320x240 picture may have 0.005 * 76800 = 384 pixels over the
    // threshold.
    const double allowedOver = tolerance.shareOver * expected.Width() * expected.Height();
    const bool within = difference.meanAbsolute <= tolerance.meanAbsolute && difference.pixelsOver <= allowedOver;
    ::testing::AssertionResult result = within ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    result << (within ? "within" : "beyond") << " the tolerance: mean difference " << difference.meanAbsolute
           << " (at most " << tolerance.meanAbsolute << "), " << difference.pixelsOver << " pixels differ by more than "
           << tolerance.threshold << " (at most " << allowedOver << " of " << expected.Width() << "x"
           << expected.Height() << ")";
    if (difference.pixelsOver > 0)
        result << " in x " << difference.overLeft << "-" << difference.overRight << ", y " << difference.overTop << "-"
               << difference.overBottom;
    result << "; largest channel difference " << difference.largest << " at (" << difference.largestX << ", "
           << difference.largestY << ")";
    return result;
}

::testing::AssertionResult WithinTolerance(const std::string& expectedFile, const std::string& actualFile,
                                           const PictureTolerance& tolerance)
{
    ::testing::AssertionResult result =
        WithinTolerance(RgbPicture::Read(expectedFile), RgbPicture::Read(actualFile), tolerance);
    result << " (" << actualFile << " against " << expectedFile << ")";
    return result;
}

} // namespace TarnTest
