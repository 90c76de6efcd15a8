/*
 * Picks one of two static OGRE names afresh on each call, so the answer can change once a render
 * system is chosen or the shader generator starts.
 */
#include "Tarn/TarnDrawnScheme.h"

#include <OgreMaterialManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRoot.h>
#include <OgreShaderGenerator.h>

namespace Tarn {

const Ogre::String& SceneDrawnScheme()
{
    const Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    // A missing render system counts as fixed function; testing it first keeps the null pointer
    // from being used.
    const bool fixedFunction =
        !renderSystem || renderSystem->getCapabilities()->hasCapability(Ogre::RSC_FIXED_FUNCTION);
    if (!fixedFunction && Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        return Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME;
    return Ogre::MaterialManager::DEFAULT_SCHEME_NAME;
}

} // namespace Tarn
