// The running viewer driven by synthetic input: the menu's Raise and Lower, the animation keys,
// the orbit camera, Escape, and a web process that dies. The viewer's frame trace
// (TARNVALE_TRACE_FILE) tells what each frame did.
#include "PageLayout.h"
#include "Picture.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace {

using namespace std::chrono_literals;
using TraceReader::Frame;
using ViewerRun::RunDirectory;
using ViewerRun::ViewerProcess;

using namespace ViewerSessionLayout;

// Where the menu page puts its parts in a window of the viewer's size, asked of the page itself
// (the same page, engine and fonts as in the viewer).
const std::map<std::string, WebUiTest::ElementBox>& menuLayout()
{
    static const std::map<std::string, WebUiTest::ElementBox> boxes = WebUiTest::measurePage(
        std::string(TARN_RUN_DIR) + "/media/html_gui/", "modal_tree.html", windowWidth, windowHeight,
        {"#raise", "#lower", ".panel", ".panel h2"});
    return boxes;
}

const WebUiTest::ElementBox& liftMenuBox(const std::string& selector)
{
    return menuLayout().at(selector);
}

class MenuSession : public ViewerSession
{
protected:
    void SetUp() override
    {
        ViewerSession::SetUp();
        if (IsSkipped())
            return;
        start({"--screenshot-with-menu", "shot.png"});
        ASSERT_TRUE(waitFor([](const Frame& f) { return f.menuUploads > 0; }, 30s))
            << "the menu page never arrived\n" << viewer->errorSoFar();
    }

    void pressMenuButton(const std::string& selector)
    {
        const WebUiTest::ElementBox& button = liftMenuBox(selector);
        clickInMenu(button.centreX(), button.centreY());
    }
};

// The first frame whose animation moved further than the time since the frame before: a jump
// instead of playing (a reversal must go on from where the animation was).
std::optional<Frame> firstJump(const std::vector<Frame>& frames)
{
    for (size_t i = 1; i < frames.size(); ++i)
        if (std::abs(frames[i].anim - frames[i - 1].anim) > frames[i].seconds + 1e-3)
            return frames[i];
    return std::nullopt;
}

TEST_F(MenuSession, RaiseLowerAndTheKeysDriveTheAnimation)
{
    EXPECT_FALSE(now().enabled) << "the scene starts with anim switched off";

    EXPECT_EQ(now().status, "ready");

    pressMenuButton("#raise");
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.enabled && f.forward && f.anim > 1.5; }))
        << "Raise did not play the animation forwards";
    EXPECT_EQ(now().status, "raising");
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.status == "raised"; }, 30s))
        << "the menu was not told that the platform is up: " << now().status;

    // The platform is down again four seconds after Lower: key 2 must come well before, so the
    // pointer stays on the button rather than going back to the view first.
    const WebUiTest::ElementBox& lower = liftMenuBox("#lower");
    XTool::moveInSteps(window, viewX, viewY, lower.centreX(), lower.centreY());
    XTool::click(1);
    ASSERT_TRUE(waitFor([](const Frame& f) { return !f.forward; })) << "Lower did not reverse it";
    const double reversedAt = now().anim;
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.anim < reversedAt - 0.2; }))
        << "the animation does not run backwards";

    EXPECT_EQ(now().status, "lowering");

    XTool::key("2");
    ASSERT_TRUE(waitFor([](const Frame& f) { return !f.enabled; })) << "key 2 did not stop it";
    EXPECT_EQ(now().status, "stopped");
    const Frame frozen = now();
    ViewerRun::waitUntil([&] { return now().frame > frozen.frame + 20; }, 10s);
    EXPECT_DOUBLE_EQ(now().anim, frozen.anim) << "a stopped animation moved";
    ASSERT_GT(frozen.anim, 0.2) << "too close to the start to see it resume backwards";

    XTool::key("1");
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.enabled && f.anim < frozen.anim - 0.1; }))
        << "key 1 did not resume it backwards";
    EXPECT_FALSE(now().forward);
    EXPECT_TRUE(waitFor([](const Frame& f) { return f.status == "lowered"; }, 30s))
        << "the menu was not told that the platform is down: " << now().status;

    const ViewerRun::Outcome outcome = quit();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(run->read("ogre.cfg"), ViewerRun::glConfig()) << "the set-up was not saved";
    const std::optional<Frame> jump = firstJump(TraceReader::readAll(trace));
    EXPECT_FALSE(jump) << "frame " << jump->frame << " moved the animation to " << jump->anim
                       << " in " << jump->seconds << " s";
}

TEST_F(MenuSession, RightDragTurnsTheViewAndTheWheelZoomsOut)
{
    const Frame start = now();
    EXPECT_NEAR(start.distance, 1000, 0.01);

    XTool::moveInSteps(window, viewX, viewY, viewX + 100, viewY, 4);
    EXPECT_NEAR(now().cameraX, start.cameraX, 1) << "motion without the right button turned the view";
    XTool::buttonDown(3);
    XTool::moveInSteps(window, viewX + 100, viewY, viewX - 150, viewY, 10);
    XTool::buttonUp(3);
    EXPECT_TRUE(waitFor([](const Frame& f) { return std::abs(f.cameraX) > 100; }))
        << "right-drag did not turn the view: camera x " << now().cameraX;

    XTool::click(5);
    XTool::click(5);
    EXPECT_TRUE(waitFor([](const Frame& f) { return f.distance > 1100; }))
        << "the wheel did not zoom out: distance " << now().distance;
    const double zoomed = now().distance;
    EXPECT_LE(zoomed, 2000);

    const ViewerRun::Outcome outcome = quit();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

TEST_F(MenuSession, TheCursorIsAboveTheMenuOnScreenAndLeftOutOfThePicture)
{
    // Rest the pointer at the right end of the part tree's heading, where the panel is empty.
    const WebUiTest::ElementBox& panel = liftMenuBox(".panel");
    const WebUiTest::ElementBox& heading = liftMenuBox(".panel h2");
    const int pointerX = panel.left + panel.width - 50;
    const int pointerY = heading.centreY();
    XTool::moveInSteps(window, viewX, viewY, pointerX, pointerY);
    const unsigned long moved = now().frame;
    waitFor([&](const Frame& f) { return f.frame > moved + 20; });
    // What the window shows on the screen, read back from the X server.
    const std::string onScreen = run->file("screen.png").string();
    XTool::capture("import -window " + window + " '" + onScreen + "'");
    const ViewerRun::Outcome outcome = quit();
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    const std::string shot = run->file("shot.png").string();
    // The middle of the heading's row: right of its one short word, left of the pointer.
    const int emptyX = panel.left + panel.width / 2 - 14;
    const int emptyY = pointerY - 14;
    const Picture::Rgb onPanel = Picture::averageColour(shot, emptyX, emptyY, 28, 28);
    const int besidePanel = (panel.left + panel.width + windowWidth) / 2;
    const Picture::Rgb scene = Picture::averageColour(shot, besidePanel, 40, 40, 40);
    EXPECT_GT(Picture::difference(onPanel, scene), 40) << "no menu panel over the scene";
    EXPECT_LT(onPanel.r + onPanel.g + onPanel.b, 3 * 90) << "the panel should be dark";
    // The cursor's white arrow starts at the pointer, above the menu on the screen; a picture
    // leaves it out.
    EXPECT_GE(Picture::whitest(onScreen, pointerX - 14, pointerY - 14, 28, 28), 220) << "no cursor over the menu";
    EXPECT_LE(Picture::whitest(shot, pointerX - 14, pointerY - 14, 28, 28), 100) << "the cursor is in the picture";
    EXPECT_LE(Picture::whitest(shot, emptyX, emptyY, 28, 28), 100) << "the panel is not where it should be";
}

// The web process the viewer started: the one child whose command line names WebKit's page
// process.
std::optional<pid_t> webProcessOf(pid_t viewer)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2 || parent != viewer)
            continue;
        if (text.find("WPEWebProcess") != std::string::npos)
            return static_cast<pid_t>(std::stoi(name));
    }
    return std::nullopt;
}

TEST_F(MenuSession, TheViewerGoesOnWithoutTheMenuWhenTheWebProcessDies)
{
    const auto webProcess = webProcessOf(viewer->pid());
    ASSERT_TRUE(webProcess) << "no web process found under the viewer";
    ASSERT_EQ(kill(*webProcess, SIGKILL), 0);
    EXPECT_TRUE(waitFor([](const Frame& f) { return !f.menuShown; })) << "the dead menu stays on screen";

    XTool::key("1");
    EXPECT_TRUE(waitFor([](const Frame& f) { return f.enabled && f.anim > 0.3; }))
        << "the keys stopped working without the menu";
    const ViewerRun::Outcome outcome = quit();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

} // namespace
