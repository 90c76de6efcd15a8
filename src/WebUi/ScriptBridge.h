// The script side of the view: a user script that defines the host's objects in the page and
// reports what the pointer is over, the reading of the messages it posts, and the scroll that a
// turn of the wheel makes.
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

// Scrolls what lies under (x, y) as a wheel turned there would: the innermost element that can
// still scroll that way, else the document. vertical and horizontal in wheel units (120 to a
// notch), positive up and left.
std::string wheelScript(int x, int y, int vertical, int horizontal);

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
