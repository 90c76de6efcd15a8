// How the viewer reports the error that ends it.
#pragma once

#include <string>

namespace OgreBites {

/// Setting this variable (to anything but empty) keeps the message box away, for scripted and
/// test runs where nobody would close it. The text still goes to standard error.
constexpr const char* noMessageBoxVariable = "TARNVALE_NO_MESSAGE_BOX";

/// Writes the text to standard error and, when a display is available and the box is not
/// turned off, shows it in a modal error box titled "An exception has occurred!".
void reportFatalError(const std::string& text);

} // namespace OgreBites
