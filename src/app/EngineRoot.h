// The engine's root with its plug-ins loaded once it exists, not inside its constructor. A
// plug-in that throws while it starts (a render system that cannot reach the X server, say)
// would otherwise be unloaded again by the failing constructor before anyone reads the error,
// and the exception's texts and destructor live in that plug-in's code.
// Its work queue is one that stops without hanging (view/EngineWorkQueue.h).
#pragma once

#include "view/EngineWorkQueue.h"

#include <OgreRoot.h>

namespace OgreBites {

class EngineRoot : public Ogre::Root
{
public:
    EngineRoot(const Ogre::String& configFile, const Ogre::String& logFile) : Ogre::Root("", configFile, logFile)
    {
        TarnView::replaceWorkQueue(*this);
    }

    /// The plug-ins that the file names, as the engine's own start-up reads them.
    using Ogre::Root::loadPlugins;
};

} // namespace OgreBites
