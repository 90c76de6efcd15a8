// The viewer's window as a desktop sees it: the title and class that tie it to the scene and to
// tarnvale.desktop, its icon, and its size and place on a screen smaller than the saved mode.
#include "ScratchXServer.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "WindowProperties.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct IdentityCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string title;
};

void PrintTo(const IdentityCase& c, std::ostream* out)
{
    *out << c.name;
}

struct IconPicture
{
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long opaquePixels = 0;
};

// _NET_WM_ICON holds pictures one after the other: width, height, then ARGB pixels. Nothing is
// given back when the lengths do not add up.
std::vector<IconPicture> iconPictures(const std::vector<unsigned long>& data)
{
    std::vector<IconPicture> pictures;
    size_t at = 0;
    while (at + 2 <= data.size())
    {
        IconPicture picture{data[at], data[at + 1], 0};
        const size_t pixels = picture.width * picture.height;
        at += 2;
        if (pixels == 0 || at + pixels > data.size())
            return {};
        for (size_t i = at; i < at + pixels; ++i)
            picture.opaquePixels += ((data[i] >> 24) & 0xff) == 0xff;
        at += pixels;
        pictures.push_back(picture);
    }
    return at == data.size() ? pictures : std::vector<IconPicture>{};
}

class WindowIdentity : public ViewerSession, public testing::WithParamInterface<IdentityCase> {};

TEST_P(WindowIdentity, NamesTheSceneAndTheClassAndCarriesTheIcon)
{
    start(GetParam().arguments);
    EXPECT_EQ(WindowProperties::bytes(window, "_NET_WM_NAME"), GetParam().title);
    EXPECT_EQ(WindowProperties::bytes(window, "WM_NAME"), GetParam().title);
    EXPECT_EQ(WindowProperties::type(window, "WM_NAME"), "UTF8_STRING");
    // Instance name and class, each ended by a zero byte.
    EXPECT_EQ(WindowProperties::bytes(window, "WM_CLASS"), std::string("tarnvale\0tarnvale\0", 18));

    const std::vector<IconPicture> pictures = iconPictures(WindowProperties::cardinals(window, "_NET_WM_ICON"));
    std::set<unsigned long> sizes;
    for (const IconPicture& picture : pictures)
    {
        EXPECT_EQ(picture.width, picture.height) << "the icon's pictures are square";
        // The tile that the lift stands on fills most of each picture.
        EXPECT_GT(picture.opaquePixels, picture.width * picture.height / 2) << picture.width << " px";
        sizes.insert(picture.width);
    }
    for (unsigned long size : {16, 32, 48})
        EXPECT_EQ(sizes.count(size), 1u) << "no " << size << " px picture in the window's icon";
    EXPECT_EQ(quit().exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WindowIdentity,
    testing::Values(IdentityCase{"BundledLift", {}, "Tarnvale"},
                    IdentityCase{"SceneFile",
                                 {std::string(TARN_THIRDPARTY_SCENES_DIR) + "/chess/chess.scene"},
                                 "chess.scene \u2014 Tarnvale"}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

// A mode saved on a larger screen, on both GL render systems.
class SavedModeLargerThanTheScreen : public ViewerSession, public testing::WithParamInterface<std::string> {};

TEST_P(SavedModeLargerThanTheScreen, GivesAWindowThatFitsAndLiesOnIt)
{
    const ScratchXServer screen(1024, 768);
    run->write("ogre.cfg", ViewerRun::config(GetParam(), "1280 x 1024"));
    start({});
    const auto placed = XTool::topLevelWindow(window);
    ASSERT_TRUE(placed);
    EXPECT_GE(placed->x, 0);
    EXPECT_GE(placed->y, 0);
    EXPECT_LE(placed->x + placed->width, static_cast<int>(screen.width()));
    EXPECT_LE(placed->y + placed->height, static_cast<int>(screen.height()));
    EXPECT_EQ(quit().exitCode, 0);
    EXPECT_NE(run->read("ogre.cfg").find("Video Mode=1280 x 1024"), std::string::npos)
        << "the saved choice is the user's, kept for a larger screen";
}

INSTANTIATE_TEST_SUITE_P(RenderSystems, SavedModeLargerThanTheScreen,
                         testing::Values("OpenGL Rendering Subsystem", "OpenGL 3+ Rendering Subsystem"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param.find("3+") == std::string::npos ? "GL" : "GL3Plus";
                         });

} // namespace
