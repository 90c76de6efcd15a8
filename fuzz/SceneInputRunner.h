// Loads one scene input at a time into the shared test engine and then puts the engine back as
// it was before the input: a fresh scene manager, and none of the meshes, materials, textures,
// skeletons, resource groups or locations the load made, and the materials it changed restored.
// A scene that loads is drawn once before it goes.
// Inputs therefore cannot affect one another, and memory does not grow from one to the next.
// The fuzz target, the regression replay and the bad-input suite all load through it.
#pragma once

#include "Tarn/TarnScene.h"

#include <OgrePrerequisites.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnFuzz {

struct LoadOutcome
{
    bool loaded = false;
    /// Of the engine exception that refused the input; empty when it loaded.
    std::string typeName;
    std::string description;
    std::string source;
    /// Where the loader says the load stopped, as Tarn::FormatLocation writes it.
    std::string location;
    /// The loader's warnings, as Tarn::FormatProblem writes them.
    std::vector<std::string> warnings;
    /// With KEEP_GOING, the errors of what the load left out, as Tarn::FormatProblem writes them.
    std::vector<std::string> errors;
    /// How many pieces the file was read ahead in; 0 when it was read on the loading thread.
    size_t readAheadPieces = 0;
};

/// How to load, beyond the viewer's own options.
struct LoadRequest
{
    Ogre::uint32 extraOptions = 0;
    /// The scene's own settings when null.
    const Tarn::TarnScene::ReadAheadSettings* readAhead = nullptr;
    Tarn::TarnSceneLoadCallback* callback = nullptr;
};

class SceneInputRunner
{
public:
    /// The runner of this process; the first call starts the engine (a hidden GL window).
    static SceneInputRunner& Instance();

    /// Loads XML text, as the viewer's load options plus XML_TEXT_INPUT.
    LoadOutcome LoadText(const std::string& text);
    /// Loads XML text as the fuzz target does: inputs of odd length also with KEEP_GOING, which
    /// reads on past every node or object that fails; the others stop at the first error.
    LoadOutcome LoadFuzzInput(const std::string& text);
    /// Loads a scene file from the file system.
    LoadOutcome LoadFile(const std::string& path);
    LoadOutcome LoadFile(const std::string& path, const LoadRequest& request);
    LoadOutcome LoadText(const std::string& text, const LoadRequest& request);

    ~SceneInputRunner();
    SceneInputRunner(const SceneInputRunner&) = delete;
    SceneInputRunner& operator=(const SceneInputRunner&) = delete;

private:
    SceneInputRunner();
    LoadOutcome Load(const std::string& fileNameOrText, Ogre::uint32 options, const LoadRequest& request = {});

    struct EngineSnapshot;
    std::unique_ptr<EngineSnapshot> snapshot;
    Ogre::SceneManager* sceneManager = nullptr;
};

} // namespace TarnFuzz
