// Render systems without fixed-function pipeline (GL3Plus, GLES2) draw nothing with plain
// materials; the shader generator makes shader techniques for them on demand.
#pragma once

#include <OgrePrerequisites.h>

#include <memory>

namespace OgreBites {

class SGTechniqueResolverListener;

class ShaderSystem
{
public:
    /// Gives the engine its shadow programs, and turns the shader generator on when the active
    /// render system needs it.
    ShaderSystem();
    /// Removes the resolver and destroys the generator; must run before the root goes.
    ~ShaderSystem();

    ShaderSystem(const ShaderSystem&) = delete;
    ShaderSystem& operator=(const ShaderSystem&) = delete;

    bool isActive() const { return resolver != nullptr; }

    /// Lets the generator serve the scene manager and makes the viewport use its scheme.
    void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport);

    static bool isNeededFor(const Ogre::RenderSystem& renderSystem);

private:
    std::unique_ptr<SGTechniqueResolverListener> resolver;
};

} // namespace OgreBites
