#include "VersionText.h"

#include <OgrePrerequisites.h>

namespace TarnView {

std::string versionText(const std::string& program)
{
    // The engine's headers name the version the program is built against; Debian's library
    // package of that version is what the program's package depends on.
    return program + " " TARN_VERSION "\n"
           "OGRE " + std::to_string(OGRE_VERSION_MAJOR) + "." + std::to_string(OGRE_VERSION_MINOR) + "." +
           std::to_string(OGRE_VERSION_PATCH) + " (" OGRE_VERSION_NAME ")\n";
}

} // namespace TarnView
