// The script side of the view: a user script that defines the host's objects in the page and
// reports what the pointer is over, and the reading of the messages it posts.
#pragma once

#include <string>
#include <vector>

typedef struct _JSCValue JSCValue;

namespace WebUi {

// The name under which the page posts to the host (window.webkit.messageHandlers.<name>).
extern const char* const scriptMessageHandlerName;

struct ScriptObject {
    std::wstring name;
    std::vector<std::wstring> callbacks;
};

// Defines every object with its callbacks; safe to run again in a page that has them.
std::string objectsScript(const std::vector<ScriptObject>& objects);
// Reports cursor, tooltip and keyboard focus changes; runs once per page at document start.
std::string watchScript();

struct ScriptMessage {
    enum Kind { UNKNOWN, CALL, CURSOR, TOOLTIP, FOCUS };
    Kind kind = UNKNOWN;
    std::wstring object;   // CALL
    std::wstring name;     // CALL: the callback
    std::vector<std::wstring> args; // CALL
    std::wstring text;     // CURSOR, TOOLTIP
    bool focused = false;  // FOCUS
};

ScriptMessage readScriptMessage(JSCValue* message);

} // namespace WebUi
