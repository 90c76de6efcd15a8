// The one folder a view may load from, and the checks that keep every load inside it.
#pragma once

#include <string>

namespace WebUi {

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
    // The folder as a file URI, ending in "/".
    std::string folderUri() const;

    // The full path of a page name (relative names resolve against the folder).
    std::string resolve(const std::wstring& file) const;
    bool contains(const std::string& fullPath) const;
    // True only for a file: URI (no host but localhost) whose path lies inside the folder.
    bool allowsUri(const std::string& uri) const;

private:
    std::string path;
};

} // namespace WebUi
