// Conversions between the layer's wide strings and the UTF-8 that WebKit and the file system use.
#pragma once

#include <string>

namespace WebUi {

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);
std::wstring fromUtf8(const char* text); // nullptr gives an empty string

} // namespace WebUi
