// Where in a scene or model file a load failed, as the loader reports it. The readers' means of
// finding that place are in TarnXmlSource.h.
#pragma once

#include <OgrePrerequisites.h>

namespace Tarn {

struct TarnSceneLocation
{
    Ogre::String fileName;
    int line = 0;
    int column = 0;
    /// Element path from the root, for example scene/nodes/node[name=Arm]/entity.
    Ogre::String elementPath;

    bool IsKnown() const { return line > 0 || !fileName.empty() || !elementPath.empty(); }
};

/// "FILE:LINE:COLUMN (ELEMENT PATH)"; parts that are not known are left out.
Ogre::String FormatLocation(const TarnSceneLocation& location);

} // namespace Tarn
