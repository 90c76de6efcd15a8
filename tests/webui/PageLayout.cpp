/*
 * Asks a loaded page about itself by running script in it and waiting for the script to call back.
 * The common path is askPage: it puts a ProbeListener in place of the view's listener, registers
 * PageProbe, sends the script, waits for an answer and puts the listener back. The public
 * functions each build or choose a script, pass it down that path and read the strings that
 * return. Failures come out as std::runtime_error with the selector, expression or page in the
 * text.
 */
#include "PageLayout.h"

#include "WebViewHarness.h"

#include <stdexcept>

namespace WebUiTest {
namespace {

const std::wstring probeObject = L"PageProbe";
const std::wstring probeCallback = L"answer";

// Makes a single-quoted JavaScript literal by putting a backslash before quotes and backslashes:
// it's becomes 'it\'s'. Line breaks are copied as they are, so the text has to stay on one line to
// be a valid literal.
std::string scriptString(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// Page text for an error message; characters beyond ASCII become '?'.
std::string toNarrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Keeps the probe's answers and hands every other call on, so that a call the page makes while
// it is asked still reaches the test.
class ProbeListener : public WebUi::WebViewListener {
public:
    // The host may be null; calls that are not answers are then dropped.
    explicit ProbeListener(WebUi::WebViewListener* host) : host(host) {}
    void onCallback(WebUi::WebView* caller, const std::wstring& objectName, const std::wstring& callbackName,
                    const std::vector<std::wstring>& args) override {
        if (objectName == probeObject && callbackName == probeCallback)
            answers.push_back(args);
        else if (host)
            host->onCallback(caller, objectName, callbackName, args);
    }

    std::vector<std::vector<std::wstring>> answers;

private:
    // Not owned; it has to outlive the probe, which lasts for one question.
    WebUi::WebViewListener* host;
};

// Runs script, which answers through PageProbe.answer(...), and returns the first answer; each
// frame the view draws meanwhile is rendered into `frame` when one is given.
std::vector<std::wstring> askPage(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                                  const std::string& script, const std::string& what, Frame* frame = nullptr) {
    ProbeListener probe(listener);
    view.setListener(&probe);
    // The object and its callback have to exist before the script runs, since the script calls
    // PageProbe.answer by name. Each question registers them again under the same names.
    view.createObject(probeObject);
    view.setObjectCallback(probeObject, probeCallback);
    view.executeJavascript(wide(script));
    const bool answered = waitUntil(core, [&] {
        // Drawing is part of the wait condition because a script may itself be waiting for frames:
        // the settling script's requestAnimationFrame calls come back only while frames are
        // rendered.
        if (frame && view.isDirty())
            frame->renderFrom(view);
        return !probe.answers.empty();
    });
    // Comes before the throw, so that on a timeout too the view no longer points at the probe,
    // which dies with this function.
    view.setListener(listener);
    if (!answered)
        throw std::runtime_error("the page did not answer " + what);
    return probe.answers.front();
}

// Waits for the page's fonts, so the box is the one the page keeps.
std::string measuringScript(const std::string& selector) {
    const std::string quoted = scriptString(selector);
    // A missing element is answered with four zeros, so both answers have five arguments and the
    // caller can tell them apart by the first.
    return "document.fonts.ready.then(() => {"
           "  const e = document.querySelector(" + quoted + ");"
           "  const r = e ? e.getBoundingClientRect() : null;"
           "  PageProbe.answer(r ? 'found' : 'missing', r ? Math.round(r.left) : 0, r ? Math.round(r.top) : 0,"
           "                   r ? Math.round(r.width) : 0, r ? Math.round(r.height) : 0);"
           "});";
}

// The page's own account of when it has drawn what it will keep drawing. Animation frames come
// only as the view's frames are rendered, so the second one runs after the frame of the first
// has reached the view.
const char* settlingScript =
    "(async () => {"
    "  await document.fonts.ready;"
    "  await Promise.all(Array.from(document.images, i => i.decode().catch(() => {})));"
    "  const ending = () => document.getAnimations().filter(a => a.playState === 'running' &&"
    "      a.effect && a.effect.getComputedTiming().endTime !== Infinity);"
    "  for (let left = ending(); left.length > 0; left = ending())"
    "    await Promise.all(left.map(a => a.finished.catch(() => {})));"
    "  await new Promise(drawn => requestAnimationFrame(() => requestAnimationFrame(drawn)));"
    "  PageProbe.answer('settled');"
    "})();";

std::string evaluatingScript(const std::string& expression) {
    // The expression goes through eval as a string, so a syntax error in it is caught like any
    // other exception and answered as 'threw'. String() turns the value into text: true arrives as
    // "true", a missing property as "undefined".
    return "(() => {"
           "  let value;"
           "  try { value = String(eval(" + scriptString(expression) + ")); }"
           "  catch (error) { PageProbe.answer('threw', String(error)); return; }"
           "  PageProbe.answer('value', value);"
           "})();";
}

} // namespace

std::wstring evaluateInPage(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                            const std::string& expression) {
    const std::vector<std::wstring> answer =
        askPage(core, view, listener, evaluatingScript(expression), "'" + expression + "'");
    // The size is tested before the elements are read; the message repeats the page's error text
    // when the answer has one.
    if (answer.size() != 2 || answer[0] != L"value")
        throw std::runtime_error("the page could not evaluate '" + expression + "'" +
                                 (answer.size() == 2 ? ": " + toNarrow(answer[1]) : std::string()));
    return answer[1];
}

ElementBox measureElement(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener,
                          const std::string& selector) {
    const std::vector<std::wstring> args =
        askPage(core, view, listener, measuringScript(selector), "where '" + selector + "' is");
    if (args.size() != 5 || args[0] != L"found")
        throw std::runtime_error("the page has no element '" + selector + "'");
    // std::stoi can read these because the script rounds each coordinate to a whole number.
    return {std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4])};
}

void renderSettled(WebUi::WebCore& core, WebUi::WebView& view, WebUi::WebViewListener* listener, Frame& frame) {
    askPage(core, view, listener, settlingScript, "when it has settled", &frame);
    // The answer can arrive after the last frame was taken in the wait, so a frame still pending
    // is rendered here.
    if (view.isDirty())
        frame.renderFrom(view);
}

std::map<std::string, ElementBox> measurePage(const std::string& folder, const std::string& page, int width,
                                              int height, const std::vector<std::string>& selectors,
                                              const std::string& script) {
    std::unique_ptr<WebUi::WebCore> core = makeCore();
    core->setBaseDirectory(wide(folder));
    WebUi::WebView* view = core->createWebView(width, height, true, true, 90);
    // Counts the load first and then serves as the listener that measureElement hands back to the
    // view after each question.
    RecordingListener loads;
    view->setListener(&loads);
    view->loadFile(wide(page), L"");
    if (!waitUntil(*core, [&] { return loads.finishedLoads > 0; })) {
        view->destroy();
        throw std::runtime_error("the page " + page + " did not load from " + folder);
    }
    // Sent ahead of the measuring scripts, so the boxes show the page as this script leaves it.
    if (!script.empty())
        view->executeJavascript(wide(script));
    std::map<std::string, ElementBox> boxes;
    try {
        for (const std::string& selector : selectors)
            boxes[selector] = measureElement(*core, *view, &loads, selector);
    } catch (...) {
        // The view is destroyed on each way out, by return or by exception, while its core is
        // still alive.
        view->destroy();
        throw;
    }
    view->destroy();
    return boxes;
}

} // namespace WebUiTest
