#include "Tarn/TarnVersion.h"

#include <OgrePrerequisites.h>
#include <OgreStringConverter.h>
#include <OgreStringVector.h>
#include <OgreString.h>

namespace Tarn {

Version::Version(const Ogre::String& text)
{
    if (text.empty())
        return;
    const Ogre::StringVector pieces = Ogre::StringUtil::split(text, ".", 3);
    for (size_t i = 0; i < pieces.size() && i < 3; ++i)
        components[i] = Ogre::StringConverter::parseInt(pieces[i], 0);
}

Ogre::String Version::ToString() const
{
    int last = 2;
    while (last > 0 && components[last] == 0)
        --last;
    Ogre::String text = Ogre::StringConverter::toString(components[0]);
    for (int i = 1; i <= last; ++i)
        text += "." + Ogre::StringConverter::toString(components[i]);
    return text;
}

int Version::ToInt() const
{
    return components[0] * 10000 + components[1] * 100 + components[2];
}

Version Version::Engine()
{
    return Version(OGRE_VERSION_MAJOR, OGRE_VERSION_MINOR, OGRE_VERSION_PATCH);
}

} // namespace Tarn
