#include "PageLayout.h"

#include "WebViewHarness.h"

#include <stdexcept>

namespace WebUiTest {
namespace {

const std::wstring probeObject = L"LayoutProbe";
const std::wstring probeCallback = L"box";

std::string scriptString(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Waits for the page's fonts, so the box is the one the page keeps.
std::string measuringScript(const std::string& selector) {
    const std::string quoted = scriptString(selector);
    return "document.fonts.ready.then(() => {"
           "  const e = document.querySelector(" + quoted + ");"
           "  const r = e ? e.getBoundingClientRect() : null;"
           "  LayoutProbe.box(r ? 'found' : 'missing', r ? Math.round(r.left) : 0, r ? Math.round(r.top) : 0,"
           "                  r ? Math.round(r.width) : 0, r ? Math.round(r.height) : 0);"
           "});";
}

} // namespace

ElementBox measureElement(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                          const std::string& selector) {
    RecordingListener probe;
    view.setListener(&probe);
    view.createObject(probeObject);
    view.setObjectCallback(probeObject, probeCallback);
    view.executeJavascript(wide(measuringScript(selector)));
    const bool answered = waitUntil(core, [&] { return !probe.argsOf(probeCallback).empty(); });
    view.setListener(listener);
    if (!answered)
        throw std::runtime_error("the page did not say where '" + selector + "' is");
    const std::vector<std::wstring> args = probe.argsOf(probeCallback).front();
    if (args.size() != 5 || args[0] != L"found")
        throw std::runtime_error("the page has no element '" + selector + "'");
    return {std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4])};
}

std::map<std::string, ElementBox> measurePage(const std::string& folder, const std::string& page, int width,
                                              int height, const std::vector<std::string>& selectors) {
    std::unique_ptr<WebUi::WebCore> core = makeCore();
    core->setBaseDirectory(wide(folder));
    WebUi::WebView* view = core->createWebView(width, height, true, true, 90);
    RecordingListener loads;
    view->setListener(&loads);
    view->loadFile(wide(page), L"");
    if (!waitUntil(*core, [&] { return loads.finishedLoads > 0; })) {
        view->destroy();
        throw std::runtime_error("the page " + page + " did not load from " + folder);
    }
    std::map<std::string, ElementBox> boxes;
    try {
        for (const std::string& selector : selectors)
            boxes[selector] = measureElement(*core, *view, &loads, selector);
    } catch (...) {
        view->destroy();
        throw;
    }
    view->destroy();
    return boxes;
}

} // namespace WebUiTest
