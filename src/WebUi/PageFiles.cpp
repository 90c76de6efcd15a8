/*
 * Answers page requests with files from the base directory and refuses whatever lies outside it. A
 * request enters at servePageRequest and goes to openPageFile, which turns the address into a
 * path, opens it and only then asks the system where the open descriptor points. Content is read
 * from that same descriptor, so the file that was checked is the file that is served. Failures
 * travel back as a PageFile with an outcome and a reason, which the handler turns into a GError
 * for WebKit.
 */
#include "PageFiles.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace WebUi {
namespace {

// Closes the descriptor on every way out of openPageFile. Copying is deleted because two owners
// would close the same number twice.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

std::string realPathOf(const std::string& path) {
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : std::string();
}

// Where the file behind fd really is: asked after opening, so nothing can change in between.
std::string openedPath(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink writes no terminator and cuts a long target short without an error, so a result
    // that fills the buffer counts as a failure. The empty path returned then fails liesUnder.
    const ssize_t length = readlink(link.c_str(), buffer, sizeof(buffer));
    return length > 0 && static_cast<size_t>(length) < sizeof(buffer) ? std::string(buffer, static_cast<size_t>(length))
                                                                        : std::string();
}

// The added slash keeps siblings out: for /srv/page the prefix is /srv/page/, which
// /srv/page2/a.html does not start with. The folder itself does not count as inside. realFolder
// must not be empty, since back() is called on it.
bool liesUnder(const std::string& realPath, const std::string& realFolder) {
    const std::string prefix = realFolder.back() == '/' ? realFolder : realFolder + "/";
    return realPath.size() > prefix.size() && realPath.compare(0, prefix.size(), prefix) == 0;
}

bool readAll(int fd, std::string& content) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got == 0)
            return true;
        // A read interrupted by a signal is tried again; other errors end the loop with the
        // content only partly filled.
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            content.append(buffer, static_cast<size_t>(got));
    }
}

PageFile refused(PageFile::Outcome outcome, const std::string& reason) {
    PageFile file;
    file.outcome = outcome;
    file.reason = reason;
    return file;
}

// User data of the scheme handler: allocated in registerPageScheme and deleted by the destroy
// callback passed there.
struct ServedFolder {
    const BaseDirectory& base;
    WebUiLog& log;
};

void servePageRequest(WebKitURISchemeRequest* request, gpointer data) {
    const auto* served = static_cast<const ServedFolder*>(data);
    const std::string uri = webkit_uri_scheme_request_get_uri(request);
    const PageFile file = openPageFile(served->base, uri, true);
    if (file.outcome != PageFile::FOUND) {
        if (file.outcome == PageFile::OUTSIDE)
            served->log.refusal("load of " + uri + ": " + file.reason);
        // The reason may contain a path with a percent sign, so it goes in as an argument and not
        // as the format.
        GError* error = g_error_new(G_IO_ERROR,
                                    file.outcome == PageFile::OUTSIDE ? G_IO_ERROR_PERMISSION_DENIED : G_IO_ERROR_FAILED,
                                    "%s", file.reason.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // g_bytes_new copies the content, so the stream stays valid after file goes out of scope here.
    GBytes* bytes = g_bytes_new(file.content.data(), file.content.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(file.content.size()),
                                     mimeTypeOf(webkit_uri_scheme_request_get_path(request)));
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

} // namespace

PageFile openPageFile(const BaseDirectory& base, const std::string& uri, bool readContent) {
    const std::optional<std::string> requested = base.requestedPath(uri);
    if (!requested)
        return refused(PageFile::OUTSIDE, "not a file of the base directory");
    const std::string realFolder = realPathOf(base.folder());
    if (realFolder.empty())
        return refused(PageFile::UNREADABLE, "the base directory " + base.folder() + " cannot be read: " +
                                                 std::strerror(errno));
    // Without O_NONBLOCK, opening a named pipe would wait for a writer. O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const Descriptor opened(open(requested->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (opened.fd < 0)
        return refused(PageFile::UNREADABLE, std::strerror(errno));
    const std::string realPath = openedPath(opened.fd);
    if (!liesUnder(realPath, realFolder))
        return refused(PageFile::OUTSIDE, "the file is " + realPath + ", outside " + realFolder);
    struct stat info;
    if (fstat(opened.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refused(PageFile::UNREADABLE, "not a regular file");
    PageFile file;
    file.outcome = PageFile::FOUND;
    // A failed read returns a new PageFile, so partial content is dropped.
    if (readContent && !readAll(opened.fd, file.content))
        return refused(PageFile::UNREADABLE, std::strerror(errno));
    return file;
}

const char* mimeTypeOf(const std::string& path) {
    static const struct {
        const char* extension;
        const char* type;
    } types[] = {
        {".html", "text/html"},  {".htm", "text/html"},      {".css", "text/css"},       {".js", "text/javascript"},
        {".mjs", "text/javascript"}, {".json", "application/json"}, {".png", "image/png"}, {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"}, {".gif", "image/gif"},      {".svg", "image/svg+xml"},  {".webp", "image/webp"},
        {".woff", "font/woff"},  {".woff2", "font/woff2"},   {".ttf", "font/ttf"},       {".otf", "font/otf"},
        {".txt", "text/plain"},  {".xml", "application/xml"},
    };
    // Compares the end of the path, ignoring ASCII case: /A.HTML gives text/html. Each extension
    // starts with its dot, so at most one entry can match and their order does not matter.
    for (const auto& t : types) {
        const size_t length = std::strlen(t.extension);
        if (path.size() > length && g_ascii_strcasecmp(path.c_str() + path.size() - length, t.extension) == 0)
            return t.type;
    }
    return "application/octet-stream";
}

void registerPageScheme(WebKitWebContext* context, const BaseDirectory& base, WebUiLog& log) {
    webkit_web_context_register_uri_scheme(context, pageScheme, servePageRequest, new ServedFolder{base, log},
                                           [](gpointer data) { delete static_cast<ServedFolder*>(data); });
}

} // namespace WebUi
