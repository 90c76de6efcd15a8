// Where a page puts its elements and what its script holds, asked of the page itself, so that tests
// click and look at the right places whatever fonts and sizes the machine gives it.
#pragma once

#include "WebUi.h"

#include <map>
#include <string>
#include <vector>

namespace WebUiTest {

class Frame;

// An element's border box in view pixels (the views draw one pixel per CSS pixel).
struct ElementBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int centreX() const { return left + width / 2; }
    int centreY() const { return top + height / 2; }
};

// The string value of a JavaScript expression in the page the view shows now, evaluated after every
// script sent to the view before. While the page answers, the view's listener is borrowed (calls
// of the page's other objects are passed on to `listener`, so none is lost) and set back to
// `listener` after. Throws std::runtime_error when the expression throws or the page does not
// answer.
std::wstring evaluateInPage(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                            const std::string& expression);

// The box of the first element matching the CSS selector in the page the view shows now. The
// view's listener is borrowed as by evaluateInPage. An element that is not rendered (hidden, or
// inside a folded or hidden parent) has an empty box. Throws std::runtime_error when no element
// matches or the page does not answer.
ElementBox measureElement(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                          const std::string& selector);

// Renders every frame the view draws until the page says it has settled: its fonts and images
// loaded, every transition and animation that ends has ended (one that never ends, a progress bar
// without a known fraction, is taken as it is), and a frame drawn after that has been rendered.
// The view's listener is borrowed as by evaluateInPage. Throws std::runtime_error when the page
// does not say so in time.
void renderSettled(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener, Frame& frame);

// Loads the page from the folder into a view of the given size, the way the viewer loads its menu,
// runs the script (what the viewer tells the page, for one) and measures each selector in it.
std::map<std::string, ElementBox> measurePage(const std::string& folder, const std::string& page, int width,
                                              int height, const std::vector<std::string>& selectors,
                                              const std::string& script = "");

} // namespace WebUiTest
