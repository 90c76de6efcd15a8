#include "PageLayout.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace WebUiTest {
namespace {

const wchar_t* const probeObject = L"LayoutProbe";
const wchar_t* const probeCallback = L"rect";

// A JavaScript string literal of text, which holds no line breaks.
std::wstring quoted(const std::string& text) {
    std::wstring out = L"'";
    for (char c : text) {
        if (c == '\'' || c == '\\')
            out += L'\\';
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return out + L"'";
}

// The page answers selector, then left, top, right and bottom, or "none" alone.
std::wstring probeScript(const std::string& selector) {
    return L"(function () {\n"
           L"  const element = document.querySelector(" + quoted(selector) + L");\n"
           L"  if (!element) { LayoutProbe.rect(" + quoted(selector) + L", 'none'); return; }\n"
           L"  const r = element.getBoundingClientRect();\n"
           L"  LayoutProbe.rect(" + quoted(selector) + L", r.left, r.top, r.right, r.bottom);\n"
           L"})();";
}

WebUi::Rect wholePixels(const std::vector<std::wstring>& answer) {
    const int left = static_cast<int>(std::floor(std::stod(answer[1])));
    const int top = static_cast<int>(std::floor(std::stod(answer[2])));
    const int right = static_cast<int>(std::ceil(std::stod(answer[3])));
    const int bottom = static_cast<int>(std::ceil(std::stod(answer[4])));
    return {left, top, right - left, bottom - top};
}

} // namespace

PageLayout::PageLayout(WebUi::WebCore& core, WebUi::WebView& view, RecordingListener& listener)
    : core(core), view(view), listener(listener) {
    view.createObject(probeObject);
    view.setObjectCallback(probeObject, probeCallback);
}

WebUi::Rect PageLayout::rectOf(const std::string& selector) {
    const size_t asked = listener.calls.size();
    const std::wstring key = wide(selector);
    const auto answer = [&]() -> const Call* {
        for (size_t i = asked; i < listener.calls.size(); ++i) {
            const Call& call = listener.calls[i];
            if (call.object == probeObject && call.callback == probeCallback && !call.args.empty() &&
                call.args[0] == key)
                return &call;
        }
        return nullptr;
    };
    view.executeJavascript(probeScript(selector));
    if (!waitUntil(core, [&] { return answer() != nullptr; }))
        throw std::runtime_error("the page did not answer where " + selector + " is");
    const Call& found = *answer();
    if (found.args.size() != 5)
        throw std::runtime_error("the page has no element " + selector);
    return wholePixels(found.args);
}

std::map<std::string, WebUi::Rect> PageLayout::measure(const std::string& folder, const std::string& page, int width,
                                                       int height, const std::vector<std::string>& ids) {
    RecordingListener listener;
    auto core = makeCore();
    core->setBaseDirectory(wide(folder));
    // Released before the core, also when a measurement throws.
    const std::unique_ptr<WebUi::WebView, void (*)(WebUi::WebView*)> view(
        core->createWebView(width, height, true, true, 90), [](WebUi::WebView* v) { v->destroy(); });
    view->setListener(&listener);
    view->loadFile(wide(page), L"");
    if (!waitUntil(*core, [&] { return listener.finishedLoads > 0; }))
        throw std::runtime_error("the page " + folder + "/" + page + " did not load");
    PageLayout layout(*core, *view, listener);
    std::map<std::string, WebUi::Rect> rects;
    for (const std::string& id : ids)
        rects[id] = layout.rectOf("#" + id);
    return rects;
}

} // namespace WebUiTest
