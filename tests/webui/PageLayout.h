// Where a page puts its elements, asked from the page itself, so that tests click and look where
// the page really draws whatever the fonts or the style sheet. Rectangles are in CSS pixels, which
// are view pixels (views have no zoom).
#pragma once

#include "WebViewHarness.h"

#include <map>
#include <string>
#include <vector>

namespace WebUiTest {

class PageLayout {
public:
    // Asks through view, a loaded page whose notifications listener records; adds the script
    // object LayoutProbe with its callback rect to the view.
    PageLayout(WebUi::WebCore& core, WebUi::WebView& view, RecordingListener& listener);

    // The bounding rectangle of the first element that matches selector, widened to whole pixels.
    // Throws std::runtime_error when nothing matches or the page does not answer.
    WebUi::Rect rectOf(const std::string& selector);

    // Loads folder/page in a view of width x height of its own and measures the elements with
    // the given ids (without "#").
    static std::map<std::string, WebUi::Rect> measure(const std::string& folder, const std::string& page, int width,
                                                      int height, const std::vector<std::string>& ids);

private:
    WebUi::WebCore& core;
    WebUi::WebView& view;
    RecordingListener& listener;
};

inline int centreX(const WebUi::Rect& r) { return r.left + r.width / 2; }
inline int centreY(const WebUi::Rect& r) { return r.top + r.height / 2; }

} // namespace WebUiTest
