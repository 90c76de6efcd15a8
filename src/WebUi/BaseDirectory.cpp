/*
 * Translates between page names, absolute paths and page addresses for one folder. Paths are
 * normalised as text alone, without asking the file system, so links are not followed here. The
 * constructor stores the folder in that normal form with a closing slash, and the prefix test, the
 * joining of names and the cutting of addresses all rely on both. The way back from an address to
 * a path leaves its result unnormalised.
 */
#include "BaseDirectory.h"

#include "GObjectPtr.h"
#include "WebUi.h"
#include "WideString.h"

#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace WebUi {

const char* const pageScheme = "tarn-webui";
const char* const pageUriPrefix = "tarn-webui://base/";

namespace {

struct GUriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

std::string workingDirectory() {
    GCharPtr cwd(g_get_current_dir());
    return cwd.get();
}

std::string withSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Empty and "." segments are dropped and ".." takes away the segment before it, or nothing at the
// root: "/a/./b//../c" gives "a" and "c".
std::vector<std::string> lexicalSegments(const std::string& absolutePath) {
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= absolutePath.size()) {
        size_t end = absolutePath.find('/', start);
        if (end == std::string::npos)
            end = absolutePath.size();
        const std::string segment = absolutePath.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

} // namespace

std::wstring getCurrentWorkingDirectory() {
    std::string cwd = workingDirectory();
    while (cwd.size() > 1 && cwd.back() == '/')
        cwd.pop_back();
    return fromUtf8(cwd);
}

std::string normalisePath(const std::string& path) {
    std::string slashed = withSlashes(path);
    // An empty path becomes the working directory itself.
    if (slashed.empty() || slashed.front() != '/')
        slashed = workingDirectory() + "/" + slashed;
    std::string result;
    for (const std::string& segment : lexicalSegments(slashed))
        result += "/" + segment;
    return result.empty() ? "/" : result;
}

BaseDirectory::BaseDirectory(const std::wstring& directory) {
    if (directory.empty())
        throw std::invalid_argument("WebCore::setBaseDirectory: the base directory is empty");
    path = normalisePath(toUtf8(directory));
    // The closing slash keeps a folder "/a/b" from matching "/a/bc/x" in contains().
    if (path.back() != '/')
        path += '/';
}

std::string BaseDirectory::uriOf(const std::string& fullPath) const {
    GCharPtr escaped(g_uri_escape_string(fullPath.c_str() + path.size(), "/", FALSE));
    return pageUriPrefix + std::string(escaped.get());
}

std::string BaseDirectory::resolve(const std::wstring& file) const {
    const std::string name = withSlashes(toUtf8(file));
    return normalisePath(!name.empty() && name.front() == '/' ? name : path + name);
}

bool BaseDirectory::contains(const std::string& fullPath) const {
    return isSet() && fullPath.size() > path.size() && fullPath.compare(0, path.size(), path) == 0;
}

std::optional<std::string> BaseDirectory::requestedPath(const std::string& uri) const {
    // The path must stay encoded here, or the unescaping below would decode it a second time and
    // turn "%2541" into "A" instead of "%41".
    std::unique_ptr<GUri, GUriDeleter> parsed(g_uri_parse(uri.c_str(), G_URI_FLAGS_ENCODED_PATH, nullptr));
    if (!isSet() || !parsed || g_strcmp0(g_uri_get_scheme(parsed.get()), pageScheme) != 0 ||
        g_strcmp0(g_uri_get_host(parsed.get()), "base") != 0)
        return std::nullopt;
    // Decoded once, as a file loader would, and only after the parser removed the dot segments it
    // sees: the separators and dots that "%2F" and "%2e" hide are left for the system to resolve,
    // so the real-path check judges what the address really names. "%00" gives nothing.
    GCharPtr decoded(g_uri_unescape_string(g_uri_get_path(parsed.get()), nullptr));
    if (!decoded || decoded.get()[0] != '/')
        return std::nullopt;
    // The folder already ends in a slash, so the one that starts the decoded path is skipped.
    return path + (decoded.get() + 1);
}

} // namespace WebUi
