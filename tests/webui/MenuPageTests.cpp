// The viewer's menu page: drawn on a transparent page, its Raise and Lower buttons call the
// viewer, and its script keeps working where the viewer's object is missing.
#include "WebViewHarness.h"

#include <gtest/gtest.h>

using namespace WebUiTest;

namespace {

const int windowWidth = 1024;
const int windowHeight = 768;
// Centres of the buttons and the status line in the page's fixed layout (panel at 20, 20).
const int raiseX = 97, lowerX = 233, buttonY = 124;
const int statusTop = 154, statusBottom = 172, panelLeft = 22, panelRight = 308;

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
        ASSERT_TRUE(frame.renderUntil(*core, *view, 160, 300, [](const Pixel& p) { return p.a > 0; }));
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
        settle();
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
        for (int y = statusTop; y < statusBottom; ++y)
            for (int x = panelLeft; x < panelRight; ++x) {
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
};

TEST_F(MenuPageTest, PanelIsTranslucentAndTheRestTransparent) {
    loadLikeTheViewer(true);
    const Pixel panel = frame.at(250, 400);
    EXPECT_GT(panel.a, 150);
    EXPECT_LT(panel.a, 255) << "the 3D view shows through the panel";
    for (const auto& [x, y] : {std::pair{600, 400}, std::pair{1023, 767}, std::pair{5, 5}, std::pair{160, 600}})
        EXPECT_EQ(0, frame.at(x, y).a) << "at " << x << "," << y;
    EXPECT_EQ(255, frame.at(raiseX, buttonY).a) << "the buttons are opaque";
}

TEST_F(MenuPageTest, RaiseAndLowerCallTheViewer) {
    loadLikeTheViewer(true);
    click(raiseX, buttonY);
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 1; }));
    click(lowerX, buttonY);
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 2; }));
    EXPECT_EQ(L"Client", listener.calls[0].object);
    EXPECT_EQ(L"requestUp", listener.calls[0].callback);
    EXPECT_EQ(L"Client", listener.calls[1].object);
    EXPECT_EQ(L"requestDown", listener.calls[1].callback);
}

TEST_F(MenuPageTest, ButtonsShowHover) {
    loadLikeTheViewer(true);
    const Pixel idle = frame.at(raiseX - 40, buttonY);
    view->injectMouseMove(raiseX, buttonY);
    ASSERT_TRUE(frame.renderUntil(*core, *view, raiseX - 40, buttonY, [&](const Pixel& p) { return p.b != idle.b; }));
}

TEST_F(MenuPageTest, WorksWithoutTheViewersObject) {
    loadLikeTheViewer(false);
    const std::vector<unsigned char> before = statusStrip();
    click(raiseX, buttonY);
    // The script runs to its end: the status line changes to say the viewer is missing.
    EXPECT_TRUE(waitUntil(*core, [&] {
        if (view->isDirty())
            frame.renderFrom(*view);
        return statusStrip() != before;
    }));
    EXPECT_TRUE(listener.calls.empty());
}

} // namespace
