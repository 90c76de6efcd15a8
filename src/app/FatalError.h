// How the viewer reports the error that ends it.
#pragma once

#include <cstddef>
#include <string>

namespace OgreBites {

/// Setting this variable (to anything but empty) keeps the message box away, for scripted and
/// test runs where nobody would close it. The text still goes to standard error.
constexpr const char* noMessageBoxVariable = "TARNVALE_NO_MESSAGE_BOX";

/// The message box does not wrap its text and grows as wide as its longest line; this many
/// characters keep it within a 1024-pixel-wide screen.
constexpr std::size_t messageBoxColumns = 90;

/// Writes the text to standard error and, when a display is available and the box is not
/// turned off, shows it in a modal error box titled "An exception has occurred!". When the box
/// cannot be shown, standard error says so in one line after the text.
void reportFatalError(const std::string& text);

/// The text with every line longer than the given width broken at its last space within the
/// width, or inside a word (a long path) that has none. Existing line breaks stay.
std::string wrapLines(const std::string& text, std::size_t columns);

} // namespace OgreBites
