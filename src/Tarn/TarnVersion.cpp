/*
 * Turns dotted text into numeric components, and those back into short text or a single number.
 */
#include "Tarn/TarnVersion.h"

#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreStringConverter.h>

namespace Tarn {

Version::Version(const Ogre::String& text)
{
    // Every '.' starts the next component, so an empty piece is 0 ("1..2" is 1.0.2).
    size_t start = 0;
    for (int& component : components)
    {
        // Without a further dot the count wraps to a huge value, which substr cuts at the text's
        // end.
        const size_t dot = text.find('.', start);
        component = TarnUtilities::ParseDecimalInt(text.substr(start, dot - start).c_str());
        if (dot == Ogre::String::npos)
            break;
        start = dot + 1;
    }
}

Ogre::String Version::ToString() const
{
    // Trailing zeros are dropped but the first component stays: 1.2.0 gives "1.2", 0.0.0 gives
    // "0".
    int last = 2;
    while (last > 0 && components[last] == 0)
        --last;
    Ogre::String text = Ogre::StringConverter::toString(components[0]);
    for (int i = 1; i <= last; ++i)
        text += "." + Ogre::StringConverter::toString(components[i]);
    return text;
}

long long Version::ToInt() const
{
    // 1.12.3 gives 11203; numeric order matches version order while the last two components stay
    // within 0 to 99.
    return components[0] * 10000LL + components[1] * 100LL + components[2];
}

Version Version::Engine()
{
    return Version(OGRE_VERSION_MAJOR, OGRE_VERSION_MINOR, OGRE_VERSION_PATCH);
}

} // namespace Tarn
