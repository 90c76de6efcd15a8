/*
 * Drives a running viewer with X input and learns what it did from the trace file it writes. SetUp
 * prepares a run directory, start launches the viewer and installs a hook that waits for new
 * frames after input events, and the other methods poll the trace for frames and page calls. Menu
 * positions come from replaying the traced calls in a separately measured page. SetUp has to come
 * before start, and start before anything that sends input.
 */
#include "ViewerSession.h"

#include "XTool.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

void ViewerSession::SetUp()
{
    // The skip returns at once and leaves run empty, so a derived SetUp has to check IsSkipped
    // before using it.
    if (!ViewerRun::haveDisplay())
        GTEST_SKIP() << "needs a display (scripts/test.sh starts Xvfb)";
    run = std::make_unique<ViewerRun::RunDirectory>(testing::UnitTest::GetInstance()->current_test_info()->name());
    run->write("ogre.cfg", ViewerRun::glConfig());
    trace = run->file("trace.txt").string();
}

void ViewerSession::TearDown()
{
    // The hook goes first, since it uses this session and its viewer. The viewer is then ended
    // before its directory is removed.
    XTool::setEventSeen(nullptr);
    viewer.reset();
    run.reset();
}

// A failed ASSERT returns from this function only; the caller goes on unless it checks for the
// failure.
void ViewerSession::start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{"--restore-config"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    viewer = std::make_unique<ViewerRun::ViewerProcess>(
        *run, all, ViewerRun::ViewerProcess::Environment{{"TARNVALE_TRACE_FILE", trace}});
    const auto found = XTool::waitForWindow(ViewerRun::windowTitle, 30);
    ASSERT_TRUE(found) << viewer->errorSoFar();
    window = *found;
    // The hook compares frame numbers, so at least one frame must be traced before it is
    // installed.
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return TraceReader::last(trace).has_value(); }, 30s))
        << viewer->errorSoFar();
    XTool::setEventSeen([this] { waitForTwoNewFrames(); });
    XTool::focus(window);
    XTool::moveInSteps(window, ViewerSessionLayout::windowWidth / 2, ViewerSessionLayout::windowHeight / 2,
                       ViewerSessionLayout::viewX, ViewerSessionLayout::viewY);
}

void ViewerSession::startWithTheMenu(const std::vector<std::string>& arguments)
{
    start(arguments);
    ASSERT_TRUE(waitForPageCall("setScene(", 30s)) << "the menu was never told about the scene\n"
                                                    << viewer->errorSoFar();
    ASSERT_TRUE(waitFor([](const TraceReader::Frame& f) { return f.menuUploads > 0; }, 30s));
    settle();
}

// The result of the wait is dropped: after a timeout the test goes on, and its own checks decide.
void ViewerSession::settle()
{
    const unsigned long frame = now().frame;
    waitFor([&](const TraceReader::Frame& f) { return f.frame > frame + 10; });
}

void ViewerSession::waitForTwoNewFrames()
{
    // The newest traced frame may be followed by one already begun, which read its input before
    // the event came: the second frame after it is the first sure to have read the event.
    const unsigned long frame = now().frame;
    const auto end = std::chrono::steady_clock::now() + 30s;
    bool drawn = false;
    // Looks every 2 ms instead of waitUntil's 50, as this runs after input events. A viewer that
    // has ended counts as done, or Escape would cost the full 30 s.
    while (!(drawn = viewer->hasEnded() || now().frame >= frame + 2) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(2ms);
    if (!drawn)
        ADD_FAILURE() << "the viewer drew no frame for 30 s after an event\n" << viewer->errorSoFar();
}

// Sees only the newest frame at each poll, so a state that lasts less than about 50 ms can be
// missed. An empty trace counts as not fulfilled.
bool ViewerSession::waitFor(const std::function<bool(const TraceReader::Frame&)>& condition,
                            std::chrono::milliseconds timeout)
{
    return ViewerRun::waitUntil(
        [&] {
            const auto frame = TraceReader::last(trace);
            return frame && condition(*frame);
        },
        timeout);
}

// Searches the trace from its beginning: a call made earlier fulfils it at once. To wait for a
// repeated call, count with pageCallsWith first.
bool ViewerSession::waitForPageCall(const std::string& text, std::chrono::milliseconds timeout)
{
    return ViewerRun::waitUntil(
        [&] {
            const std::vector<std::string> calls = TraceReader::pageCalls(trace);
            return std::any_of(calls.begin(), calls.end(),
                               [&](const std::string& call) { return call.find(text) != std::string::npos; });
        },
        timeout);
}

TraceReader::Frame ViewerSession::now() const
{
    return TraceReader::last(trace).value_or(TraceReader::Frame{});
}

// Expects the pointer at the view's resting point and brings it back there. More than five frames
// pass before it leaves, so the click is handled while it is still over the element.
void ViewerSession::clickInMenu(int x, int y)
{
    using ViewerSessionLayout::viewX;
    using ViewerSessionLayout::viewY;
    const unsigned long before = now().frame;
    XTool::moveInSteps(window, viewX, viewY, x, y);
    XTool::click(1);
    waitFor([&](const TraceReader::Frame& f) { return f.frame > before + 5; });
    XTool::moveInSteps(window, x, y, viewX, viewY);
}

std::string ViewerSession::saveAPicture(const std::string& key)
{
    const auto pictures = [&] {
        std::set<std::string> found;
        static const std::regex name(R"(tarnvale-\d{8}_\d{9}\.png)");
        for (const auto& entry : std::filesystem::directory_iterator(run->path()))
            if (std::regex_match(entry.path().filename().string(), name))
                found.insert(entry.path().string());
        return found;
    };
    // Listed before the key is sent, so the new picture is the one not in this set. Without a new
    // file within 10 s the result is an empty string.
    const std::set<std::string> before = pictures();
    XTool::key(key);
    std::string saved;
    ViewerRun::waitUntil(
        [&] {
            for (const std::string& picture : pictures())
                if (!before.count(picture))
                    saved = picture;
            return !saved.empty();
        },
        10s);
    // The file is written in one go during a frame; one more frame makes sure it is whole.
    const unsigned long frame = now().frame;
    waitFor([&](const TraceReader::Frame& f) { return f.frame > frame + 2; });
    return saved;
}

WebUiTest::ElementBox ViewerSession::boxOf(const std::string& selector, const std::string& script, int width,
                                           int height) const
{
    // The calls are replayed in their order and the extra script runs last, so it can add to the
    // state they leave.
    std::string told;
    for (const std::string& call : TraceReader::pageCalls(trace))
        told += call + "\n";
    return WebUiTest::measurePage(run->file("media/html_gui/").string(), "scene_menu.html", width, height, {selector},
                                  told + script)
        .at(selector);
}

std::vector<std::string> ViewerSession::pageCallsWith(const std::string& text) const
{
    std::vector<std::string> calls;
    for (const std::string& call : TraceReader::pageCalls(trace))
        if (call.find(text) != std::string::npos)
            calls.push_back(call);
    return calls;
}

// Waits with the default timeout, after which the process group is killed and the outcome says so.
// The viewer object stays until TearDown.
ViewerRun::Outcome ViewerSession::quit()
{
    XTool::key("Escape");
    return viewer->wait();
}
