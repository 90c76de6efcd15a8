/*
 * Converts between wide strings and UTF-8 one code point at a time, without using the locale.
 * Malformed input does not fail: what cannot be represented becomes U+FFFD in either direction.
 * Each wchar_t is taken as a whole code point, so characters above U+FFFF rely on a 32-bit
 * wchar_t.
 */
#include "WideString.h"

namespace WebUi {
namespace {

const char32_t replacementCharacter = 0xFFFD;

// U+20AC takes the three-byte branch and becomes E2 82 AC. Surrogates and values above U+10FFFF
// are replaced first.
void appendUtf8(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = replacementCharacter;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so fromUtf8 needs its overlong test for three and
    // four bytes only.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace

std::string toUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        appendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = sequenceLength(lead);
        if (length == 0 || i + length > text.size()) {
            out += static_cast<wchar_t>(replacementCharacter);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (!valid || overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += static_cast<wchar_t>(replacementCharacter);
            // Skips one byte and not the whole sequence, so E2 41 42 gives U+FFFD, A and B.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(code);
        i += length;
    }
    return out;
}

std::wstring fromUtf8(const char* text) {
    return text ? fromUtf8(std::string(text)) : std::wstring();
}

} // namespace WebUi
