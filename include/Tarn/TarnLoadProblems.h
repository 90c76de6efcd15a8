// What a load reports besides success or failure: warnings about what a file says that the
// loader does not know or reads in another way, and, with KEEP_GOING, the errors of the objects it
// skipped. Each comes with its place in the file.
#pragma once

#include "Tarn/TarnSourceLocation.h"

#include <vector>

namespace Tarn {

struct TarnSceneProblem
{
    /// For example: unknown attribute "powerscale"
    Ogre::String description;
    TarnSceneLocation location;
    /// For a warning of a kind a file can hold hundreds of (one for every property of a scene
    /// editor's userData, say), what many of them are called, for example "properties of numeric
    /// types": a load reports only the first of the kind, with their number, when it ends.
    /// Empty for any other warning.
    Ogre::String countedAs;
};
typedef std::vector<TarnSceneProblem> TarnSceneProblems;

/// A value of the file as a message shows it: cut after MESSAGE_VALUE_LENGTH characters, with
/// "…" in place of the rest, so that a 10 MB attribute does not make a 10 MB message.
constexpr size_t MESSAGE_VALUE_LENGTH = 200;
Ogre::String MessageValue(const Ogre::String& value);

/// "DESCRIPTION at FILE:LINE:COLUMN (ELEMENT PATH)", or the description alone when the place is
/// not known.
Ogre::String FormatProblem(const TarnSceneProblem& problem);

} // namespace Tarn
