// The viewer's window icon, read from the PNG pictures of media/icons.
#pragma once

#include <string>
#include <vector>

namespace OgreBites {

/// The pictures tarnvale-16.png to tarnvale-128.png of the folder, one after the other as
/// _NET_WM_ICON wants them: width, height, then each pixel as ARGB, row by row. A picture that
/// is missing or cannot be read is the engine's error.
std::vector<unsigned long> readWindowIcon(const std::string& iconFolder);

} // namespace OgreBites
