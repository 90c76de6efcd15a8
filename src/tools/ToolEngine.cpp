/*
 * Starts the Ogre engine behind a hidden window and keeps it ready to load scenes one after
 * another. The constructor builds, in this order, a log kept in memory, the root with its
 * plug-ins, the window, the shader system and a first scene manager. AddResourceFolders then fills
 * the one resource group a scene uses. StartFreshScene throws away the scene manager and that
 * group and makes new ones, while root and window stay.
 */
#include "ToolEngine.h"

#include "view/EngineWorkQueue.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreParticleSystemManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <cstdlib>

namespace TarnTools {

const char* const ToolEngine::RESOURCE_GROUP = "Essential";
const char* const ToolEngine::VIEW_CAMERA = "tarnscene.ViewCamera";

namespace {

const char* const LOG_NAME = "tarnscene.log";

std::unique_ptr<Ogre::LogManager> CreateMemoryLog()
{
    // Ogre's Root makes a log manager of its own only when none exists, so this one has to be
    // there first.
    auto logManager = std::make_unique<Ogre::LogManager>();
    // No file, no console: the tool's output is its interface.
    logManager->createLog(LOG_NAME, true, false, true);
    return logManager;
}

struct RenderSystemNames
{
    const char* plugin;
    const char* engineName;
};

RenderSystemNames NamesOf(RenderSystemChoice choice)
{
    if (choice == RenderSystemChoice::GL3Plus)
        return {"RenderSystem_GL3Plus", "OpenGL 3+ Rendering Subsystem"};
    return {"RenderSystem_GL", "OpenGL Rendering Subsystem"};
}

void LoadPlugins(Ogre::Root& root, const RenderSystemNames& renderSystem)
{
    const std::string folder = TARN_OGRE_PLUGIN_DIR;
    for (const char* plugin : {renderSystem.plugin, "Plugin_ParticleFX", "Plugin_OctreeSceneManager", "Codec_STBI"})
        root.loadPlugin(folder + "/" + plugin);
}

/// Without a display the GL plug-in cannot make its window; say so before it tries.
void RequireDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        throw EngineStartError("no X display (DISPLAY is not set); the engine needs one for its hidden GL "
                               "window: run under Xvfb, for example xvfb-run tarnscene ...");
}

Ogre::RenderWindow* OpenHiddenWindow(Ogre::Root& root, const RenderSystemNames& names)
{
    Ogre::RenderSystem* renderSystem = root.getRenderSystemByName(names.engineName);
    if (!renderSystem)
        throw EngineStartError(std::string("the engine's render system ") + names.engineName + " (" + names.plugin +
                               ") is not available");
    // The root needs its render system before initialise, and initialise must come before the
    // window. The false keeps it from opening a window by itself.
    root.setRenderSystem(renderSystem);
    root.initialise(false);
    Ogre::NameValuePairList parameters;
    parameters["hidden"] = "true";
    return root.createRenderWindow("tarnscene", 320, 240, false, &parameters);
}

Ogre::SceneManager* CreateViewedSceneManager(Ogre::Root& root, Ogre::RenderWindow* window)
{
    // The window must have no viewport at this point, as Ogre refuses a second one at the same
    // Z-order.
    Ogre::SceneManager* sceneManager = root.createSceneManager();
    window->addViewport(sceneManager->createCamera(ToolEngine::VIEW_CAMERA));
    return sceneManager;
}

} // namespace

ToolEngine::ToolEngine(RenderSystemChoice renderSystem)
    : logManager(CreateMemoryLog())
{
    RequireDisplay();
    try
    {
        root = std::make_unique<Ogre::Root>("", "", "");
        TarnView::replaceWorkQueue(*root);
        LoadPlugins(*root, NamesOf(renderSystem));
        window = OpenHiddenWindow(*root, NamesOf(renderSystem));
        shaderSystem = std::make_unique<TarnView::ShaderSystem>();
        sceneManager = CreateViewedSceneManager(*root, window);
        // Viewport 0 is the one CreateViewedSceneManager has just added.
        shaderSystem->attach(sceneManager, window->getViewport(0));
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup(RESOURCE_GROUP);
    }
    catch (const Ogre::Exception& exception)
    {
        throw EngineStartError(exception.getDescription());
    }
}

// The generator goes before the root, the root before the log manager it writes to.
ToolEngine::~ToolEngine()
{
    shaderSystem.reset();
    root.reset();
}

Ogre::Log* ToolEngine::GetLog() const
{
    return logManager->getLog(LOG_NAME);
}

void ToolEngine::AddResourceFolders(const std::vector<std::string>& folders)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const std::string& folder : folders)
        groups.addResourceLocation(folder, "FileSystem", RESOURCE_GROUP);
    // Runs after all locations are added, so that the scripts of every folder are parsed. Ogre
    // skips a group that is already initialised, so another scene's folders need StartFreshScene
    // first.
    groups.initialiseResourceGroup(RESOURCE_GROUP);
}

void ToolEngine::StartFreshScene()
{
    // Users go before what they use: the shader system is detached and the viewport, whose camera
    // belongs to the scene manager, is removed before that manager is destroyed. Pointers to the
    // old manager or its objects dangle afterwards.
    shaderSystem->detach(sceneManager);
    window->removeAllViewports();
    root->destroySceneManager(sceneManager);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Particle templates are no resources: the group's going does not take them along.
    Ogre::ParticleSystemManager::getSingleton().removeTemplatesByResourceGroup(RESOURCE_GROUP);
    groups.destroyResourceGroup(RESOURCE_GROUP);
    // The new group has no locations yet, so AddResourceFolders has to run again before the next
    // load.
    groups.createResourceGroup(RESOURCE_GROUP);
    sceneManager = CreateViewedSceneManager(*root, window);
    shaderSystem->attach(sceneManager, window->getViewport(0));
}

} // namespace TarnTools
