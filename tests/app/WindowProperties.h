// A window's properties as the X server holds them, read through Xlib on the display that
// DISPLAY names: what a window manager or a task bar knows the window by.
#pragma once

#include <string>
#include <vector>

namespace WindowProperties {

/// The bytes of an 8-bit property (a title, WM_CLASS), whatever its type; empty when unset.
std::string bytes(const std::string& window, const std::string& property);

/// The values of a 32-bit property (_NET_WM_ICON); empty when unset.
std::vector<unsigned long> cardinals(const std::string& window, const std::string& property);

/// The type of the property ("UTF8_STRING", "STRING", ...), empty when unset.
std::string type(const std::string& window, const std::string& property);

} // namespace WindowProperties
