// One load of a scene file the way the tool's arguments ask for it, with everything the
// report needs afterwards: the scene object, or the loader's message and where it stopped.
#pragma once

#include "Diagnostic.h"
#include "ToolCommandLine.h"

#include "Tarn/TarnScene.h"

#include <memory>
#include <string>
#include <vector>

namespace TarnTools {

class ToolEngine;

struct LoadOutcome
{
    /// Kept after a failure too: it knows where the load stopped.
    std::unique_ptr<Tarn::TarnScene> scene;
    bool succeeded = false;
    /// The exception's description, and where the load stopped when the loader could place it.
    Diagnostic error;
    /// The loader's warnings about the file, each with its place, then what the engine logged as
    /// a warning or error during the load.
    std::vector<Diagnostic> warnings;
};

/// Makes the scene file's folder and then each --group-dir a location of the tool's resource
/// group and loads the scene into the engine's scene manager. Never throws for a scene problem.
LoadOutcome LoadSceneFile(ToolEngine& engine, const ToolArguments& arguments, Tarn::TarnSceneLoadCallback* callback);

} // namespace TarnTools
