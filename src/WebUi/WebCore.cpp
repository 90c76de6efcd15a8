/*
 * Sets up a WebKit context and drives it from the host's own loop. Construction checks the
 * arguments, loads the backend and registers the page scheme; after that, work advances when
 * update() runs a limited number of GLib main context iterations. While it does, the updating flag
 * makes releaseView park views in retired instead of deleting them. An exception kept in
 * pendingError ends the iterations and is rethrown from update().
 */
#include "WebCoreImpl.h"

#include "PageFiles.h"
#include "WebViewImpl.h"
#include "WideString.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/wpe.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace WebUi {
namespace {

// Dispatches per update: enough to drain a busy frame's IPC, few enough to never stall the host.
const int maxIterationsPerUpdate = 100;
// How long teardown waits for WebKit to settle (content filter compiles, process shutdown).
const gint64 teardownBudgetMicroseconds = 2 * G_USEC_PER_SEC;

// If the lambda throws, call_once leaves the flag unset, so the next core tries again; after a
// success later cores skip it.
void initialiseBackendOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1"))
            throw std::runtime_error("WebCore: cannot load the WPE FDO backend");
        if (!wpe_fdo_initialize_shm())
            throw std::runtime_error("WebCore: cannot set up shared-memory frames");
    });
}

void requireEmpty(const std::wstring& path, const char* what) {
    if (!path.empty())
        throw std::invalid_argument(std::string("WebCore: ") + what + " must be empty (page data is kept in memory only): " + toUtf8(path));
}

void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer) {
    webkit_download_cancel(download);
}

} // namespace

WebCore::Impl::Impl(const std::wstring& logPath, int logLevel, bool enableScripts, const std::string& userAgent)
    : log(toUtf8(logPath), logLevel), enableScripts(enableScripts), userAgent(userAgent), filter(log) {
    initialiseBackendOnce();
    context.reset(webkit_web_context_new_ephemeral());
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // The handler keeps references to these members. setBaseDirectory assigns to the same object,
    // so a new folder takes effect without registering again.
    registerPageScheme(context.get(), baseDirectory, log);
    g_signal_connect(context.get(), "download-started", G_CALLBACK(cancelDownload), nullptr);
}

WebCore::Impl::~Impl() {
    views.clear();
    retired.clear();
    const gint64 deadline = g_get_monotonic_time() + teardownBudgetMicroseconds;
    // Keeps dispatching until the filter is idle or the two seconds are over, sleeping 1 ms when
    // nothing was ready so that the wait does not spin.
    while (filter.busy() && g_get_monotonic_time() < deadline) {
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    }
    g_signal_handlers_disconnect_by_func(context.get(), reinterpret_cast<gpointer>(cancelDownload), nullptr);
    // baseDirectory is declared after context and would be destroyed before it, so the context,
    // whose scheme handler refers to it, is released here first.
    context.reset();
    for (int i = 0; i < maxIterationsPerUpdate && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void WebCore::Impl::releaseView(WebView* view) {
    const auto found = std::find_if(views.begin(), views.end(), [view](const auto& held) { return held.get() == view; });
    if (found == views.end())
        return;
    // Moved out before the erase, which would otherwise delete the view at once. Outside an
    // update, the view is deleted when this function returns.
    std::unique_ptr<WebView> released = std::move(*found);
    views.erase(found);
    if (updating) {
        // A signal handler of this view may still be on the stack.
        released->impl->listener = nullptr;
        retired.push_back(std::move(released));
    }
}

WebCore::WebCore(const std::wstring& dataPath, const std::wstring& cachePath, const std::wstring& cookiePath,
                 const std::wstring& logPath, int logLevel, bool enableScripts, int pixelFormat,
                 const std::string& userAgent) {
    // These checks come before Impl is created, so a rejected argument loads no backend.
    requireEmpty(dataPath, "the data path");
    requireEmpty(cachePath, "the cache path");
    requireEmpty(cookiePath, "the cookie path");
    if (pixelFormat != 0)
        throw std::invalid_argument("WebCore: pixel format " + std::to_string(pixelFormat) +
                                    " is not supported (0: B, G, R, A)");
    impl = std::make_unique<Impl>(logPath, logLevel, enableScripts, userAgent);
}

WebCore::~WebCore() = default;

void WebCore::setBaseDirectory(const std::wstring& directory) {
    impl->baseDirectory = BaseDirectory(directory);
    impl->filter.compileFor(impl->baseDirectory);
}

void WebCore::setLogListener(WebCoreListener* listener) {
    if (!listener) {
        impl->log.setSink(nullptr);
        return;
    }
    Impl& core = *impl;
    impl->log.setSink([&core, listener](WebUiLog::Level level, const std::string& line) {
        try {
            listener->onLogMessage(level, fromUtf8(line));
        } catch (...) {
            core.keepError(std::current_exception());
        }
    });
}

void WebCore::update() {
    // The destructor also runs when the rethrow below leaves update(), so updating is reset and
    // retired views are deleted in that case too, once no dispatch is on the stack.
    struct UpdateScope {
        explicit UpdateScope(Impl& core) : core(core) { core.updating = true; }
        ~UpdateScope() {
            core.updating = false;
            core.retired.clear();
        }
        Impl& core;
    } scope(*impl);

    for (const auto& view : impl->views)
        view->impl->prepareForUpdate();
    // A pending error stops the loop early; events not yet dispatched stay queued for the next
    // update.
    for (int i = 0; i < maxIterationsPerUpdate && !impl->pendingError; ++i) {
        if (!g_main_context_iteration(nullptr, FALSE))
            break;
    }
    if (impl->pendingError) {
        std::exception_ptr error = impl->pendingError;
        // Cleared before the rethrow, or the next update would dispatch nothing and throw the same
        // exception again.
        impl->pendingError = nullptr;
        std::rethrow_exception(error);
    }
}

} // namespace WebUi
