/*
 * Builds the text of an error with its place in the scene, and writes errors to the engine's log.
 * The overloads that take an exception pick its text and hand over to those that take a string.
 */
#include "view/ErrorText.h"

#include <OgreException.h>
#include <OgreLogManager.h>

namespace TarnView {

std::string errorText(const Ogre::Exception& error, const Tarn::TarnSceneLocation& place)
{
    return errorText(error.getDescription(), place);
}

std::string errorText(const std::string& description, const Tarn::TarnSceneLocation& place)
{
    if (!place.IsKnown())
        return description;
    return description + "\n  at " + Tarn::FormatLocation(place);
}

void logError(const Ogre::Exception& error, const Tarn::TarnSceneLocation& place)
{
    logError(errorText(error.getFullDescription(), place));
}

void logError(const std::string& text)
{
    // Null when no log manager exists; the text is then dropped.
    Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr();
    if (logs != nullptr && logs->getDefaultLog() != nullptr)
        logs->logError(text);
}

} // namespace TarnView
