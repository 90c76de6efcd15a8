#pragma once

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <memory>
#include <string>

namespace MediaGen
{
    /** An OGRE root without a render system, enough to build and serialise meshes and to
        encode images. Buffers live in system memory. */
    class EngineSession
    {
    public:
        /// pluginDir: the engine's plug-in folder, from which the image codec is loaded;
        /// empty when no image is written.
        explicit EngineSession(const std::string& pluginDir);
        ~EngineSession();

        EngineSession(const EngineSession&) = delete;
        EngineSession& operator=(const EngineSession&) = delete;

    private:
        // Declaration order is teardown order in reverse: the root goes first, while the
        // buffer manager its meshes release into and the log it writes to still exist.
        std::unique_ptr<Ogre::LogManager> logManager;
        std::unique_ptr<Ogre::DefaultHardwareBufferManager> bufferManager;
        std::unique_ptr<Ogre::Root> root;
    };

    /** Makes sure a material of this name exists. The generator never loads the material
        scripts, and a mesh part that names a missing material would fall back on the
        engine's default one; an empty material of that name keeps the reference. */
    void EnsurePlaceholderMaterial(const std::string& name);
}
