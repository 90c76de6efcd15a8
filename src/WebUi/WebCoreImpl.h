// What a core holds: the web context, the base directory with its content filter, the views.
#pragma once

#include "BaseDirectory.h"
#include "ContentFilter.h"
#include "GObjectPtr.h"
#include "WebUi.h"
#include "WebUiLog.h"

#include <wpe/webkit.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace WebUi {

struct WebCore::Impl {
    Impl(const std::wstring& logPath, int logLevel, bool enableScripts, const std::string& userAgent);
    ~Impl();

    // A listener threw inside a GLib dispatch: the exception waits there and update() rethrows
    // it, so it never unwinds through WebKit's C frames.
    void keepError(std::exception_ptr error) {
        if (!pendingError)
            pendingError = error;
    }
    void releaseView(WebView* view);

    WebUiLog log;
    bool enableScripts;
    std::string userAgent;
    GObjectPtr<WebKitWebContext> context;
    BaseDirectory baseDirectory;
    ContentFilter filter;
    bool updating = false;
    std::exception_ptr pendingError;
    // Views go before everything above.
    std::vector<std::unique_ptr<WebView>> views;
    // Views destroyed inside a notification live until that update ends.
    std::vector<std::unique_ptr<WebView>> retired;
};

} // namespace WebUi
