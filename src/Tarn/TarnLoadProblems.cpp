/*
 * Shortens long values and adds known locations for the text of problem messages.
 */
#include "Tarn/TarnLoadProblems.h"

#include <OgreStringConverter.h>

namespace Tarn {

Ogre::String MessageValue(const Ogre::String& value)
{
    if (value.size() <= MESSAGE_VALUE_LENGTH)
        return value;
    // Cut before a UTF-8 continuation byte, never through a character.
    size_t cut = MESSAGE_VALUE_LENGTH;
    // value[cut] is the first byte dropped: when it lies inside a character, cut steps back to the
    // lead byte and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return value.substr(0, cut) + "\xE2\x80\xA6";
}

Ogre::String FormatProblem(const TarnSceneProblem& problem)
{
    if (!problem.location.IsKnown())
        return problem.description;
    return problem.description + " at " + FormatLocation(problem.location);
}

} // namespace Tarn
