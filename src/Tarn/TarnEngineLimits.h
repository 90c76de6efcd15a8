// Values the engine's mesh generators cannot take: it asserts (aborting the process) or runs
// out of memory on them, so the readers refuse them first with a clear error.
#pragma once

#include <OgreException.h>
#include <OgreStringConverter.h>

namespace Tarn {

/// The generators count a mesh's vertices, (xSegments + 1) * (ySegments + 1), in an int and refuse
/// more than 65536; a count above this one lets that product wrap past their check and the mesh
/// overrun its buffers.
const int MAX_SEGMENT_COUNT = 32767;

/// Refuses a segment count outside 1 to MAX_SEGMENT_COUNT for the named attribute of the named object.
inline void CheckSegmentCount(int segments, const char* attribute, const Ogre::String& objectName,
                              const char* source)
{
    if (segments < 1 || segments > MAX_SEGMENT_COUNT)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid ") + attribute + " of " + objectName + " (1 to " +
                        Ogre::StringConverter::toString(MAX_SEGMENT_COUNT) + "): " +
                        Ogre::StringConverter::toString(segments),
                    source);
}

} // namespace Tarn
