// The viewer's resource groups: the scene's folders, and the overlay scripts with the cursor.
#pragma once

namespace OgreBites {

inline constexpr const char* sceneGroup = "Essential";
inline constexpr const char* overlayGroup = "Overlays";

} // namespace OgreBites
