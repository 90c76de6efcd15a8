/*
 * Checks the arithmetic that fits, places and names a window, against fixed screen sizes passed in
 * as arguments. The fitting cases run as one parameterised test over pairs of wanted and fitted
 * size; the others spell out their inputs in place. Several results rest on one number, the room a
 * window may take: 922x692 on a 1024x768 screen, about nine tenths of each side.
 */
#include "WindowFit.h"

#include <gtest/gtest.h>

// Found by argument-dependent look-up, as GoogleTest needs them.
namespace OgreBites {

bool operator==(PixelSize a, PixelSize b)
{
    return a.width == b.width && a.height == b.height;
}

void PrintTo(PixelSize size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

} // namespace OgreBites

namespace {

using OgreBites::PixelSize;

constexpr PixelSize smallScreen{1024, 768};

struct FitCase
{
    PixelSize wanted;
    PixelSize fitted;
};

// Prints the wanted size alone, which is enough to tell the cases apart as no two share it.
void PrintTo(const FitCase& c, std::ostream* out)
{
    OgreBites::PrintTo(c.wanted, out);
}

class FitOnScreen : public testing::TestWithParam<FitCase> {};

TEST_P(FitOnScreen, KeepsWhatFitsAndCutsTheRestToTheRoomOnTheScreen)
{
    EXPECT_EQ(OgreBites::fitOnScreen(GetParam().wanted, smallScreen), GetParam().fitted);
}

// A size up to the whole screen is kept, even 1024x768, which is larger than the room; only a side
// that exceeds the screen is cut to the room. Each side is cut by itself: 1280x600 becomes 922x600
// and keeps its height.
INSTANTIATE_TEST_SUITE_P(OnA1024x768Screen, FitOnScreen,
                         testing::Values(FitCase{{800, 600}, {800, 600}}, FitCase{{1024, 768}, {1024, 768}},
                                         FitCase{{1280, 1024}, {922, 692}}, FitCase{{1280, 600}, {922, 600}},
                                         FitCase{{640, 900}, {640, 692}}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so the sides are joined by a plain x.
                             const PixelSize wanted = info.param.wanted;
                             return std::to_string(wanted.width) + "x" + std::to_string(wanted.height);
                         });

TEST(CentreOnScreen, CentresAndNeverGoesLeftOfOrAboveTheScreen)
{
    const OgreBites::ScreenPlace centred = OgreBites::centreOnScreen({800, 600}, smallScreen);
    // Half of what the window leaves free: (1024 - 800) / 2 = 112 across and (768 - 600) / 2 = 84
    // down.
    EXPECT_EQ(centred.left, 112);
    EXPECT_EQ(centred.top, 84);
    const OgreBites::ScreenPlace tooLarge = OgreBites::centreOnScreen({1280, 1024}, smallScreen);
    // Halving alone would give (1024 - 1280) / 2 = -128, so the place is held at 0.
    EXPECT_EQ(tooLarge.left, 0);
    EXPECT_EQ(tooLarge.top, 0);
}

TEST(VideoMode, ReadsAndWritesTheRenderSystemsForm)
{
    EXPECT_EQ(OgreBites::parseVideoMode("1024 x  768"), (PixelSize{1024, 768}));
    EXPECT_EQ(OgreBites::parseVideoMode("1280 x 1024 @ 32-bit colour"), (PixelSize{1280, 1024}));
    EXPECT_EQ(OgreBites::videoModeText({800, 600}), " 800 x  600");
    for (const char* text : {"", "1024", "1024 by 768", "0 x 768", "x 768"})
        EXPECT_FALSE(OgreBites::parseVideoMode(text)) << text;
}

TEST(FittingWindowSize, TakesTheLargestModeOrCommonSizeWithinTheRoom)
{
    // The room on 1024x768 is 922x692: the whole-screen mode does not fit it.
    EXPECT_EQ(OgreBites::fittingWindowSize({"1024 x  768"}, smallScreen), (PixelSize{800, 600}));
    EXPECT_EQ(OgreBites::fittingWindowSize({"1024 x  768", " 900 x  675"}, smallScreen), (PixelSize{900, 675}));
    // The room is about 1728x972 here: 1680x1050 is narrow enough but too tall, so the next mode
    // wins.
    EXPECT_EQ(OgreBites::fittingWindowSize({"1920 x 1080", "1680 x 1050", "1600 x  900"}, {1920, 1080}),
              (PixelSize{1600, 900}));
    // Text that is no mode is passed over, which leaves the common sizes to choose from.
    EXPECT_EQ(OgreBites::fittingWindowSize({"not a mode"}, {1280, 1024}), (PixelSize{1024, 768}));
    EXPECT_EQ(OgreBites::fittingWindowSize({}, {640, 480}), (PixelSize{576, 432})) << "no size fits: the room";
}

TEST(WindowTitle, NamesTheSceneFileWithoutItsFolder)
{
    EXPECT_EQ(OgreBites::windowTitle(""), "Tarnvale");
    EXPECT_EQ(OgreBites::windowTitle("chess.scene"), "chess.scene \u2014 Tarnvale");
    EXPECT_EQ(OgreBites::windowTitle("/home/me/scenes/chess/chess.scene"), "chess.scene \u2014 Tarnvale");
    EXPECT_EQ(OgreBites::windowTitle("../a b/Werkstatt \u00fc.scene"), "Werkstatt \u00fc.scene \u2014 Tarnvale");
}

} // namespace
