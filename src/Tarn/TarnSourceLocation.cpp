/*
 * Builds the text of a location left to right, starting from a placeholder when no file name is
 * set.
 */
#include "Tarn/TarnSourceLocation.h"

#include <OgreStringConverter.h>

namespace Tarn {

Ogre::String FormatLocation(const TarnSceneLocation& location)
{
    Ogre::String text = location.fileName.empty() ? Ogre::String("<scene text>") : location.fileName;
    if (location.line > 0)
        text += ":" + Ogre::StringConverter::toString(location.line) + ":" +
                Ogre::StringConverter::toString(location.column);
    if (!location.elementPath.empty())
        text += " (" + location.elementPath + ")";
    return text;
}

} // namespace Tarn
