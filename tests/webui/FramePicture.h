// A rendered frame saved as a picture, for looking at a page the way the viewer shows it.
#pragma once

#include "WebViewHarness.h"

#include <string>

namespace WebUiTest {

// Writes the frame laid over a plain grey (0..255) as an RGB PNG file. Throws std::runtime_error
// when the file cannot be written.
void writeFramePicture(const Frame& frame, int grey, const std::string& path);

} // namespace WebUiTest
