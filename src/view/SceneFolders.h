// The folders a scene's resources come from: the scene file's own folder, then every folder the
// user added. A folder named twice (by another spelling or through a link, say) counts once: the
// engine would otherwise read its scripts twice and refuse every material in it as a duplicate.
#pragma once

#include <string>
#include <vector>

namespace TarnView {

/// Absolute, normalised folders in the order given, the scene's folder first; later copies of a
/// folder already listed are dropped.
std::vector<std::string> sceneResourceFolders(const std::string& sceneFile,
                                              const std::vector<std::string>& extraFolders);

} // namespace TarnView
