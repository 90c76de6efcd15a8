/*
 * Builds a JSON rule list and has WebKit compile it in the background, with the results stored in
 * a temporary folder. The object and its callbacks share one state, which the callbacks hold only
 * weakly. Each compile takes a new number, and only the callback with the latest number may
 * publish a filter or a failure. The result arrives through a GLib callback, so the main loop has
 * to run before there is a filter.
 */
#include "ContentFilter.h"

#include "GObjectPtr.h"

#include <glib/gstdio.h>

#include <stdexcept>

namespace WebUi {
namespace {

struct FilterUnref {
    void operator()(WebKitUserContentFilter* filter) const { webkit_user_content_filter_unref(filter); }
};

void removeFolder(const std::string& folder) {
    // Still empty when the constructor throws for want of a folder, as the state is destroyed then
    // too.
    if (folder.empty())
        return;
    if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const gchar* name = g_dir_read_name(dir)) {
            GCharPtr path(g_build_filename(folder.c_str(), name, nullptr));
            g_remove(path.get());
        }
        g_dir_close(dir);
    }
    g_rmdir(folder.c_str());
}

} // namespace

// The order counts: "ignore-previous-rules" lifts only rules that stand before it, so the block
// comes first. The prefix goes into the pattern unescaped and must hold no characters special to
// regular expressions or JSON.
std::string contentRulesFor(const BaseDirectory& base) {
    const std::string blockAll = R"({"trigger":{"url-filter":".*"},"action":{"type":"block"}})";
    if (!base.isSet())
        return "[" + blockAll + "]";
    const std::string allowPages = R"({"trigger":{"url-filter":"^)" + std::string(pageUriPrefix) +
                                   R"(","url-filter-is-case-sensitive":true},"action":{"type":"ignore-previous-rules"}})";
    return "[" + blockAll + "," + allowPages + "]";
}

struct ContentFilter::State {
    explicit State(WebUiLog& log) : log(log) {}
    ~State() {
        // The store is released before the folder it works in is removed.
        store.reset();
        removeFolder(folder);
    }

    WebUiLog& log;
    std::string folder;
    GObjectPtr<WebKitUserContentFilterStore> store;
    std::unique_ptr<WebKitUserContentFilter, FilterUnref> compiled;
    unsigned latest = 0;
    int running = 0;
    bool failed = false;
};

ContentFilter::ContentFilter(WebUiLog& log) : state(std::make_shared<State>(log)) {
    GErrorPtr error;
    GError* raw = nullptr;
    GCharPtr folder(g_dir_make_tmp("tarn-webui-XXXXXX", &raw));
    error.reset(raw);
    if (!folder)
        throw std::runtime_error(std::string("WebCore: cannot create the content filter folder: ") +
                                 (error ? error->message : "unknown error"));
    state->folder = folder.get();
    state->store.reset(webkit_user_content_filter_store_new(folder.get()));
}

ContentFilter::~ContentFilter() = default;

// Drops the old filter at once, so filter() is null and generation() is 0 until the new one is
// ready.
void ContentFilter::compileFor(const BaseDirectory& base) {
    // The callback may run after this object is gone (the core was destroyed mid-compile).
    struct Pending {
        std::weak_ptr<State> state;
        unsigned generation;
    };
    State& s = *state;
    s.compiled.reset();
    s.failed = false;
    ++s.latest;
    ++s.running;
    const std::string rules = contentRulesFor(base);
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    // A name of its own for each call keeps overlapping compiles from saving over each other.
    const std::string identifier = "folder" + std::to_string(s.latest);
    // The callback takes this back into a unique_ptr first, so it is freed on every return.
    auto* pending = std::make_unique<Pending>(Pending{state, s.latest}).release();
    webkit_user_content_filter_store_save(
        s.store.get(), identifier.c_str(), source, nullptr,
        [](GObject* store, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
            GError* raw = nullptr;
            std::unique_ptr<WebKitUserContentFilter, FilterUnref> filter(
                webkit_user_content_filter_store_save_finish(
                    WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &raw));
            GErrorPtr error(raw);
            auto s = pending->state.lock();
            if (!s)
                return;
            // Counted down before the number is compared, as busy() covers outdated compiles too.
            --s->running;
            // If call 1 finishes after call 2 has started, 1 differs from 2 and its filter or
            // error is dropped unreported.
            if (pending->generation != s->latest)
                return;
            if (!filter) {
                s->failed = true;
                s->log.error(std::string("content filter did not compile: ") +
                             (error ? error->message : "unknown error"));
                return;
            }
            s->compiled = std::move(filter);
        },
        pending);
    g_bytes_unref(source);
}

WebKitUserContentFilter* ContentFilter::filter() const { return state->compiled.get(); }

// The first compile has number 1, so 0 never stands for a real filter.
unsigned ContentFilter::generation() const { return state->compiled ? state->latest : 0; }

bool ContentFilter::failed() const { return state->failed; }

bool ContentFilter::busy() const { return state->running > 0; }

} // namespace WebUi
