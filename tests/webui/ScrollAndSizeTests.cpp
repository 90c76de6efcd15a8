// What the viewer needs to hand the pointer to its menu: the wheel scrolls what lies under the
// pointer, a scrollbar follows a drag of the left button, the page is laid out again for a new
// size, and the last frame tells where the page covers the view.
#include "PageLayout.h"
#include "WebViewHarness.h"

#include <gtest/gtest.h>

using namespace WebUiTest;

namespace {

const int viewWidth = 200;
const int viewHeight = 150;
// scroll.html: #list at (10, 10), 100 x 100 with a 10 px scrollbar on its right, 400 px of rows.
const int listX = 50;
const int listY = 50;
const int thumbX = 105;
const int thumbTop = 15;

class ScrollAndSizeTest : public ViewTest {
protected:
    void SetUp() override { openView(wide(TARN_WEBUI_TEST_DATA), viewWidth, viewHeight); }

    void load(const std::wstring& page) {
        view->loadFile(page, L"");
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
        ASSERT_TRUE(frame.renderNext(*core, *view));
    }

    std::string evaluate(const std::string& expression) {
        const std::wstring value = evaluateInPage(*core, *view, &listener, expression);
        return std::string(value.begin(), value.end());
    }

    int listScrollTop() { return std::stoi(evaluate("document.getElementById('list').scrollTop")); }

    // Asks again after every frame while the page catches up with the input (scrolling runs in
    // steps, each drawn).
    bool waitForScrollTop(const std::function<bool(int)>& wanted) {
        return frame.renderUntil(*core, *view, [&] { return wanted(listScrollTop()); });
    }

    Frame frame{viewWidth, viewHeight};
};

TEST_F(ScrollAndSizeTest, TheWheelScrollsTheBoxUnderThePointerBothWays) {
    load(L"scroll.html");
    view->injectMouseMove(listX, listY);
    view->injectMouseWheel(-120);
    ASSERT_TRUE(waitForScrollTop([](int top) { return top > 0; })) << "a notch down did not scroll the list";
    view->injectMouseWheel(120);
    EXPECT_TRUE(waitForScrollTop([](int top) { return top == 0; })) << "a notch up did not scroll it back";
}

TEST_F(ScrollAndSizeTest, TheScrollbarFollowsADragOfTheLeftButton) {
    load(L"scroll.html");
    view->injectMouseMove(thumbX, thumbTop);
    view->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
    for (int y = thumbTop + 5; y <= thumbTop + 40; y += 5)
        view->injectMouseMove(thumbX, y);
    view->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
    // 40 px of a 100 px track over 400 px of rows: 160 px.
    EXPECT_TRUE(waitForScrollTop([](int top) { return top > 100; })) << "the thumb did not follow the drag";
}

TEST_F(ScrollAndSizeTest, AResizedViewLaysThePageOutAgainAndRendersItsSize) {
    load(L"scroll.html");
    const int wider = 320;
    view->resize(wider, viewHeight);
    EXPECT_EQ(wider, view->width());
    EXPECT_EQ(viewHeight, view->height());
    ASSERT_TRUE(waitUntil(*core, [&] { return evaluate("window.innerWidth") == std::to_string(wider); }))
        << "the page still has the old width";
    EXPECT_EQ(wider - 40, measureElement(*core, *view, &listener, "#right").left);
    Frame larger(wider, viewHeight);
    // The card on the right edge, past the old view's width, is drawn.
    EXPECT_TRUE(larger.renderUntil(*core, *view, wider - 25, 25, [](const Pixel& p) { return p.b == 255; }));
    EXPECT_TRUE(view->isOpaqueAt(wider - 25, 25));
    EXPECT_THROW(view->resize(0, viewHeight), std::invalid_argument);
}

TEST_F(ScrollAndSizeTest, TheLastFrameTellsWhereThePageCoversTheView) {
    EXPECT_FALSE(view->isOpaqueAt(listX, listY)) << "nothing is rendered yet";
    load(L"scroll.html");
    ASSERT_TRUE(frame.renderUntil(*core, *view, listX, listY, [](const Pixel& p) { return p.a == 255; }));
    EXPECT_TRUE(view->isOpaqueAt(listX, listY));
    EXPECT_TRUE(view->isOpaqueAt(viewWidth - 25, 25));
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{150, 100}, std::pair{-1, 20}, std::pair{viewWidth, 20},
                               std::pair{20, viewHeight}})
        EXPECT_FALSE(view->isOpaqueAt(x, y)) << "at " << x << "," << y;
}

} // namespace
