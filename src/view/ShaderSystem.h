// Render systems without fixed-function pipeline (GL3Plus, GLES2) draw nothing with plain
// materials; the shader generator makes shader techniques for them on demand. Instanced
// geometry needs the generator on every render system: only generated programs read the
// per-instance transforms. Which scene comes is known only after start (the viewer loads them
// from its menu), so the generator runs on every render system; where fixed function exists,
// plain materials still draw through it.
#pragma once

#include <OgrePrerequisites.h>

#include <memory>

namespace OgreBites {
class SGTechniqueResolverListener;
}

namespace TarnView {

class ShaderSystem
{
public:
    /// Gives the engine its shadow programs and turns the shader generator on.
    ShaderSystem();
    /// Removes the resolver and destroys the generator; must run before the root goes.
    ~ShaderSystem();

    ShaderSystem(const ShaderSystem&) = delete;
    ShaderSystem& operator=(const ShaderSystem&) = delete;

    /// Whether the generator runs.
    bool isActive() const { return resolver != nullptr; }

    /// Lets the generator serve the scene manager and, when the render system has no fixed
    /// function, makes the viewport use the generator's scheme.
    void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport);
    /// The generator lets the scene manager go; call it before the manager is destroyed.
    void detach(Ogre::SceneManager* sceneManager);

    static bool isNeededFor(const Ogre::RenderSystem& renderSystem);

private:
    void startGenerator(const Ogre::RenderSystem& renderSystem);

    std::unique_ptr<OgreBites::SGTechniqueResolverListener> resolver;
    bool viewportsUseGeneratorScheme = false;
};

} // namespace TarnView
