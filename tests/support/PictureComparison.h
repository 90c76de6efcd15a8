// Pictures read from PNG files (through ImageMagick's convert) and compared with a tolerance:
// renders differ from a reference by driver noise, never by a wrong colour or a missing object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnTest {

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

/// Largest difference of one channel.
int ChannelDifference(const Rgb& a, const Rgb& b);

class RgbPicture
{
public:
    /// Reads any picture convert can read; throws std::runtime_error naming the file.
    static RgbPicture Read(const std::string& file);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgb At(int x, int y) const;
    void Set(int x, int y, const Rgb& colour);
    /// Pixels whose colour differs from the colour by more than the threshold in some channel.
    int CountDifferentFrom(const Rgb& colour, int threshold) const;

private:
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

struct PictureDifference
{
    /// Mean absolute difference per channel over all pixels, 0-255.
    double meanAbsolute = 0;
    /// Pixels with a channel that differs by more than the threshold.
    int pixelsOver = 0;
    /// The rectangle holding those pixels (inclusive; empty when there are none).
    int overLeft = 0;
    int overTop = 0;
    int overRight = -1;
    int overBottom = -1;
    /// The largest difference of one channel, and the first pixel where it is.
    int largest = 0;
    int largestX = 0;
    int largestY = 0;
};

/// Compares two pictures of one size; throws std::invalid_argument when the sizes differ.
PictureDifference Compare(const RgbPicture& a, const RgbPicture& b, int threshold);

/// The tolerance of a render against its reference: driver noise stays well below it, while a
/// wrong colour moves the mean and a missing or moved object moves many pixels far.
struct PictureTolerance
{
    double meanAbsolute = 2.0;
    int threshold = 48;
    /// Share of the pixels allowed over the threshold.
    double shareOver = 0.005;
};

/// Whether the actual picture differs from the expected one (of one size) by no more than the
/// tolerance. Either way the message says by how much and where: the mean difference, the pixels
/// over the threshold against those allowed, the rectangle holding them and the largest difference.
/// Pictures of different sizes throw std::invalid_argument, as Compare does.
::testing::AssertionResult WithinTolerance(const RgbPicture& expected, const RgbPicture& actual,
                                           const PictureTolerance& tolerance = PictureTolerance());

/// The same for two picture files, whose names the message gives.
::testing::AssertionResult WithinTolerance(const std::string& expectedFile, const std::string& actualFile,
                                           const PictureTolerance& tolerance = PictureTolerance());

} // namespace TarnTest
