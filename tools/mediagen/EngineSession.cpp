#include "EngineSession.h"

#include <OgreMaterialManager.h>

namespace MediaGen
{
    namespace
    {
        std::unique_ptr<Ogre::LogManager> CreateQuietLog()
        {
            auto logManager = std::make_unique<Ogre::LogManager>();
            // Nothing goes to a file; warnings and errors still reach standard error.
            Ogre::Log* log = logManager->createLog("tarn_mediagen", true, true, true);
            log->setLogDetail(Ogre::LL_LOW); // warnings and errors only
            return logManager;
        }
    }

    EngineSession::EngineSession(const std::string& pluginDir)
        : logManager(CreateQuietLog()),
          bufferManager(std::make_unique<Ogre::DefaultHardwareBufferManager>()),
          root(std::make_unique<Ogre::Root>("", "", ""))
    {
        if (!pluginDir.empty())
            root->loadPlugin(pluginDir + "/Codec_STBI");
        // Sets up the defaults every new material starts from.
        Ogre::MaterialManager::getSingleton().initialise();
    }

    EngineSession::~EngineSession() = default;

    void EnsurePlaceholderMaterial(const std::string& name)
    {
        Ogre::MaterialManager::getSingleton().createOrRetrieve(name,
                                                               Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
}
