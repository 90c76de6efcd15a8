/*
 * Drives a WPE WebKit view that has no window of its own: the page process exports shared-memory
 * frames, receiveFrame keeps the newest, and render copies it into the caller's buffer and hands
 * it back. Input travels the other way, as pointer events sent to the backend or as scripts run in
 * the page. loadFile only notes an address; prepareForUpdate starts the load once the core's
 * content filter is in place. The signal handlers turn WebKit's events into listener calls through
 * notify, which stores a listener's exception instead of letting it unwind through C code. render
 * also keeps the frame's alpha, from which isOpaqueAt answers.
 */
#include "WebViewImpl.h"

#include "FrameCopy.h"
#include "PageFiles.h"
#include "WideString.h"

#include <wayland-server.h>
#include <wpe/unstable/fdo-shm.h>

#include <algorithm>
#include <stdexcept>

namespace WebUi {
namespace {

// Sizes every row in render: a view 800 pixels wide needs destination rows of at least 3200 bytes.
const int bytesPerFramePixel = 4;

// Our buttons: 0 left, 1 middle, 2 right; WPE's: 1 left, 2 right, 3 middle.
struct PointerButton {
    // Goes into the button field of the one event that reports a press or release.
    uint32_t wpeButton;
    // The bit that stays set in heldButtons while the button is down, so that motion events carry
    // it too.
    uint32_t heldModifier;
};

// The middle and right numbers swap places between the two schemes. An unknown button throws here,
// before the callers have changed heldButtons or sent an event.
PointerButton pointerButton(int button) {
    switch (button) {
    case WebView::LEFT_MOUSE_BTN: return {1, wpe_input_pointer_modifier_button1};
    case WebView::MIDDLE_MOUSE_BTN: return {3, wpe_input_pointer_modifier_button3};
    case WebView::RIGHT_MOUSE_BTN: return {2, wpe_input_pointer_modifier_button2};
    default: throw std::invalid_argument("WebView: unknown mouse button " + std::to_string(button));
    }
}

// Microseconds become milliseconds. The 32-bit result wraps after about 49 days, so only the
// difference between two event times has a meaning.
uint32_t eventTime() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }

// Without a main resource or a response the type is empty and the status 0, so the caller can
// report both without a check of its own.
std::wstring mainResourceMimeType(WebKitWebView* view, int& statusCode) {
    statusCode = 0;
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
    if (!response)
        return {};
    statusCode = static_cast<int>(webkit_uri_response_get_status_code(response));
    return fromUtf8(webkit_uri_response_get_mime_type(response));
}

// Called by the constructor before any address is loaded, so the first page already runs under
// these settings.
void applySafeSettings(WebKitSettings* settings, bool enableScripts, const std::string& userAgent) {
    webkit_settings_set_enable_javascript(settings, enableScripts);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_top_navigation_to_data_urls(settings, FALSE);
    webkit_settings_set_enable_dns_prefetching(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_html5_database(settings, FALSE);
    // An empty string leaves WebKit's own user agent in place.
    if (!userAgent.empty())
        webkit_settings_set_user_agent(settings, userAgent.c_str());
}

} // namespace

// Called by the backend with the link, not the Impl, because a frame can still arrive after the
// view's destructor has run. A null owner marks that case, and the buffer then goes straight back
// to the page process.
void WebView::Impl::exportShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer) {
    auto* link = static_cast<BackendLink*>(data);
    if (link->owner) {
        link->owner->receiveFrame(buffer);
        return;
    }
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, buffer);
}

// WebKit calls this when it drops the backend. The exportable has the link as its callback data,
// so it is destroyed first; the link is freed when the unique_ptr leaves scope.
void WebView::Impl::destroyBackend(gpointer data) {
    std::unique_ptr<BackendLink> link(static_cast<BackendLink*>(data));
    wpe_view_backend_exportable_fdo_destroy(link->exportable);
}

// A cap of 60 frames per second gives 1000000 / 60 = 16666 microseconds between frames; zero or a
// negative cap gives 0, which means no waiting.
WebView::Impl::Impl(WebCore::Impl& core, int width, int height, bool transparent, int maxFramesPerSecond)
    : core(core), width(width), height(height),
      minFrameInterval(maxFramesPerSecond > 0 ? G_USEC_PER_SEC / maxFramesPerSecond : 0) {
    // Static, so the callback table outlives every view that was created with it. Only the
    // shared-memory slot is filled: frames arrive as pixels the CPU can copy.
    static const wpe_view_backend_exportable_fdo_client exportClient = {nullptr, nullptr, exportShmBuffer, nullptr,
                                                                        nullptr};
    // Held by a unique_ptr until WebKit takes it over, so the throw below frees it.
    auto newLink = std::make_unique<BackendLink>();
    newLink->owner = this;
    newLink->exportable = wpe_view_backend_exportable_fdo_create(&exportClient, newLink.get(),
                                                                 static_cast<uint32_t>(width),
                                                                 static_cast<uint32_t>(height));
    if (!newLink->exportable)
        throw std::runtime_error("WebCore::createWebView: cannot create the view backend");
    backend = wpe_view_backend_exportable_fdo_get_view_backend(newLink->exportable);
    // Ownership passes to WebKit here: destroyBackend, registered on the next line, frees the
    // link. The member is a plain pointer, valid as long as the backend lives.
    link = newLink.release();
    WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(backend, destroyBackend, link);

    contentManager.reset(webkit_user_content_manager_new());
    // The name registered here and the detail of the signal below must be the same, or the page's
    // messages reach no handler.
    webkit_user_content_manager_register_script_message_handler(contentManager.get(), scriptMessageHandlerName);
    g_signal_connect(contentManager.get(), (std::string("script-message-received::") + scriptMessageHandlerName).c_str(),
                     G_CALLBACK(onScriptMessage), this);

    // One cancellable serves all scripts started by runScript, so the destructor can cancel them
    // with a single call.
    scripts.reset(g_cancellable_new());
    // The backend, the context and the content manager can be set only while the view is being
    // constructed, which is why they are passed as properties.
    view.reset(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context",
                                            core.context.get(), "user-content-manager", contentManager.get(),
                                            nullptr)));
    applySafeSettings(webkit_web_view_get_settings(view.get()), core.enableScripts, core.userAgent);
    // A transparent view starts from alpha 0, so whatever the page leaves unpainted stays
    // see-through and isOpaqueAt answers false there; otherwise the ground is opaque white.
    WebKitColor background = transparent ? WebKitColor{0, 0, 0, 0} : WebKitColor{1, 1, 1, 1};
    webkit_web_view_set_background_color(view.get(), &background);

    // Each handler gets this as its data. The destructor finds and disconnects them all by that
    // pointer, so a new handler needs the same data.
    g_signal_connect(view.get(), "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view.get(), "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view.get(), "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view.get(), "notify::title", G_CALLBACK(onTitleChanged), this);
    g_signal_connect(view.get(), "mouse-target-changed", G_CALLBACK(onMouseTargetChanged), this);
    g_signal_connect(view.get(), "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);

    // No window reports these states, so they are declared by hand. A page that WebKit takes for
    // hidden is throttled and may not draw.
    wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_visible | wpe_view_activity_state_focused |
                                                     wpe_view_activity_state_in_window);
    // Installs the watch script for the first page. Nothing is committed yet, so nothing runs now.
    refreshScripts();
}

// The callbacks that carry this are cut off first, then the frame goes back, and the view goes
// last. Each step still uses something that a later one gives up.
WebView::Impl::~Impl() {
    g_cancellable_cancel(scripts.get());
    g_signal_handlers_disconnect_by_data(view.get(), this);
    g_signal_handlers_disconnect_by_data(contentManager.get(), this);
    webkit_user_content_manager_unregister_script_message_handler(contentManager.get(), scriptMessageHandlerName);
    if (frame)
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, frame);
    // From here on a late frame is handed straight back.
    link->owner = nullptr;
    // May destroy the backend and the link with it, so link must not be used below this line.
    view.reset();
}

// Expected to be called again and again: filter changes, waiting loads and held-back frame
// completions all move forward here and do not wait inside other calls.
void WebView::Impl::prepareForUpdate() {
    // Generation 0 means that no filter exists yet. When it goes from 1 to 2, say, the old filter
    // is removed before the new one is added, so the two never apply together.
    const unsigned filterNow = core.filter.generation();
    if (filterNow != 0 && filterNow != appliedFilter) {
        webkit_user_content_manager_remove_all_filters(contentManager.get());
        webkit_user_content_manager_add_filter(contentManager.get(), core.filter.filter());
        appliedFilter = filterNow;
    }
    // A load waits for the filter of the current base directory: no page ever runs unguarded.
    if (!pendingUri.empty() && filterNow != 0 && filterNow == appliedFilter && !core.filter.busy()) {
        webkit_web_view_load_uri(view.get(), pendingUri.c_str());
        pendingUri.clear();
    } else if (!pendingUri.empty() && core.filter.failed()) {
        // The address is dropped along with the message, so a failed filter is reported once per
        // load and not at every update.
        core.log.error("page not loaded, the content filter is missing: " + pendingUri);
        pendingUri.clear();
    }
    // A completion that came too early in render gets its next chance here.
    completeFrameIfDue();
}

// Frame complete lets the page draw its next frame; holding it back caps the frame rate.
void WebView::Impl::completeFrameIfDue() {
    // With a cap of 50 the interval is 20000 microseconds: a frame rendered 5000 after the last
    // completion leaves the flag set, and the first call at 20000 or later clears it and lets the
    // page draw. With no cap the interval is 0 and the completion goes out at once.
    if (frameCompleteDue && g_get_monotonic_time() - lastFrameComplete >= minFrameInterval) {
        frameCompleteDue = false;
        lastFrameComplete = g_get_monotonic_time();
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(link->exportable);
    }
}

// Takes charge of the buffer until render, a newer frame, the end of the page process or the
// destructor releases it. A frame nobody rendered is given back first, so at most one is held.
void WebView::Impl::receiveFrame(wpe_fdo_shm_exported_buffer* buffer) {
    if (frame)
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, frame);
    frame = buffer;
    // The new frame covers the whole picture, so the clear left by a dead page process is no
    // longer needed.
    clearPending = false;
}

// Both checks come before the first write, so a refused call leaves the destination and the
// waiting frame untouched. With nothing to show the destination also stays as it is, and
// renderedRect receives the default Rect.
void WebView::Impl::render(unsigned char* dest, int rowSpan, int bytesPerPixel, Rect* renderedRect) {
    if (bytesPerPixel != bytesPerFramePixel)
        throw std::invalid_argument("WebView::render: " + std::to_string(bytesPerPixel) +
                                    " bytes per pixel given, the view has 4 (B, G, R, A)");
    if (!dest || rowSpan < width * bytesPerFramePixel)
        throw std::invalid_argument("WebView::render: the destination rows (" + std::to_string(rowSpan) +
                                    " bytes) are shorter than a view row (" +
                                    std::to_string(width * bytesPerFramePixel) + " bytes)");
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerFramePixel;
    Rect written;
    // One render writes the empty picture. The alpha is zeroed with it, so isOpaqueAt stops
    // reporting the page that is gone.
    if (clearPending) {
        clearRows(dest, rowSpan, rowBytes, height);
        renderedAlpha.assign(static_cast<size_t>(width) * height, 0);
        clearPending = false;
        written = {0, 0, width, height};
    } else if (frame) {
        wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(frame);
        // The memory belongs to the page process. Between begin and end libwayland catches the
        // fault raised if that process shrinks its pool, so each read of pixels must stay inside
        // this pair.
        wl_shm_buffer_begin_access(shm);
        // Only the common part is copied. A 640x480 frame in an 800x600 view gives 480 rows of
        // 2560 bytes, and a frame larger than the view is cut to it.
        const int rows = std::min(height, wl_shm_buffer_get_height(shm));
        const int columns = std::min(width, wl_shm_buffer_get_width(shm));
        const auto* pixels = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
        // The distance between row starts in the frame; it is handed on as it is because it need
        // not equal the row's pixel bytes.
        const int stride = wl_shm_buffer_get_stride(shm);
        // A frame drawn before a resize may be smaller than the view: the rest is left empty
        // rather than undefined.
        const bool coversView = rows == height && columns == width;
        // Clearing comes before the copy, which then overwrites its part; the other way round
        // would wipe the frame.
        if (!coversView)
            clearRows(dest, rowSpan, rowBytes, height);
        copyRows(pixels, stride, dest, rowSpan, static_cast<size_t>(columns) * bytesPerFramePixel, rows);
        // Read from the frame while it is still held: after the release below the page process may
        // draw into the same memory.
        keepAlpha(pixels, stride, columns, rows, renderedAlpha, width, height);
        wl_shm_buffer_end_access(shm);
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(link->exportable, frame);
        frame = nullptr;
        // Set only when a frame was consumed. completeFrameIfDue sends it now or leaves it to a
        // later update, depending on the cap.
        frameCompleteDue = true;
        // The whole view is reported even for a smaller frame, because the cleared margin was
        // written as well.
        written = Rect{0, 0, width, height};
        completeFrameIfDue();
    }
    if (renderedRect)
        *renderedRect = written;
}

// Sends the stored position and held buttons with every event, so callers update those members
// first.
void WebView::Impl::dispatchPointer(wpe_input_pointer_event_type type, uint32_t button, uint32_t state) {
    wpe_input_pointer_event event = {type, eventTime(), pointerX, pointerY, button, state, heldButtons};
    wpe_view_backend_dispatch_pointer_event(backend, &event);
}

void WebView::Impl::resize(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0)
        throw std::invalid_argument("WebView::resize: the size " + std::to_string(newWidth) + "x" +
                                    std::to_string(newHeight) + " is not positive");
    // Returning early keeps renderedAlpha, which still describes the picture on show.
    if (newWidth == width && newHeight == height)
        return;
    // The size and renderedAlpha change together: isOpaqueAt checks against the new size and uses
    // the new width as its row length.
    width = newWidth;
    height = newHeight;
    // What covered the old view says nothing about the new one until its first frame.
    renderedAlpha.assign(static_cast<size_t>(width) * height, 0);
    // The page answers with a frame of the new size some time later. Until then render may meet
    // one of the old size and fits it in.
    wpe_view_backend_dispatch_set_size(backend, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Returns before the script has run; onScriptFinished gets the outcome, with this as its data, and
// the cancellable protects that pointer.
void WebView::Impl::runScript(const std::string& script) {
    webkit_web_view_run_javascript(view.get(), script.c_str(), scripts.get(), onScriptFinished, this);
}

// Called after each change of the object list. The user script is rebuilt whole, because the old
// one would go on injecting the shorter list.
void WebView::Impl::refreshScripts() {
    webkit_user_content_manager_remove_all_scripts(contentManager.get());
    const std::string source = watchScript() + objectsScript(objects);
    // Injected at document start, so the objects exist before the page's own scripts look for
    // them, and only in the top frame.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(contentManager.get(), script);
    // The content manager holds its own reference, so the one from creation is given up here.
    webkit_user_script_unref(script);
    // The page already running gets the objects now; later pages get them from the user script.
    if (committed)
        webkit_web_view_run_javascript(view.get(), objectsScript(objects).c_str(), nullptr, nullptr, nullptr);
}

// Both names must match exactly. A callback name registered on one object does not count for
// another.
bool WebView::Impl::isRegistered(const std::wstring& object, const std::wstring& callback) const {
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const ScriptObject& o) { return o.name == object; });
    return found != objects.end() &&
           std::find(found->callbacks.begin(), found->callbacks.end(), callback) != found->callbacks.end();
}

// Settles every decision itself and returns TRUE, so WebKit's default handling never runs. New
// windows are refused whatever their address.
gboolean WebView::Impl::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                       gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // Handled first, because a response decision is not a navigation decision and the cast further
    // down would not fit it.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Anything the view cannot show would become a download.
        if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // A missing address becomes an empty one, so the string is never built from a null pointer.
    const std::string target = uri ? uri : "";
    // A page of the folder that is missing may be tried: its load fails and says so.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        openPageFile(self->core.baseDirectory, target, false).outcome != PageFile::OUTSIDE) {
        webkit_policy_decision_use(decision);
    } else {
        self->core.log.refusal(std::string(type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION ? "navigation" : "new window") +
                               " to " + target);
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// The usual order is started, committed, finished. WebKit reports finished after a failed load
// too, so onFinishLoading alone does not mean that the page is there.
void WebView::Impl::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const std::wstring uri = fromUtf8(webkit_web_view_get_uri(view));
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        self->notify([&](WebViewListener& l) { l.onBeginNavigation(self->owner, uri, L""); });
        break;
    case WEBKIT_LOAD_COMMITTED: {
        // From here on there is a page that refreshScripts can update in place. A later start does
        // not reset the flag, since the old page stays until the next commit.
        self->committed = true;
        int status = 0;
        const std::wstring mimeType = mainResourceMimeType(view, status);
        self->notify([&](WebViewListener& l) { l.onBeginLoading(self->owner, uri, L"", status, mimeType); });
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        self->notify([&](WebViewListener& l) { l.onFinishLoading(self->owner); });
        break;
    case WEBKIT_LOAD_REDIRECTED:
        break;
    }
}

gboolean WebView::Impl::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingUri, GError* error, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->core.log.error(std::string("page did not load: ") + (failingUri ? failingUri : "") + ": " +
                         (error ? error->message : "unknown error"));
    // Handled: no error page replaces the transparent view.
    return TRUE;
}

void WebView::Impl::onTitleChanged(GObject* view, GParamSpec*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const std::wstring title = fromUtf8(webkit_web_view_get_title(WEBKIT_WEB_VIEW(view)));
    self->notify([&](WebViewListener& l) { l.onReceiveTitle(self->owner, title, L""); });
}

// Anything that is not a link counts as an empty address, so leaving a link is reported as a
// change to an empty string.
void WebView::Impl::onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const std::wstring url = webkit_hit_test_result_context_is_link(hit)
                                 ? fromUtf8(webkit_hit_test_result_get_link_uri(hit))
                                 : std::wstring();
    // The signal also fires between two targets without a link, for instance from text to an
    // image; both give an empty address and the listener is not called.
    if (url == self->targetUrl)
        return;
    self->targetUrl = url;
    self->notify([&](WebViewListener& l) { l.onChangeTargetURL(self->owner, url); });
}

void WebView::Impl::onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->core.log.error(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page process ran out of memory"
                                                                            : "the page process ended");
    // render handles the clear before a frame, so a frame kept here would be drawn by the call
    // after it and bring the dead page back.
    if (self->frame) {
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(self->link->exportable, self->frame);
        self->frame = nullptr;
    }
    // The host's copy of the page would stay frozen on screen: one clear frame replaces it.
    self->clearPending = true;
    // No page is left to run scripts in. Objects added from now on reach only the user script,
    // until another page commits.
    self->committed = false;
    self->notify([&](WebViewListener& l) { l.onWebProcessTerminated(self->owner); });
}

// The message comes from script in the page, so a call reaches the listener only for an object and
// callback that the host has registered.
void WebView::Impl::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const ScriptMessage message = readScriptMessage(webkit_javascript_result_get_js_value(result));
    switch (message.kind) {
    case ScriptMessage::CALL:
        if (self->isRegistered(message.object, message.name))
            self->notify([&](WebViewListener& l) { l.onCallback(self->owner, message.object, message.name, message.args); });
        break;
    case ScriptMessage::CURSOR:
        self->notify([&](WebViewListener& l) { l.onChangeCursor(self->owner, message.text); });
        break;
    case ScriptMessage::TOOLTIP:
        self->notify([&](WebViewListener& l) { l.onChangeTooltip(self->owner, message.text); });
        break;
    case ScriptMessage::FOCUS:
        self->notify([&](WebViewListener& l) { l.onChangeKeyboardFocus(self->owner, message.focused); });
        break;
    case ScriptMessage::UNKNOWN:
        break;
    }
}

// The finish call is needed to collect the error; the script's value is not used and is released
// at once.
void WebView::Impl::onScriptFinished(GObject* view, GAsyncResult* result, gpointer data) {
    GError* raw = nullptr;
    WebKitJavascriptResult* value = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(view), result, &raw);
    if (value)
        webkit_javascript_result_unref(value);
    GErrorPtr error(raw);
    // After a cancellation data may point to a destroyed Impl, so this test has to come before the
    // cast below.
    if (!error || g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;
    static_cast<Impl*>(data)->core.log.error(std::string("script failed: ") + error->message);
}

// The Impl is built before the WebView, so owner is set only here. The parameter hides the member
// and has been moved from, hence this->impl.
WebView::WebView(std::unique_ptr<Impl> impl) : impl(std::move(impl)) { this->impl->owner = this; }

WebView::~WebView() = default;

// Checks everything at once but loads nothing. A second call before the next update replaces the
// first address.
void WebView::loadFile(const std::wstring& file, const std::wstring& frameName) {
    if (!frameName.empty())
        throw std::invalid_argument("WebView::loadFile: views have one frame, got the frame name " + toUtf8(frameName));
    const BaseDirectory& base = impl->core.baseDirectory;
    if (!base.isSet())
        throw std::logic_error("WebView::loadFile: no base directory is set for " + toUtf8(file));
    // The containment check uses the resolved path, not the text given, and the address is made
    // from that same path.
    const std::string fullPath = base.resolve(file);
    if (!base.contains(fullPath))
        throw std::invalid_argument("WebView::loadFile: " + toUtf8(file) + " lies outside the base directory " +
                                    base.folder());
    // Starts at the next update, once the page's script objects and filter are in place.
    impl->pendingUri = base.uriOf(fullPath);
}

// Creating an object twice changes nothing: its callbacks stay and the scripts are not rebuilt.
void WebView::createObject(const std::wstring& objectName) {
    if (objectName.empty())
        throw std::invalid_argument("WebView::createObject: the object name is empty");
    auto& objects = impl->objects;
    if (std::none_of(objects.begin(), objects.end(), [&](const ScriptObject& o) { return o.name == objectName; })) {
        objects.push_back({objectName, {}});
        impl->refreshScripts();
    }
}

// The object must have been created first. A callback that is already registered is accepted and
// ignored.
void WebView::setObjectCallback(const std::wstring& objectName, const std::wstring& callbackName) {
    auto& objects = impl->objects;
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const ScriptObject& o) { return o.name == objectName; });
    if (found == objects.end())
        throw std::invalid_argument("WebView::setObjectCallback: no script object " + toUtf8(objectName));
    if (callbackName.empty())
        throw std::invalid_argument("WebView::setObjectCallback: the callback name of " + toUtf8(objectName) + " is empty");
    if (std::find(found->callbacks.begin(), found->callbacks.end(), callbackName) == found->callbacks.end()) {
        found->callbacks.push_back(callbackName);
        impl->refreshScripts();
    }
}

// Acts on the page shown at the time of the call and is not repeated for later pages.
void WebView::executeJavascript(const std::wstring& script) {
    impl->runScript(toUtf8(script));
}

// The listener is not owned: it has to outlive the view or be replaced by nullptr, which turns
// notifications off.
void WebView::setListener(WebViewListener* listener) { impl->listener = listener; }

// True exactly when the next valid render would write something, be it a frame or the clear after
// a dead page process.
bool WebView::isDirty() const { return impl->frame != nullptr || impl->clearPending; }

void WebView::render(unsigned char* dest, int rowSpan, int bytesPerPixel, Rect* renderedRect) {
    impl->render(dest, rowSpan, bytesPerPixel, renderedRect);
}

// The position is remembered, because presses, releases and the wheel are given without one and
// act where the pointer was last.
void WebView::injectMouseMove(int x, int y) {
    impl->pointerX = x;
    impl->pointerY = y;
    impl->dispatchPointer(wpe_input_pointer_event_type_motion, 0, 0);
}

void WebView::injectMouseDown(int button) {
    const PointerButton pressed = pointerButton(button);
    // The bit is set before the event goes out, so the press already counts its own button as
    // held. With left down, pressing right sends both bits.
    impl->heldButtons |= pressed.heldModifier;
    impl->dispatchPointer(wpe_input_pointer_event_type_button, pressed.wpeButton, 1);
}

void WebView::injectMouseUp(int button) {
    const PointerButton released = pointerButton(button);
    // Cleared before sending, so the release no longer counts this button while others still held
    // stay in the state.
    impl->heldButtons &= ~released.heldModifier;
    impl->dispatchPointer(wpe_input_pointer_event_type_button, released.wpeButton, 0);
}

void WebView::injectMouseWheel(int vertical, int horizontal) {
    if (vertical == 0 && horizontal == 0)
        return;
    // WPE WebKit 2.38 on this backend hands an axis event at most to the page's wheel listeners
    // and scrolls nothing (measured, both the plain and the 2D event): the page's script
    // scrolls what lies under the pointer instead, as the engine would.
    impl->runScript(wheelScript(impl->pointerX, impl->pointerY, vertical, horizontal));
}

void WebView::resize(int width, int height) { impl->resize(width, height); }

int WebView::width() const { return impl->width; }

int WebView::height() const { return impl->height; }

bool WebView::isOpaqueAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= impl->width || y >= impl->height || impl->renderedAlpha.empty())
        return false;
    // Row by row: in a view 800 wide the point (10, 2) reads entry 2 * 800 + 10 = 1610. An alpha
    // of 128 counts as opaque and 127 does not.
    return impl->renderedAlpha[static_cast<size_t>(y) * impl->width + x] >= 128;
}

// The core's list owns the view, so the core is asked to let it go.
void WebView::destroy() { impl->core.releaseView(this); }

// The pointer returned belongs to the core and is given up through destroy, not deleted by the
// caller.
WebView* WebCore::createWebView(int width, int height, bool transparent, bool enableAsyncRendering,
                                int maxAsyncRenderPerSec) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("WebCore::createWebView: the size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
    // Without asynchronous rendering the given rate is ignored, and 0 means no cap.
    const int frameCap = enableAsyncRendering ? maxAsyncRenderPerSec : 0;
    std::unique_ptr<WebView> view(
        new WebView(std::make_unique<WebView::Impl>(*impl, width, height, transparent, frameCap)));
    // The list stores owning pointers, so its growth moves those and not the views; addresses
    // returned earlier stay valid.
    impl->views.push_back(std::move(view));
    return impl->views.back().get();
}

} // namespace WebUi
