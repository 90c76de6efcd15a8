// The pointer shared between the menu and the 3D view: the wheel scrolls the menu where the page
// covers the view and zooms elsewhere, the tree's scrollbar follows a left-button drag, a click
// acts where it happens, the page follows the window's size, and the viewer leaves the display's
// pointer and keyboard to the other programs on it.
#include "OtherClient.h"
#include "PageLayout.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using TraceReader::Frame;

using namespace ViewerSessionLayout;

// The last of the chess set's 38 nodes, far below the rows that fit the tree at 1024 x 768.
constexpr const char* lastNode = "rook.b.2";
const std::string lastNodeName = std::string(R"([data-node=")") + lastNode + R"("] .node-name)";
const std::string scrolledToTheEnd = "document.getElementById('tree').scrollTop = 1e6;";

// The viewer on the chess set of a real export, its menu told about the scene.
class PointerSession : public ViewerSession
{
protected:
    void SetUp() override
    {
        ViewerSession::SetUp();
        if (IsSkipped())
            return;
        startWithTheMenu({std::string(TARN_THIRDPARTY_SCENES_DIR) + "/chess/chess.scene"});
    }

    void wheelDown(int notches)
    {
        for (int i = 0; i < notches; ++i)
            XTool::click(5);
        settle();
    }

    bool selected(const std::string& node)
    {
        return waitForPageCall(R"(setSelection({"name":")" + node + R"("}))", 5s);
    }
};

TEST_F(PointerSession, TheWheelScrollsTheTreeUnderThePointerAndZoomsTheOpenView)
{
    const WebUiTest::ElementBox tree = boxOf("#tree");
    const double distance = now().distance;
    XTool::moveInSteps(window, viewX, viewY, tree.centreX(), tree.centreY());
    // Far more than the tree's length.
    wheelDown(40);
    EXPECT_NEAR(now().distance, distance, distance * 1e-4) << "the wheel over the menu zoomed the view";

    const WebUiTest::ElementBox last = boxOf(lastNodeName, scrolledToTheEnd);
    ASSERT_GT(last.height, 0);
    clickInMenu(last.centreX(), last.centreY());
    EXPECT_TRUE(selected(lastNode)) << "the tree did not scroll to its last node";

    XTool::moveInSteps(window, tree.centreX(), tree.centreY(), viewX, viewY);
    wheelDown(2);
    EXPECT_TRUE(waitFor([&](const Frame& f) { return f.distance > distance * 1.05; }))
        << "the wheel over the open view did not zoom: " << now().distance;
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(PointerSession, TheTreesScrollbarFollowsADragOfTheLeftButton)
{
    const WebUiTest::ElementBox tree = boxOf("#tree");
    // The thumb starts at the top of the scrollbar along the tree's right edge.
    const int thumbX = tree.left + tree.width - 3;
    const int thumbY = tree.top + 12;
    const double distance = now().distance;
    const double cameraX = now().cameraX;
    XTool::moveInSteps(window, viewX, viewY, thumbX, thumbY);
    XTool::buttonDown(1);
    // Down past the end of the tree and out over the open view: the drag stays the menu's.
    XTool::moveInSteps(window, thumbX, thumbY, thumbX + 60, tree.top + tree.height + 40, 12);
    XTool::buttonUp(1);
    settle();
    EXPECT_NEAR(now().cameraX, cameraX, 1) << "the left drag turned the view";
    EXPECT_NEAR(now().distance, distance, distance * 1e-4);

    const WebUiTest::ElementBox last = boxOf(lastNodeName, scrolledToTheEnd);
    XTool::moveInSteps(window, thumbX + 60, tree.top + tree.height + 40, viewX, viewY);
    clickInMenu(last.centreX(), last.centreY());
    EXPECT_TRUE(selected(lastNode)) << "the scrollbar did not follow the drag";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(PointerSession, AClickInTheFrameThePointerArrivesActsWhereItArrived)
{
    const WebUiTest::ElementBox wire = boxOf(R"([data-view="wireframe"])");
    const WebUiTest::ElementBox grid = boxOf(R"([data-view="grid"])");
    XTool::moveInSteps(window, viewX, viewY, wire.centreX(), wire.centreY());
    settle();
    XTool::moveAndClick(window, grid.centreX(), grid.centreY());
    EXPECT_TRUE(waitForPageCall(R"("grid":true)")) << "the click did not toggle Grid";
    const std::vector<std::string> calls = TraceReader::pageCalls(trace);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.find(R"("wireframe":true)") != std::string::npos; }))
        << "the click toggled Wire, where the pointer was before";
    XTool::moveInSteps(window, grid.centreX(), grid.centreY(), viewX, viewY);
    EXPECT_EQ(quit().exitCode, 0);
}

struct NewSize
{
    int width;
    int height;
};

void PrintTo(const NewSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class ResizedPointerSession : public PointerSession, public testing::WithParamInterface<NewSize>
{
};

TEST_P(ResizedPointerSession, ThePageIsLaidOutAgainForTheWindowsSize)
{
    const NewSize size = GetParam();
    // The viewer reports its figures every half second, the first long before the page is
    // measured here; they are not in the trace, any figures give the card its size.
    const std::string stats = "setStats({frameMs: 10, triangles: 1000, batches: 10});";
    const WebUiTest::ElementBox before = boxOf("#stats", stats);
    XTool::resize(window, size.width, size.height);
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.mouseWidth == size.width && f.mouseHeight == size.height; }))
        << "the pointer's area is " << now().mouseWidth << "x" << now().mouseHeight;
    settle();

    const WebUiTest::ElementBox card = boxOf("#stats", stats, size.width, size.height);
    ASSERT_GT(card.height, 0);
    EXPECT_LE(card.left + card.width, size.width) << "the card is cut off in the new size";
    // A point of the card in its new place that it did not cover before: only a page laid out
    // again for the new size covers it, and the wheel there is the menu's.
    const int x = card.left < before.left ? card.left + 20 : card.left + card.width - 20;
    const int y = card.centreY();
    ASSERT_TRUE(x < before.left || x > before.left + before.width) << "no test of the new layout";
    XTool::moveInSteps(window, viewX, viewY, x, y);
    const double distance = now().distance;
    wheelDown(2);
    EXPECT_NEAR(now().distance, distance, distance * 1e-4) << "the page does not cover the card's new place";
    // Between the panel and the card, low in the window: the open view.
    const WebUiTest::ElementBox panel = boxOf(".panel", "", size.width, size.height);
    const int openX = (panel.left + panel.width + card.left) / 2;
    XTool::moveInSteps(window, x, y, openX, size.height - 60);
    wheelDown(2);
    EXPECT_TRUE(waitFor([&](const Frame& f) { return f.distance > distance * 1.05; }))
        << "the wheel over the open view did not zoom";
    EXPECT_EQ(quit().exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(SmallerAndLarger, ResizedPointerSession,
                         testing::Values(NewSize{800, 600}, NewSize{1200, 900}),
                         [](const testing::TestParamInfo<NewSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

using SharedDisplaySession = ViewerSession;

// Beside the viewer's window on the test screen.
constexpr int otherX = windowWidth + 60;
constexpr int otherY = 100;

TEST_F(SharedDisplaySession, OtherProgramsKeepThePointerAndTheKeyboard)
{
    start({});
    OtherClient other(otherX, otherY, 100, 100);
    EXPECT_TRUE(other.canGrabPointer()) << "the viewer holds the display's pointer";
    EXPECT_TRUE(other.canGrabKeyboard()) << "the viewer holds the display's keyboard";
    XTool::moveTo(other.windowId(), 50, 50);
    XTool::click(1);
    EXPECT_TRUE(other.receivedAClick()) << "a click beside the viewer did not reach the window there";
    XTool::focus(window);
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SharedDisplaySession, TheViewerLeavesThePointerWhereItWas)
{
    // On the other program's window: xdotool moves the pointer only over a window.
    OtherClient other(otherX, otherY, 100, 100);
    XTool::moveTo(other.windowId(), 40, 40);
    const std::pair<int, int> place{otherX + 40, otherY + 40};
    ASSERT_EQ(XTool::pointerOnScreen(), place);
    const ViewerRun::Outcome outcome = ViewerRun::run(*run, {"--restore-config", "--frames", "30"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(XTool::pointerOnScreen(), place) << "the viewer moved the pointer";
}

TEST_F(SharedDisplaySession, ARightDragGoesOnOutsideTheWindowAndLeavesThePointerThere)
{
    start({});
    const int startX = windowWidth - 40;
    const int outsideX = windowWidth + 200;
    XTool::moveInSteps(window, viewX, viewY, startX, viewY);
    XTool::buttonDown(3);
    XTool::moveInSteps(window, startX, viewY, outsideX, viewY, 10);
    XTool::buttonUp(3);
    // 240 pixels of drag, all but 40 of them outside the window.
    EXPECT_TRUE(waitFor([](const Frame& f) { return std::abs(f.cameraX) > 100; }))
        << "the drag outside the window did not turn the view: camera x " << now().cameraX;
    const auto [pointerX, pointerY] = XTool::pointerOnScreen();
    EXPECT_GE(pointerX, windowWidth) << "the pointer was kept in the window";

    // Once the camera has caught up with the turn, motion without the button leaves it.
    double turned = now().cameraX;
    ViewerRun::waitUntil(
        [&] {
            const double before = turned;
            const unsigned long frame = now().frame;
            waitFor([&](const Frame& f) { return f.frame > frame + 20; });
            turned = now().cameraX;
            return std::abs(turned - before) < 0.5;
        },
        20s);
    XTool::moveInSteps(window, outsideX, viewY, viewX, viewY);
    const unsigned long moved = now().frame;
    waitFor([&](const Frame& f) { return f.frame > moved + 20; });
    EXPECT_NEAR(now().cameraX, turned, 20) << "the view still turns after the release outside the window";
    EXPECT_EQ(quit().exitCode, 0);
}

} // namespace
