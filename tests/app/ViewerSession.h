// A running viewer that a test drives with synthetic input and follows through its frame trace:
// a scratch run directory with a saved set-up, the viewer started on it, its window focused and
// the pointer resting on the open 3D view.
#pragma once

#include "PageLayout.h"
#include "TraceReader.h"
#include "ViewerRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ViewerSessionLayout {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
/// Open 3D view, right of the menu panel and away from the window's edges.
constexpr int viewX = 700;
constexpr int viewY = 420;

} // namespace ViewerSessionLayout

class ViewerSession : public testing::Test
{
protected:
    /// Skips without a display; makes the run directory (named after the test) and its set-up.
    void SetUp() override;
    void TearDown() override;

    /// Starts the viewer with --restore-config and the arguments, and waits for its window and
    /// its first traced frame.
    void start(const std::vector<std::string>& arguments);

    /// Starts the viewer on a scene and waits until its menu page was told the scene and drawn.
    void startWithTheMenu(const std::vector<std::string>& arguments);
    /// A few frames, so that what the input changed is on screen and in the trace.
    void settle();
    /// Waits for two frames begun after now: the viewer reads its input at the start of each
    /// frame, so an event the X server has handled is read by then and what it changed traced.
    /// Returns at once when the viewer has ended; a viewer that draws no frame for long fails the test.
    void waitForTwoNewFrames();

    /// Waits until the newest frame satisfies the condition.
    bool waitFor(const std::function<bool(const TraceReader::Frame&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    /// Waits until the viewer has told its menu page something containing the text.
    bool waitForPageCall(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    TraceReader::Frame now() const;
    /// Moves the pointer from the 3D view to the point of the menu, clicks, waits for the frames
    /// that carry the click to the page, and goes back to the view.
    void clickInMenu(int x, int y);
    /// Escape, and the viewer's end.
    ViewerRun::Outcome quit();
    /// Presses the key (P: the 3D view; shift+p: the window) and gives the picture it saved,
    /// empty when none came.
    std::string saveAPicture(const std::string& key = "p");
    /// Where the scene page puts the element in a window of the size, once told what the viewer
    /// told it so far and then the script.
    WebUiTest::ElementBox boxOf(const std::string& selector, const std::string& script = "",
                                int width = ViewerSessionLayout::windowWidth,
                                int height = ViewerSessionLayout::windowHeight) const;
    /// The calls that told the page something containing the text, in order.
    std::vector<std::string> pageCallsWith(const std::string& text) const;

    std::unique_ptr<ViewerRun::RunDirectory> run;
    std::string trace;
    std::unique_ptr<ViewerRun::ViewerProcess> viewer;
    std::string window;
};
