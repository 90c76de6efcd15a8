#include "JsonText.h"

#include <cstdio>

namespace TarnView {

namespace {

/// The length of the well-formed UTF-8 sequence of more than one byte that starts at the position,
/// or 0 when none does there (a stray byte, a cut sequence, an overlong form, a surrogate, a code
/// point past U+10FFFF).
size_t multiByteSequenceLength(const std::string& text, size_t position)
{
    const auto byte = [&text](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(position);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || position + length > text.size())
        return 0;
    if (byte(position + 1) < low || byte(position + 1) > high)
        return 0;
    for (size_t index = position + 2; index < position + length; ++index)
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    return length;
}

void appendUnicodeEscape(unsigned int code, std::string& quoted)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    quoted += escape;
}

void appendAscii(char c, MarkupEscaping markup, std::string& quoted)
{
    switch (c)
    {
    case '"': quoted += "\\\""; return;
    case '\\': quoted += "\\\\"; return;
    case '\b': quoted += "\\b"; return;
    case '\f': quoted += "\\f"; return;
    case '\n': quoted += "\\n"; return;
    case '\r': quoted += "\\r"; return;
    case '\t': quoted += "\\t"; return;
    default: break;
    }
    const bool markupCharacter = c == '<' || c == '>' || c == '&';
    if (static_cast<unsigned char>(c) < 0x20 || (markupCharacter && markup == MarkupEscaping::Escaped))
        appendUnicodeEscape(static_cast<unsigned char>(c), quoted);
    else
        quoted += c;
}

} // namespace

std::string quotedJson(const std::string& text, MarkupEscaping markup)
{
    std::string quoted = "\"";
    for (size_t position = 0; position < text.size(); ++position)
    {
        const char c = text[position];
        if (static_cast<unsigned char>(c) < 0x80)
        {
            appendAscii(c, markup, quoted);
            continue;
        }
        // Well-formed UTF-8 passes through unchanged; any other byte is not text JSON can hold
        // and becomes the replacement character.
        const size_t length = multiByteSequenceLength(text, position);
        if (length == 0)
        {
            quoted += "\\ufffd";
            continue;
        }
        quoted.append(text, position, length);
        position += length - 1;
    }
    return quoted + "\"";
}

} // namespace TarnView
