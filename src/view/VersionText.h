// What --version prints for the project's programs: the program's name and the project's
// version on the first line, as manual page generators and packagers expect, then the engine's.
#pragma once

#include <string>

namespace TarnView {

/// "PROGRAM VERSION", then "OGRE MAJOR.MINOR.PATCH (NAME)", each on a line of its own.
std::string versionText(const std::string& program);

} // namespace TarnView
