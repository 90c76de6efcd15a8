/*
 * Feeds the engine its media folders, runs the shader generator together with a material listener,
 * and connects scene managers and viewports to it. The constructor starts everything for the
 * root's current render system, and the destructor takes it down in reverse. In between, a
 * non-null `resolver` is the sign that the generator runs; without it, attach, detach and the
 * destructor do nothing.
 */
#include "view/ShaderSystem.h"

#include <OgreSGTechniqueResolverListener.h>
#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreViewport.h>
#include <OgreShaderGenerator.h>

namespace TarnView {

namespace {

void addEngineMedia(const char* folder)
{
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(Ogre::String(TARN_OGRE_MEDIA_DIR) + folder,
                                                                   "FileSystem", Ogre::RGN_INTERNAL);
}

} // namespace

bool ShaderSystem::isNeededFor(const Ogre::RenderSystem& renderSystem)
{
    // Without a capabilities object the answer is false, so viewports stay on the default scheme.
    const Ogre::RenderSystemCapabilities* capabilities = renderSystem.getCapabilities();
    return capabilities != nullptr && !capabilities->hasCapability(Ogre::RSC_FIXED_FUNCTION);
}

ShaderSystem::ShaderSystem()
{
    // Every render system needs the engine's shadow programs as soon as a scene asks for shadows.
    addEngineMedia("/ShadowVolume");
    const Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    viewportsUseGeneratorScheme = renderSystem != nullptr && isNeededFor(*renderSystem);
    if (renderSystem != nullptr)
        startGenerator(*renderSystem);
    // Initialising parses the scripts found in the group's locations, so it follows every
    // addEngineMedia call; a folder added later would not be parsed here.
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(Ogre::RGN_INTERNAL);
}

ShaderSystem::~ShaderSystem()
{
    if (!resolver)
        return;
    auto& materials = Ogre::MaterialManager::getSingleton();
    // A scheme that only the listener can fill must not stay active once the listener is gone.
    materials.setActiveScheme(Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
    // The material manager holds a bare pointer, so the listener is taken off its list before it
    // is freed, and freed before the generator it points to.
    materials.removeListener(resolver.get());
    resolver.reset();
    Ogre::RTShader::ShaderGenerator::destroy();
}

void ShaderSystem::startGenerator(const Ogre::RenderSystem& renderSystem)
{
    // The generator's own shader library. The group is initialised only once the generator
    // runs: its materials use script words that the generator registers.
    addEngineMedia("/RTShaderLib/GLSL");
    addEngineMedia("/RTShaderLib/materials");
    if (!Ogre::RTShader::ShaderGenerator::initialize())
        OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                    "The shader generator could not be started for render system " + renderSystem.getName(),
                    "ShaderSystem::ShaderSystem");
    resolver = std::make_unique<OgreBites::SGTechniqueResolverListener>(
        Ogre::RTShader::ShaderGenerator::getSingletonPtr());
    Ogre::MaterialManager::getSingleton().addListener(resolver.get());
}

void ShaderSystem::attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport)
{
    if (!resolver)
        return;
    Ogre::RTShader::ShaderGenerator::getSingleton().addSceneManager(sceneManager);
    // Where fixed function exists the viewport keeps its scheme, though the scene manager is still
    // registered.
    if (viewportsUseGeneratorScheme)
        viewport->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
}

void ShaderSystem::detach(Ogre::SceneManager* sceneManager)
{
    if (resolver)
        Ogre::RTShader::ShaderGenerator::getSingleton().removeSceneManager(sceneManager);
}

} // namespace TarnView
