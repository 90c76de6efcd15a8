// What a view holds: the WebKit view on an exportable FDO backend, the frame it waits to hand
// over, the pointer state and the script objects.
#pragma once

#include "GObjectPtr.h"
#include "ScriptBridge.h"
#include "WebCoreImpl.h"
#include "WebUi.h"

#include <wpe/fdo.h>
#include <wpe/webkit.h>

#include <cstdint>
#include <string>
#include <vector>

namespace WebUi {

struct WebView::Impl {
    // Shared between the view and the backend, which WebKit may keep a little longer than the view.
    struct BackendLink {
        wpe_view_backend_exportable_fdo* exportable = nullptr;
        Impl* owner = nullptr;
    };

    Impl(WebCore::Impl& core, int width, int height, bool transparent, int maxFramesPerSecond);
    ~Impl();

    void prepareForUpdate();
    void completeFrameIfDue();
    void receiveFrame(wpe_fdo_shm_exported_buffer* buffer);
    void render(unsigned char* dest, int rowSpan, int bytesPerPixel, Rect* renderedRect);
    void dispatchPointer(wpe_input_pointer_event_type type, uint32_t button, uint32_t state);
    void resize(int newWidth, int newHeight);
    // Runs script in the page shown now; an error reaches the core's log.
    void runScript(const std::string& script);
    void refreshScripts();
    bool isRegistered(const std::wstring& object, const std::wstring& callback) const;

    template <typename Notify>
    void notify(Notify&& call) {
        if (!listener)
            return;
        try {
            call(*listener);
        } catch (...) {
            core.keepError(std::current_exception());
        }
    }

    // Backend and signal handlers.
    static void exportShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer);
    static void destroyBackend(gpointer data);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer);
    static void onTitleChanged(GObject*, GParamSpec*, gpointer);
    static void onMouseTargetChanged(WebKitWebView*, WebKitHitTestResult*, guint, gpointer);
    static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer);
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer);
    static void onScriptFinished(GObject*, GAsyncResult*, gpointer);

    WebCore::Impl& core;
    WebView* owner = nullptr;
    int width;
    int height;
    WebViewListener* listener = nullptr;

    BackendLink* link = nullptr; // freed by WebKit with the backend
    wpe_view_backend* backend = nullptr;
    GObjectPtr<WebKitUserContentManager> contentManager;
    GObjectPtr<WebKitWebView> view;
    // Cancelled with the view, so a script that finishes later never reaches a dead Impl.
    GObjectPtr<GCancellable> scripts;
    unsigned appliedFilter = 0; // generation of the core's filter in use

    wpe_fdo_shm_exported_buffer* frame = nullptr;
    bool clearPending = false;
    const gint64 minFrameInterval; // microseconds between frames, 0 for no cap
    gint64 lastFrameComplete = 0;
    bool frameCompleteDue = false;
    // The alpha of the frame rendered last, a byte per view pixel, row by row.
    std::vector<uint8_t> renderedAlpha;

    std::string pendingUri;
    bool committed = false;
    std::vector<ScriptObject> objects;

    int pointerX = 0;
    int pointerY = 0;
    uint32_t heldButtons = 0;
    std::wstring targetUrl;
};

} // namespace WebUi
