// The engine tarnscene loads into: a root with a GL render system and a hidden window, so
// every reader (render textures, shadows, particle templates) works as in the viewer without
// showing anything, and the viewer's shader system. The engine's log stays in memory; TarnView::EngineWarnings picks from it.
#pragma once

#include "ToolCommandLine.h"

#include "view/ShaderSystem.h"

#include <OgrePrerequisites.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TarnTools {

/// The engine could not be started (for example no X display for the hidden GL window).
class EngineStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ToolEngine
{
public:
    /// The group the scene and its resources go in, the one the viewer uses.
    static const char* const RESOURCE_GROUP;
    /// The tool's own camera, which gives the window its viewport; not part of any scene.
    static const char* const VIEW_CAMERA;

    /// Throws EngineStartError.
    explicit ToolEngine(RenderSystemChoice renderSystem);
    ~ToolEngine();
    ToolEngine(const ToolEngine&) = delete;
    ToolEngine& operator=(const ToolEngine&) = delete;

    Ogre::RenderWindow* GetWindow() const { return window; }
    /// A generic scene manager shown in the window through VIEW_CAMERA.
    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }
    Ogre::Log* GetLog() const;
    TarnView::ShaderSystem& GetShaderSystem() const { return *shaderSystem; }

    /// Makes the folders the locations of RESOURCE_GROUP and initialises it, so its scripts are
    /// parsed before the scene asks for materials. Engine errors pass through.
    void AddResourceFolders(const std::vector<std::string>& folders);

    /// A new scene manager in place of the old one and an empty resource group, so the next
    /// scene loads as into a new engine; the scene of the old manager must be gone.
    void StartFreshScene();

private:
    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    std::unique_ptr<TarnView::ShaderSystem> shaderSystem;
};

} // namespace TarnTools
