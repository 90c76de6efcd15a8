// The view draws its page into the host's buffer, repaints on hover and passes script calls on.
#include "WebViewHarness.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

using namespace WebUiTest;

namespace {

// The fixed pixel positions in the tests count on this size: 199,149 is the last pixel of a 200 by
// 150 view.
const int viewWidth = 200;
const int viewHeight = 150;

class WebViewTest : public ViewTest {
protected:
    // Only opens the view. Loading is left to loadPanel, so a test can replace the view first or
    // work without a page.
    void SetUp() override { openView(wide(TARN_WEBUI_TEST_DATA), viewWidth, viewHeight); }

    // Loads the fixture with the viewer's script object and waits for its first frame.
    void loadPanel() {
        view->loadFile(L"panel.html", L"");
        // The object has to exist before its callbacks are set; setting one on an unknown name
        // throws std::invalid_argument.
        view->createObject(L"Client");
        view->setObjectCallback(L"Client", L"requestUp");
        view->setObjectCallback(L"Client", L"requestDown");
        // ASSERT macros return from the enclosing function, so this helper has to return void.
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
        // A finished load does not yet mean a painted frame, so this goes on rendering until the
        // red area at 20,20 shows. It also takes the pending frame, which leaves the view clean
        // for the tests that follow.
        ASSERT_TRUE(frame.renderUntil(*core, *view, 20, 20, [](const Pixel& p) { return p.r == 255 && p.g == 0; }));
    }

    // Press and release carry no position; they act where the last mouse move left the pointer.
    void click(int x, int y) {
        view->injectMouseMove(x, y);
        view->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
        view->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
    }

    Frame frame{viewWidth, viewHeight};
};

TEST_F(WebViewTest, RendersPremultipliedBgraWithTransparentBackground) {
    loadPanel();
    const Pixel red = frame.at(20, 20);
    EXPECT_EQ(0, red.b);
    EXPECT_EQ(0, red.g);
    EXPECT_EQ(255, red.r);
    EXPECT_EQ(255, red.a);

    // rgba(0, 0, 255, 0.5): premultiplied, blue equals alpha.
    const Pixel halfBlue = frame.at(70, 20);
    // 0.5 of 255 is 127.5, so the tolerance allows for rounding either way. Without
    // premultiplication blue would be 255 here instead of about 128.
    EXPECT_NEAR(128, halfBlue.a, 2);
    EXPECT_NEAR(halfBlue.a, halfBlue.b, 1);
    EXPECT_EQ(0, halfBlue.r);

    // With premultiplied colour, a fully transparent pixel must have zero in its colour channels
    // too. The points include the far corner of the view.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{150, 20}, std::pair{199, 149}, std::pair{100, 120}}) {
        const Pixel empty = frame.at(x, y);
        EXPECT_EQ(0, empty.a) << "at " << x << "," << y;
        EXPECT_EQ(0, empty.b + empty.g + empty.r) << "at " << x << "," << y;
    }
}

TEST_F(WebViewTest, AnOpaqueViewIsWhereThePageDrawsNothing) {
    view->destroy();
    view = core->createWebView(viewWidth, viewHeight, false, true, 90);
    // The new view needs the listener before loadPanel, which waits for listener.finishedLoads to
    // rise.
    view->setListener(&listener);
    loadPanel();
    const Pixel empty = frame.at(5, 5);
    EXPECT_EQ(255, empty.a);
    EXPECT_EQ(255, empty.r);
    EXPECT_EQ(255, empty.g);
    EXPECT_EQ(255, empty.b);
    // Half-transparent blue over white.
    EXPECT_NEAR(127, frame.at(70, 20).r, 2);
    // About 128 from the page's blue plus about 127 from the white behind it gives full blue,
    // while red has only the white's share.
    EXPECT_EQ(255, frame.at(70, 20).b);
}

TEST_F(WebViewTest, RenderCleansTheViewAndHoverDirtiesItAgain) {
    loadPanel();
    EXPECT_FALSE(view->isDirty());
    EXPECT_EQ(0, frame.at(20, 70).b);
    EXPECT_EQ(128, frame.at(20, 70).g);

    view->injectMouseMove(20, 70);
    // Injected input takes effect only as the core is updated, so the dirty flag is waited for and
    // not read at once.
    ASSERT_TRUE(waitUntil(*core, [&] { return view->isDirty(); }));
    ASSERT_TRUE(frame.renderUntil(*core, *view, 20, 70, [](const Pixel& p) { return p.r == 255; }));
    const Pixel hovered = frame.at(20, 70);
    // Hovering turns the area from green 128 to yellow, 255,255,0.
    EXPECT_EQ(255, hovered.g);
    EXPECT_EQ(0, hovered.b);
    EXPECT_FALSE(view->isDirty());
}

TEST_F(WebViewTest, RenderWithoutNewFrameLeavesTheDestinationAlone) {
    loadPanel();
    // The filler value makes any write visible.
    std::vector<unsigned char> untouched(static_cast<size_t>(viewWidth) * viewHeight * 4, 0x5A);
    // Starts with an area of 1, so the zero checked below can only come from render itself.
    WebUi::Rect written{1, 1, 1, 1};
    view->render(untouched.data(), viewWidth * 4, 4, &written);
    EXPECT_EQ(0, written.width * written.height);
    // Byte (20 * 200 + 20) * 4 = 16080 is the blue of a red pixel; a drawn frame would have put 0
    // there.
    EXPECT_EQ(0x5A, untouched[(20 * viewWidth + 20) * 4]);
}

TEST_F(WebViewTest, RenderHonoursALongerRowSpan) {
    loadPanel();
    // loadPanel has used up the first frame, so the hover is what produces another one to render.
    view->injectMouseMove(20, 70);
    // 200 * 4 + 64 = 864 bytes per row, the last 64 of them padding.
    const int rowSpan = viewWidth * 4 + 64;
    std::vector<unsigned char> padded(static_cast<size_t>(rowSpan) * viewHeight, 0x5A);
    ASSERT_TRUE(waitUntil(*core, [&] { return view->isDirty(); }));
    WebUi::Rect written;
    view->render(padded.data(), rowSpan, 4, &written);
    EXPECT_EQ(viewWidth, written.width);
    EXPECT_EQ(viewHeight, written.height);
    // Row 20 starts at 20 * 864 = 17280 and the pixel 80 bytes further on. In BGRA order, index 2
    // is red and 3 is alpha. The hover does not change this pixel, so finding it here shows that
    // the whole frame was written.
    const unsigned char* red = padded.data() + 20 * rowSpan + 20 * 4;
    EXPECT_EQ(255, red[2]);
    EXPECT_EQ(255, red[3]);
    EXPECT_EQ(0x5A, padded[20 * rowSpan + viewWidth * 4]) << "the padding past a row is not the view's";
}

TEST_F(WebViewTest, RefusesADestinationThatCannotHoldTheFrame) {
    loadPanel();
    std::vector<unsigned char> small(static_cast<size_t>(viewWidth) * viewHeight * 4);
    // The buffer itself is large enough; the refusal is for three bytes per pixel here and for a
    // row of 796 bytes instead of 800 below.
    EXPECT_THROW(view->render(small.data(), viewWidth * 3, 3), std::invalid_argument);
    EXPECT_THROW(view->render(small.data(), viewWidth * 4 - 4, 4), std::invalid_argument);
}

TEST_F(WebViewTest, ClickOnButtonReachesTheListener) {
    loadPanel();
    click(140, 75);
    ASSERT_TRUE(waitUntil(*core, [&] { return !listener.calls.empty(); }));
    ASSERT_EQ(1u, listener.calls.size());
    EXPECT_EQ(L"Client", listener.calls[0].object);
    EXPECT_EQ(L"requestUp", listener.calls[0].callback);
    EXPECT_EQ((std::vector<std::wstring>{L"clicked", L"2"}), listener.calls[0].args);
    EXPECT_EQ(view, listener.lastCaller);
}

TEST_F(WebViewTest, ClickBesideTheButtonCallsNothing) {
    loadPanel();
    click(100, 120);
    // A call that never comes cannot be waited for. This second click marks the end: once its call
    // arrives, a call from the first click would have been counted too.
    click(140, 75);
    ASSERT_TRUE(waitUntil(*core, [&] { return !listener.calls.empty(); }));
    EXPECT_EQ(1u, listener.calls.size());
}

TEST_F(WebViewTest, HoverReportsThePagesCursor) {
    loadPanel();
    view->injectMouseMove(20, 70);
    EXPECT_TRUE(waitUntil(*core, [&] { return !listener.cursors.empty() && listener.cursors.back() == L"pointer"; }));
}

TEST_F(WebViewTest, AListenerExceptionLeavesUpdate) {
    struct Throwing : RecordingListener {
        void onCallback(WebUi::WebView*, const std::wstring&, const std::wstring&,
                        const std::vector<std::wstring>&) override {
            throw std::runtime_error("from the host");
        }
    } throwing;
    loadPanel();
    // Swapped in only after loadPanel, which watches the fixture's own listener for the finished
    // load.
    view->setListener(&throwing);
    click(140, 75);
    // Every update of the wait is the test's own: one that waitUntil made would throw past it.
    bool thrown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!thrown && std::chrono::steady_clock::now() < deadline) {
        try {
            core->update();
        } catch (const std::runtime_error& error) {
            // A runtime_error with another text leaves the flag false, and the loop runs on to its
            // deadline.
            thrown = std::string(error.what()) == "from the host";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(thrown);
}

TEST_F(WebViewTest, DestroyInsideANotificationIsSafe) {
    struct Destroying : RecordingListener {
        void onCallback(WebUi::WebView* caller, const std::wstring& o, const std::wstring& c,
                        const std::vector<std::wstring>& a) override {
            // Recorded before the view is destroyed, so the wait below can see that the call
            // arrived.
            RecordingListener::onCallback(caller, o, c, a);
            caller->destroy();
        }
    } destroying;
    loadPanel();
    view->setListener(&destroying);
    click(140, 75);
    ASSERT_TRUE(waitUntil(*core, [&] { return !destroying.calls.empty(); }));
    // Further updates give work still queued for the destroyed view a chance to run.
    for (int i = 0; i < 20; ++i)
        core->update();
    view = core->createWebView(viewWidth, viewHeight, true, true, 90); // for TearDown
}

TEST_F(WebViewTest, ObjectsAddedAfterThePageLoadedAreCallable) {
    loadPanel();
    click(140, 115);
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.called(L"requestDown", L"no late"); }));
    view->createObject(L"Late");
    view->setObjectCallback(L"Late", L"ping");
    click(140, 115);
    ASSERT_TRUE(waitUntil(*core, [&] { return !listener.argsOf(L"ping").empty(); }));
    // Needs no wait of its own: the page's requestDown call must already be recorded when ping is,
    // and ping must be the last call.
    EXPECT_TRUE(listener.called(L"requestDown", L"late"));
    EXPECT_EQ(L"Late", listener.calls.back().object);
}

TEST_F(WebViewTest, AHostScriptRunsInThePage) {
    loadPanel();
    // document.title is evaluated in the page, so its value among the arguments shows that the
    // script ran in the loaded document.
    view->executeJavascript(L"Client.requestUp('from the host', document.title)");
    ASSERT_TRUE(waitUntil(*core, [&] { return !listener.calls.empty(); }));
    EXPECT_EQ(L"Client", listener.calls[0].object);
    EXPECT_EQ(L"requestUp", listener.calls[0].callback);
    EXPECT_EQ((std::vector<std::wstring>{L"from the host", L"Panel fixture"}), listener.calls[0].args);
}

TEST_F(WebViewTest, MisuseIsRefusedWithAClearError) {
    EXPECT_THROW(view->loadFile(L"panel.html", L"side"), std::invalid_argument);
    EXPECT_THROW(view->loadFile(L"../panel.html", L""), std::invalid_argument);
    EXPECT_THROW(view->loadFile(L"/etc/hostname", L""), std::invalid_argument);
    EXPECT_THROW(view->setObjectCallback(L"Nobody", L"requestUp"), std::invalid_argument);
    EXPECT_THROW(view->createObject(L""), std::invalid_argument);
    EXPECT_THROW(view->injectMouseDown(7), std::invalid_argument);
    EXPECT_THROW(core->createWebView(0, 10, true, true, 90), std::invalid_argument);
}

// The test process's own page processes (children named WPEWebProcess).
std::vector<pid_t> ownWebProcesses() {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    // If /proc cannot be opened the loop ends at once and the result is empty, which the caller
    // asserts against.
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        // atoi gives 0 for names that do not start with a number, such as "self", and those
        // entries are skipped.
        const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string pidText, name, state;
        pid_t parent = 0;
        // The line begins like "1234 (WPEWebProcess) S 1200": id, name in parentheses, state,
        // parent. If the process has gone meanwhile, the reads fail and nothing matches.
        stat >> pidText >> name >> state >> parent;
        if (parent == getpid() && name == "(WPEWebProcess)")
            found.push_back(pid);
    }
    if (proc)
        closedir(proc);
    return found;
}

TEST_F(WebViewTest, ADeadPageProcessIsReportedAndClearsTheView) {
    loadPanel();
    const std::vector<pid_t> processes = ownWebProcesses();
    ASSERT_FALSE(processes.empty());
    for (pid_t pid : processes)
        kill(pid, SIGKILL);
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.terminated; }));
    // The loss of the page counts as a change to draw, so a host that renders only dirty views
    // also clears the old picture.
    ASSERT_TRUE(view->isDirty());
    frame.renderFrom(*view);
    EXPECT_EQ(0, frame.at(20, 20).a);
    EXPECT_FALSE(view->isDirty());
    // The host goes on: updates return and input goes nowhere.
    click(140, 75);
    for (int i = 0; i < 50; ++i)
        core->update();
    EXPECT_TRUE(listener.calls.empty());
}

TEST(WebCoreTest, RefusesSettingsItCannotHonour) {
    // Each case has one bad value: the empty first path here, the 0 near the end in the next.
    EXPECT_THROW(WebUi::WebCore(L"", L"", L"", L"", 2, true, 1, ""), std::invalid_argument);
    EXPECT_THROW(WebUi::WebCore(L"/tmp/data", L"", L"", L"", 2, true, 0, ""), std::invalid_argument);
}

TEST(WebCoreTest, WorkingDirectoryHasNoTrailingSeparator) {
    const std::wstring cwd = WebUi::getCurrentWorkingDirectory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_EQ(L'/', cwd.front());
    // The root directory "/" is the one path that ends in its separator.
    if (cwd.size() > 1) {
        EXPECT_NE(L'/', cwd.back());
    }
    char buffer[4096];
    ASSERT_NE(nullptr, getcwd(buffer, sizeof(buffer)));
    EXPECT_EQ(wide(buffer), cwd);
}

} // namespace
