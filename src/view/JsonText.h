// Text as a JSON string literal, the one rule for every JSON the viewer and tarnscene write.
#pragma once

#include <string>

namespace TarnView {

enum class MarkupEscaping { Kept, Escaped };

/// The text between double quotes: quotes, backslashes and control characters escaped;
/// well-formed UTF-8 passes through and every other byte becomes U+FFFD. With
/// MarkupEscaping::Escaped, "<", ">" and "&" are written as \u escapes too, so that a literal
/// placed in a page's script can never hold "</script>" or markup.
std::string quotedJson(const std::string& text, MarkupEscaping markup = MarkupEscaping::Kept);

} // namespace TarnView
