// Off-screen web view: an HTML page rendered into memory, driven by injected mouse input, with
// script objects whose calls reach the host. Everything happens on the thread that calls
// WebCore::update; no notification arrives outside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace WebUi {

class WebView;

// The process's working directory, without a trailing separator.
std::wstring getCurrentWorkingDirectory();

// The area that WebView::render wrote, in view pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What a view tells its host. Every notification has an empty default, so a host overrides only
// what it needs. All of them are delivered inside WebCore::update.
class WebViewListener {
public:
    virtual ~WebViewListener() = default;

    // A navigation to url was allowed and starts (refused ones are never reported here).
    virtual void onBeginNavigation(WebView* /*caller*/, const std::wstring& /*url*/,
                                   const std::wstring& /*frameName*/) {}
    // The first data of url arrived and the page starts to build.
    virtual void onBeginLoading(WebView* /*caller*/, const std::wstring& /*url*/,
                                const std::wstring& /*frameName*/, int /*statusCode*/,
                                const std::wstring& /*mimeType*/) {}
    // The page and its resources finished loading (also after a failed load).
    virtual void onFinishLoading(WebView* /*caller*/) {}
    // The page's script called objectName.callbackName(args...); arguments come as strings.
    virtual void onCallback(WebView* /*caller*/, const std::wstring& /*objectName*/,
                            const std::wstring& /*callbackName*/,
                            const std::vector<std::wstring>& /*args*/) {}
    virtual void onReceiveTitle(WebView* /*caller*/, const std::wstring& /*title*/,
                                const std::wstring& /*frameName*/) {}
    // The text of the element under the pointer's title, empty when it leaves it.
    virtual void onChangeTooltip(WebView* /*caller*/, const std::wstring& /*tooltip*/) {}
    // The CSS cursor the page asks for under the pointer (e.g. L"pointer", L"auto").
    virtual void onChangeCursor(WebView* /*caller*/, const std::wstring& /*cursor*/) {}
    // Whether an editable element has the keyboard focus.
    virtual void onChangeKeyboardFocus(WebView* /*caller*/, bool /*isFocused*/) {}
    // The link target under the pointer, empty when it leaves the link.
    virtual void onChangeTargetURL(WebView* /*caller*/, const std::wstring& /*url*/) {}
    // The page's process died; the view stays usable as an empty, transparent view.
    virtual void onWebProcessTerminated(WebView* /*caller*/) {}
};

// What a core tells its host about the layer itself.
class WebCoreListener {
public:
    virtual ~WebCoreListener() = default;

    // One of the layer's notes, the same line the log file gets (e.g. L"refused: navigation to
    // http://example.com/", L"error: page did not load: ..."): level 1 for an error, 2 for a
    // refused load; only notes up to the core's log level come. Delivered inside WebCore::update.
    virtual void onLogMessage(int /*level*/, const std::wstring& /*message*/) {}
};

class WebCore;

class WebView {
public:
    // Left, middle, right.
    enum MouseButton { LEFT_MOUSE_BTN = 0, MIDDLE_MOUSE_BTN = 1, RIGHT_MOUSE_BTN = 2 };

    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Loads a page from the core's base directory (a relative name resolves against it); the
    // load starts at the next WebCore::update. A file outside that directory or a non-empty
    // frame name (views have one frame) throws std::invalid_argument. The page, and everything it
    // loads or navigates to, is confined to the base directory: anything else is refused. Inside
    // is decided on the real path of each file when it is asked for, so an escaped separator or a
    // symbolic link that leads out is refused too. Pages are served as tarn-webui://base/<path>.
    void loadFile(const std::wstring& file, const std::wstring& frameName);

    // Makes window.<name> exist in the current page and in every page loaded later.
    void createObject(const std::wstring& objectName);
    // Adds window.<objectName>.<callbackName>(...) that reports to the listener's onCallback.
    void setObjectCallback(const std::wstring& objectName, const std::wstring& callbackName);

    // Runs script in the page shown now, in the page's process; its result is dropped. A script
    // that throws or does not parse leaves an error note in the core's log.
    void executeJavascript(const std::wstring& script);

    // The listener is not owned; nullptr silences the view.
    void setListener(WebViewListener* listener);

    // True while a new frame waits to be rendered.
    bool isDirty() const;
    // Copies the waiting frame into dest (4 bytes per pixel: B, G, R, A, premultiplied alpha,
    // rowSpan bytes from one row to the next) and makes the view clean. Without a waiting frame
    // dest is left as it is. renderedRect, when given, receives the area written. Another pixel
    // size, or rows shorter than the view's, throw std::invalid_argument. After the page's
    // process died, the one frame left to render is fully transparent.
    void render(unsigned char* dest, int rowSpan, int bytesPerPixel, Rect* renderedRect = nullptr);

    void injectMouseMove(int x, int y);
    void injectMouseDown(int button);
    void injectMouseUp(int button);
    // Turns the wheel where the pointer is (the last injectMouseMove): what scrolls there
    // scrolls, as under a real mouse. In wheel units, 120 to a notch; positive vertical scrolls
    // up (towards the top of the page), positive horizontal to the left.
    void injectMouseWheel(int vertical, int horizontal = 0);

    // Lays the page out again for the new size; its frames come in that size from then on, and
    // render writes width x height pixels. A size that is not positive throws
    // std::invalid_argument.
    void resize(int width, int height);
    int width() const;
    int height() const;

    // Whether the page covers (x, y) in the frame rendered last: true where that frame is at least
    // half opaque. False outside the view and before the first frame. A transparent page is
    // opaque only where it draws something, so this tells its own controls from the scene
    // behind them.
    bool isOpaqueAt(int x, int y) const;

    // Releases the view; the pointer is invalid afterwards. Safe inside a notification.
    void destroy();

private:
    friend class WebCore;
    friend struct std::default_delete<WebView>;
    struct Impl;
    explicit WebView(std::unique_ptr<Impl> impl);
    ~WebView();

    std::unique_ptr<Impl> impl;
};

class WebCore {
public:
    // dataPath, cachePath, cookiePath must be empty: page data is kept in memory only, nothing
    // is written to disk (a non-empty one throws std::invalid_argument). logPath: a file that
    // receives the layer's notes (refused loads, pages that did not load, script errors, a dead
    // page process) up to logLevel (0 none, 1 errors, 2 also refusals); empty writes none, and
    // setLogListener receives them either way. enableScripts turns the page's JavaScript
    // on. pixelFormat 0 is B, G, R, A, the one format supported (others throw
    // std::invalid_argument). userAgent empty keeps the engine's own.
    WebCore(const std::wstring& dataPath, const std::wstring& cachePath,
            const std::wstring& cookiePath, const std::wstring& logPath, int logLevel,
            bool enableScripts, int pixelFormat, const std::string& userAgent);
    ~WebCore();

    WebCore(const WebCore&) = delete;
    WebCore& operator=(const WebCore&) = delete;

    // The one folder pages load from; "\" counts as a separator.
    void setBaseDirectory(const std::wstring& directory);

    // Also hands every note of the log to listener (not owned; nullptr stops it), with or without
    // a log file. An exception thrown by it leaves update() like one of a view's listener.
    void setLogListener(WebCoreListener* listener);

    // The core owns the view until WebView::destroy or the core's destructor. With
    // enableAsyncRendering the page draws at most maxAsyncRenderPerSec frames a second (0: no
    // cap); without it, as often as the host renders.
    WebView* createWebView(int width, int height, bool transparent = true,
                           bool enableAsyncRendering = true, int maxAsyncRenderPerSec = 70);

    // Runs pending work without blocking; every notification is delivered inside this call. An
    // exception thrown by a listener stops the dispatch and propagates out of update().
    void update();

private:
    friend class WebView;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace WebUi
