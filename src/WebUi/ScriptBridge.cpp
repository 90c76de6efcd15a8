/*
 * Builds the JavaScript that runs in a page and decodes the messages it posts back. objectsScript
 * and watchScript post plain objects whose kind word kindOf maps to a ScriptMessage kind, so the
 * words and property names in the script text and in readScriptMessage have to change together.
 * Host names pass through quoted before they enter a script, while wheelScript inserts only
 * numbers. Nothing is kept between calls here; the last cursor and tooltip live in the page.
 */
#include "ScriptBridge.h"

#include "GObjectPtr.h"
#include "WideString.h"

#include <jsc/jsc.h>

namespace WebUi {

// Spliced into the scripts unquoted after a dot, so it has to stay a valid JavaScript identifier.
const char* const scriptMessageHandlerName = "tarnWebUi";

namespace {

// A JSON string literal, which is also a valid JavaScript string literal.
std::string quoted(const std::wstring& text) {
    std::string out = "\"";
    // Works byte by byte: every byte of a multi-byte UTF-8 character is 0x80 or more, so none
    // matches a case below and the character passes through whole.
    for (char c : toUtf8(text)) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            // The two halves of the byte give the last two digits: a newline, 0x0A, ends as 000a.
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An absent property reads as undefined, which fails the string test, so a missing or non-string
// value gives the same result as an empty string.
std::wstring stringProperty(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get()))
        return {};
    GCharPtr text(jsc_value_to_string(value.get()));
    return fromUtf8(text.get());
}

std::vector<std::wstring> stringArrayProperty(JSCValue* object, const char* name) {
    std::vector<std::wstring> items;
    GObjectPtr<JSCValue> array(jsc_value_object_get_property(object, name));
    if (!array || !jsc_value_is_array(array.get()))
        return items;
    GObjectPtr<JSCValue> length(jsc_value_object_get_property(array.get(), "length"));
    const int count = length ? jsc_value_to_int32(length.get()) : 0;
    for (int i = 0; i < count; ++i) {
        GObjectPtr<JSCValue> item(jsc_value_object_get_property_at_index(array.get(), i));
        // Converts instead of skipping, so a number 5 arrives as the text 5 and each item keeps
        // its position.
        GCharPtr text(jsc_value_to_string(item.get()));
        items.push_back(fromUtf8(text.get()));
    }
    return items;
}

// The match is exact and case-sensitive; any other word, or the empty one from a missing kind, is
// UNKNOWN.
ScriptMessage::Kind kindOf(const std::wstring& word) {
    if (word == L"call") return ScriptMessage::CALL;
    if (word == L"cursor") return ScriptMessage::CURSOR;
    if (word == L"tooltip") return ScriptMessage::TOOLTIP;
    if (word == L"focus") return ScriptMessage::FOCUS;
    return ScriptMessage::UNKNOWN;
}

} // namespace

std::string objectsScript(const std::vector<ScriptObject>& objects) {
    // The trailing commas are harmless, since a JavaScript array literal ignores a final one:
    // object a with callback f gives [["a",["f",]],], and no objects give [].
    std::string table = "[";
    for (const ScriptObject& object : objects) {
        table += "[" + quoted(object.name) + ",[";
        for (const std::wstring& callback : object.callbacks)
            table += quoted(callback) + ",";
        table += "]],";
    }
    table += "]";
    // An object already in the page is extended in place and keeps its other properties. The
    // handler is looked up once, when the script runs, so it must be registered by then. A call
    // f(1, true) posts the args "1" and "true" and returns undefined to the page.
    return "(function () {\n"
           "  'use strict';\n"
           "  const handler = window.webkit.messageHandlers." + std::string(scriptMessageHandlerName) + ";\n"
           "  for (const [objectName, callbacks] of " + table + ") {\n"
           "    const target = (typeof window[objectName] === 'object' && window[objectName]) || {};\n"
           "    for (const callbackName of callbacks) {\n"
           "      target[callbackName] = function (...args) {\n"
           "        handler.postMessage({ kind: 'call', object: objectName, name: callbackName,\n"
           "                              args: args.map(String) });\n"
           "      };\n"
           "    }\n"
           "    window[objectName] = target;\n"
           "  }\n"
           "})();\n";
}

std::string wheelScript(int x, int y, int vertical, int horizontal) {
    // About three lines of text to a notch, as browsers scroll.
    const double pixelsPerUnit = 60.0 / 120.0;
    // The signs flip because scrollBy counts right and down as positive: one notch up, vertical
    // 120, gives dy -60.
    const std::string dx = std::to_string(-horizontal * pixelsPerUnit);
    const std::string dy = std::to_string(-vertical * pixelsPerUnit);
    // Climbs from the element under the point to the first ancestor with room left in that
    // direction. A list already at its top is therefore passed over on an upward turn and its
    // parent scrolls instead. A point with no element under it falls through to the document.
    return "(function (dx, dy) {\n"
           "  'use strict';\n"
           "  const scrolls = (style) => style === 'auto' || style === 'scroll';\n"
           "  const canScroll = (e) => {\n"
           "    const style = getComputedStyle(e);\n"
           "    const down = dy > 0 ? e.scrollTop + e.clientHeight < e.scrollHeight : e.scrollTop > 0;\n"
           "    const right = dx > 0 ? e.scrollLeft + e.clientWidth < e.scrollWidth : e.scrollLeft > 0;\n"
           "    return (dy !== 0 && scrolls(style.overflowY) && down) || (dx !== 0 && scrolls(style.overflowX) && right);\n"
           "  };\n"
           "  let target = document.elementFromPoint(" + std::to_string(x) + ", " + std::to_string(y) + ");\n"
           "  while (target && target !== document.documentElement && !canScroll(target))\n"
           "    target = target.parentElement;\n"
           "  (target && target !== document.documentElement ? target : document.scrollingElement || document.documentElement)\n"
           "    .scrollBy(dx, dy);\n"
           "})(" + dx + ", " + dy + ");";
}

std::string watchScript() {
    // cursor and tooltip start as null, so the first mouseover posts both, even 'auto' and an
    // empty title. closest lets a child show the title of an ancestor. The listeners run in the
    // capture phase, before the page's handlers on inner elements can stop the event. Moving
    // between two inputs posts focused false, then true.
    return "(function () {\n"
           "  'use strict';\n"
           "  const handler = window.webkit.messageHandlers." + std::string(scriptMessageHandlerName) + ";\n"
           "  let cursor = null, tooltip = null;\n"
           "  document.addEventListener('mouseover', function (event) {\n"
           "    const element = event.target instanceof Element ? event.target : null;\n"
           "    const nowCursor = element ? getComputedStyle(element).cursor : 'auto';\n"
           "    if (nowCursor !== cursor) {\n"
           "      cursor = nowCursor;\n"
           "      handler.postMessage({ kind: 'cursor', text: cursor });\n"
           "    }\n"
           "    const titled = element ? element.closest('[title]') : null;\n"
           "    const nowTooltip = titled ? titled.getAttribute('title') : '';\n"
           "    if (nowTooltip !== tooltip) {\n"
           "      tooltip = nowTooltip;\n"
           "      handler.postMessage({ kind: 'tooltip', text: tooltip });\n"
           "    }\n"
           "  }, true);\n"
           "  const editable = (element) => element instanceof HTMLElement &&\n"
           "    (element.isContentEditable || element.matches('input, textarea, select'));\n"
           "  document.addEventListener('focusin', function (event) {\n"
           "    handler.postMessage({ kind: 'focus', focused: editable(event.target) });\n"
           "  }, true);\n"
           "  document.addEventListener('focusout', function () {\n"
           "    handler.postMessage({ kind: 'focus', focused: false });\n"
           "  }, true);\n"
           "})();\n";
}

ScriptMessage readScriptMessage(JSCValue* message) {
    ScriptMessage read;
    if (!message || !jsc_value_is_object(message))
        return read;
    // The kind decides which fields are read; the rest keep their defaults, as they all do when
    // the message is not an object.
    read.kind = kindOf(stringProperty(message, "kind"));
    switch (read.kind) {
    case ScriptMessage::CALL:
        read.object = stringProperty(message, "object");
        read.name = stringProperty(message, "name");
        read.args = stringArrayProperty(message, "args");
        break;
    case ScriptMessage::CURSOR:
    case ScriptMessage::TOOLTIP:
        read.text = stringProperty(message, "text");
        break;
    case ScriptMessage::FOCUS: {
        GObjectPtr<JSCValue> focused(jsc_value_object_get_property(message, "focused"));
        // Uses JavaScript truthiness, so a missing focused property, being undefined, counts as
        // false.
        read.focused = focused && jsc_value_to_boolean(focused.get());
        break;
    }
    case ScriptMessage::UNKNOWN:
        break;
    }
    return read;
}

} // namespace WebUi
