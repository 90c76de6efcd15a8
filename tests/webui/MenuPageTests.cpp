// The viewer's menu page: drawn on a transparent page, its Raise and Lower buttons call the
// viewer, and its script keeps working where the viewer's object is missing.
#include "PageLayout.h"

#include <gtest/gtest.h>

using namespace WebUiTest;

namespace {

const int windowWidth = 1024;
const int windowHeight = 768;

class MenuPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        core = makeCore();
        core->setBaseDirectory(wide(TARN_MENU_DIR));
        view = core->createWebView(windowWidth, windowHeight, true, true, 90);
        view->setListener(&listener);
    }
    void TearDown() override {
        view->destroy();
        core.reset();
    }

    // The viewer's order: load, then the object and its callbacks.
    void loadLikeTheViewer(bool withClient) {
        view->loadFile(L"modal_tree.html", L"");
        if (withClient) {
            view->createObject(L"Client");
            view->setObjectCallback(L"Client", L"requestUp");
            view->setObjectCallback(L"Client", L"requestDown");
        }
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
        PageLayout layout(*core, *view, listener);
        panel = layout.rectOf(".panel[aria-label]");
        raise = layout.rectOf("#raise");
        lower = layout.rectOf("#lower");
        status = layout.rectOf("#status");
        ASSERT_TRUE(frame.renderUntil(*core, *view, centreX(raise), centreY(raise), [](const Pixel& p) { return p.a > 0; }));
        settle();
        // The probe's own calls are not the page's.
        listener.calls.clear();
    }

    // Renders whatever the page still draws after its load, until it has been quiet a while.
    void settle() {
        auto quietSince = std::chrono::steady_clock::now();
        waitUntil(*core, [&] {
            if (view->isDirty()) {
                frame.renderFrom(*view);
                quietSince = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(300);
        });
    }

    void click(int x, int y) {
        view->injectMouseMove(x, y);
        view->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
        view->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
    }

    std::vector<unsigned char> statusStrip() const {
        std::vector<unsigned char> strip;
        for (int y = status.top; y < status.top + status.height; ++y)
            for (int x = status.left; x < status.left + status.width; ++x) {
                const Pixel p = frame.at(x, y);
                strip.insert(strip.end(), {static_cast<unsigned char>(p.b), static_cast<unsigned char>(p.g),
                                           static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.a)});
            }
        return strip;
    }

    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
    Frame frame{windowWidth, windowHeight};
    WebUi::Rect panel, raise, lower, status;
};

TEST_F(MenuPageTest, PanelIsTranslucentAndTheRestTransparent) {
    loadLikeTheViewer(true);
    // In the panel's bottom padding, away from its rounded corner: the panel's own background.
    const Pixel background = frame.at(panel.left + 8, panel.top + panel.height - 8);
    EXPECT_GT(background.a, 150);
    EXPECT_LT(background.a, 255) << "the 3D view shows through the panel";
    // Clear of the panel's shadow, too.
    const int clear = 60, right = panel.left + panel.width + clear, bottom = panel.top + panel.height + clear;
    ASSERT_LT(right, windowWidth);
    ASSERT_LT(bottom, windowHeight);
    for (const auto& [x, y] : {std::pair{right, centreY(panel)}, std::pair{centreX(panel), bottom},
                               std::pair{windowWidth - 1, windowHeight - 1}, std::pair{panel.left / 2, panel.top / 2}})
        EXPECT_EQ(0, frame.at(x, y).a) << "at " << x << "," << y;
    EXPECT_EQ(255, frame.at(centreX(raise), centreY(raise)).a) << "the buttons are opaque";
}

TEST_F(MenuPageTest, RaiseAndLowerCallTheViewer) {
    loadLikeTheViewer(true);
    click(centreX(raise), centreY(raise));
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 1; }));
    click(centreX(lower), centreY(lower));
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 2; }));
    EXPECT_EQ(L"Client", listener.calls[0].object);
    EXPECT_EQ(L"requestUp", listener.calls[0].callback);
    EXPECT_EQ(L"Client", listener.calls[1].object);
    EXPECT_EQ(L"requestDown", listener.calls[1].callback);
}

TEST_F(MenuPageTest, ButtonsShowHover) {
    loadLikeTheViewer(true);
    // Inside the button, left of its icon and label: the button's own colour.
    const int x = raise.left + 4, y = centreY(raise);
    const Pixel idle = frame.at(x, y);
    view->injectMouseMove(centreX(raise), y);
    ASSERT_TRUE(frame.renderUntil(*core, *view, x, y, [&](const Pixel& p) { return p.b != idle.b; }));
}

TEST_F(MenuPageTest, WorksWithoutTheViewersObject) {
    loadLikeTheViewer(false);
    const std::vector<unsigned char> before = statusStrip();
    click(centreX(raise), centreY(raise));
    // The script runs to its end: the status line changes to say the viewer is missing.
    EXPECT_TRUE(waitUntil(*core, [&] {
        if (view->isDirty())
            frame.renderFrom(*view);
        return statusStrip() != before;
    }));
    EXPECT_TRUE(listener.calls.empty());
}

} // namespace

namespace {

TEST(PageLayoutTest, MeasuresAPageInAViewOfItsOwn) {
    const auto rects = PageLayout::measure(TARN_MENU_DIR, "modal_tree.html", windowWidth, windowHeight,
                                           {"raise", "lower", "status"});
    ASSERT_EQ(3u, rects.size());
    const WebUi::Rect raise = rects.at("raise"), lower = rects.at("lower"), status = rects.at("status");
    EXPECT_GT(raise.width * raise.height, 0);
    EXPECT_EQ(raise.top, lower.top) << "the buttons share a row";
    EXPECT_LE(raise.left + raise.width, lower.left);
    EXPECT_GE(status.top, raise.top + raise.height) << "the status line is below the buttons";
    EXPECT_THROW(PageLayout::measure(TARN_MENU_DIR, "modal_tree.html", windowWidth, windowHeight, {"nothing"}),
                 std::runtime_error);
}

} // namespace
