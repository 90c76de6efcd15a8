// The one folder a view may load from, and the addresses its files have. Pages are served under
// their own scheme, so that every load from the folder, subresources too, passes the layer's own
// real-path check (PageFiles.h) instead of the engine's file loader.
#pragma once

#include <optional>
#include <string>

namespace WebUi {

// Files of the base directory are tarn-webui://base/<path under the folder>.
extern const char* const pageScheme;
extern const char* const pageUriPrefix;

// Makes a path absolute against the working directory, takes "\" as a separator and removes
// "." and ".." lexically. The file need not exist.
std::string normalisePath(const std::string& path);

class BaseDirectory {
public:
    BaseDirectory() = default;
    explicit BaseDirectory(const std::wstring& directory);

    bool isSet() const { return !path.empty(); }
    // The normalised folder, ending in "/".
    const std::string& folder() const { return path; }

    // The full path of a page name (relative names resolve against the folder).
    std::string resolve(const std::wstring& file) const;
    bool contains(const std::string& fullPath) const;
    // The page address of a full path that contains() holds.
    std::string uriOf(const std::string& fullPath) const;
    // The file a page address names: the folder followed by the decoded path, not yet resolved
    // (PageFiles.h decides on its real path). Nothing for any other address.
    std::optional<std::string> requestedPath(const std::string& uri) const;

private:
    std::string path;
};

} // namespace WebUi
