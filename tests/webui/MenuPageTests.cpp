// The viewer's menu page: drawn on a transparent page, its Raise and Lower buttons call the
// viewer, and its script keeps working where the viewer's object is missing.
#include "PageLayout.h"
#include "WebViewHarness.h"

#include <gtest/gtest.h>

using namespace WebUiTest;

namespace {

const int windowWidth = 1024;
const int windowHeight = 768;

class MenuPageTest : public ViewTest {
protected:
    void SetUp() override { openView(wide(TARN_MENU_DIR), windowWidth, windowHeight); }

    // The viewer's order: load, then the object and its callbacks.
    void loadLikeTheViewer(bool withClient) {
        view->loadFile(L"modal_tree.html", L"");
        if (withClient) {
            view->createObject(L"Client");
            view->setObjectCallback(L"Client", L"requestUp");
            view->setObjectCallback(L"Client", L"requestDown");
        }
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
        raise = measureElement(*core, *view, &listener, "#raise");
        lower = measureElement(*core, *view, &listener, "#lower");
        status = measureElement(*core, *view, &listener, "#status");
        panel = measureElement(*core, *view, &listener, ".panel");
        renderSettled(*core, *view, &listener, frame);
    }

    void click(int x, int y) {
        view->injectMouseMove(x, y);
        view->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
        view->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
    }

    // Renders new frames until the status line looks different from `before`.
    bool statusChangesFrom(const std::vector<unsigned char>& before) {
        return frame.renderUntil(*core, *view, [&] { return statusStrip() != before; });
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

    Frame frame{windowWidth, windowHeight};
    ElementBox raise, lower, status, panel;
};

TEST_F(MenuPageTest, PanelIsTranslucentAndTheRestTransparent) {
    loadLikeTheViewer(true);
    // A point of the panel right of its buttons: no text there.
    const Pixel onPanel = frame.at(panel.left + panel.width - 6, panel.top + panel.height / 2);
    EXPECT_GT(onPanel.a, 150);
    EXPECT_LT(onPanel.a, 255) << "the 3D view shows through the panel";
    const int right = panel.left + panel.width;
    const int below = panel.top + panel.height;
    for (const auto& [x, y] : {std::pair{(right + windowWidth) / 2, windowHeight / 2}, std::pair{windowWidth - 1, windowHeight - 1},
                               std::pair{panel.left / 2, panel.top / 2}, std::pair{panel.centreX(), (below + windowHeight) / 2}})
        EXPECT_EQ(0, frame.at(x, y).a) << "at " << x << "," << y;
    EXPECT_EQ(255, frame.at(raise.centreX(), raise.centreY()).a) << "the buttons are opaque";
}

TEST_F(MenuPageTest, RaiseAndLowerCallTheViewer) {
    loadLikeTheViewer(true);
    click(raise.centreX(), raise.centreY());
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 1; }));
    click(lower.centreX(), lower.centreY());
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.calls.size() == 2; }));
    EXPECT_EQ(L"Client", listener.calls[0].object);
    EXPECT_EQ(L"requestUp", listener.calls[0].callback);
    EXPECT_EQ(L"Client", listener.calls[1].object);
    EXPECT_EQ(L"requestDown", listener.calls[1].callback);
}

TEST_F(MenuPageTest, ButtonsShowHover) {
    loadLikeTheViewer(true);
    // Near the button's left edge, clear of its icon and label.
    const int x = raise.left + 4;
    const int y = raise.centreY();
    const Pixel idle = frame.at(x, y);
    view->injectMouseMove(raise.centreX(), y);
    ASSERT_TRUE(frame.renderUntil(*core, *view, x, y, [&](const Pixel& p) { return p.b != idle.b; }));
}

TEST_F(MenuPageTest, WorksWithoutTheViewersObject) {
    loadLikeTheViewer(false);
    const std::vector<unsigned char> before = statusStrip();
    click(raise.centreX(), raise.centreY());
    // The script runs to its end: the status line changes to say the viewer is missing.
    EXPECT_TRUE(statusChangesFrom(before));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(MenuPageTest, TheViewerSetsTheStatusLine) {
    loadLikeTheViewer(true);
    for (const wchar_t* word : {L"raised", L"stopped", L"lowering"}) {
        const std::vector<unsigned char> before = statusStrip();
        view->executeJavascript(std::wstring(L"setStatus('") + word + L"')");
        EXPECT_TRUE(statusChangesFrom(before)) << "setStatus did not change the status line";
    }
}

} // namespace
