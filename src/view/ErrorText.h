// What a person reads about an error that stopped a load or the viewer: the error's own words
// and where in the scene file it happened. The operation, source file and line that threw it
// mean nothing to them; those go to the engine's log.
#pragma once

#include <Tarn/TarnSourceLocation.h>

#include <string>

namespace Ogre {
class Exception;
}

namespace TarnView {

/// The exception's description, then "\n  at FILE:LINE:COLUMN (ELEMENT PATH)" when the place is
/// known.
std::string errorText(const Ogre::Exception& error, const Tarn::TarnSceneLocation& place = Tarn::TarnSceneLocation());

/// The same for an error known by its description alone (another kind of exception, or a
/// problem a load kept).
std::string errorText(const std::string& description,
                      const Tarn::TarnSceneLocation& place = Tarn::TarnSceneLocation());

/// Writes the exception's full description (with the operation, source file and line that threw
/// it), then the place when known, as an error to the engine's default log, when the engine has
/// one.
void logError(const Ogre::Exception& error, const Tarn::TarnSceneLocation& place = Tarn::TarnSceneLocation());

/// Writes the text as an error to the engine's default log, when the engine has one.
void logError(const std::string& text);

} // namespace TarnView
