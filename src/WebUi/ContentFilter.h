// A WebKit content rule list that blocks every load except the page scheme's: the one guard that
// also covers subresources (images, fetch, web sockets) of other schemes, which the navigation
// policy never sees. What the page scheme serves is checked by its handler (PageFiles.h).
#pragma once

#include "BaseDirectory.h"
#include "WebUiLog.h"

#include <wpe/webkit.h>

#include <memory>
#include <string>

namespace WebUi {

// Content-blocker rules in WebKit's JSON form.
std::string contentRulesFor(const BaseDirectory& base);

class ContentFilter {
public:
    explicit ContentFilter(WebUiLog& log);
    ~ContentFilter();

    ContentFilter(const ContentFilter&) = delete;
    ContentFilter& operator=(const ContentFilter&) = delete;

    // Starts compiling the rules for base; the result of an older call is dropped.
    void compileFor(const BaseDirectory& base);

    // The compiled filter of the latest call, nullptr while compiling or after a failure.
    WebKitUserContentFilter* filter() const;
    // Numbers the compiled filters (0 while there is none), so a view sees when it is stale.
    unsigned generation() const;
    bool failed() const;
    // True while any compilation is still running.
    bool busy() const;

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace WebUi
