// The real-path check on every file a page asks for, and the scheme handler that serves the base
// directory with it. "Inside" is decided on the file actually opened: the path the address names,
// with every symbolic link and ".." resolved by the system, against the folder's own real path.
#pragma once

#include "BaseDirectory.h"
#include "WebUiLog.h"

#include <wpe/webkit.h>

#include <string>

namespace WebUi {

struct PageFile {
    enum Outcome { FOUND, OUTSIDE, UNREADABLE };
    Outcome outcome = UNREADABLE;
    std::string reason; // why not FOUND
    std::string content; // FOUND, when read
};

// Opens the file uri names and checks it; reads it only when readContent is set. A named pipe or
// device is UNREADABLE without ever blocking.
PageFile openPageFile(const BaseDirectory& base, const std::string& uri, bool readContent);

// The type a file is served with, from the extension of its path (the engine ignores a style
// sheet or script of another type).
const char* mimeTypeOf(const std::string& path);

// Serves pageScheme from base for the context's views; refusals go to log. Both must outlive the
// context.
void registerPageScheme(WebKitWebContext* context, const BaseDirectory& base, WebUiLog& log);

} // namespace WebUi
