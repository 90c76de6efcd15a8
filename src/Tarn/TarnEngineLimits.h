// Values the engine's mesh generators cannot take: it asserts (aborting the process) or runs
// out of memory on them, so the readers refuse them first with a clear error.
#pragma once

#include <OgreException.h>
#include <OgreStringConverter.h>

namespace Tarn {

/// Refuses a segment count below 1 for the named attribute of the named object.
inline void CheckSegmentCount(int segments, const char* attribute, const Ogre::String& objectName,
                              const char* source)
{
    if (segments < 1)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid ") + attribute + " of " + objectName + " (at least 1): " +
                        Ogre::StringConverter::toString(segments),
                    source);
}

} // namespace Tarn
