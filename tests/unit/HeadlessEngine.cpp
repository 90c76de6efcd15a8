// The process-wide engine of the unit tests and the XML helper.
#include "UnitSupport.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <memory>

namespace UnitTest {

namespace {

// Googletest runs SetUp once before the first test and TearDown once after the last, so every test
// shares one Ogre root. No render system is chosen; the default buffer and texture managers do the
// work one would otherwise supply.
class HeadlessEngine : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Must exist before the root, which would otherwise create a log manager of its own. The
        // last argument of createLog keeps the log out of a file.
        logManager = std::make_unique<Ogre::LogManager>();
        logManager->createLog("TarnUnitTests.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        bufferManager = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        textureManager = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }

    void TearDown() override
    {
        // Still null when no test asked for a scene manager.
        if (sceneManager)
            root->destroySceneManager(sceneManager);
        sceneManager = nullptr;
        // The texture manager unregisters from the root's resource groups; the meshes the root
        // frees still tell the buffer manager about their buffers.
        textureManager.reset();
        root.reset();
        bufferManager.reset();
        logManager.reset();
    }

    // Owned by the root, and static so that FreshSceneManager can reach it without the environment
    // object.
    static Ogre::SceneManager* sceneManager;

private:
    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> bufferManager;
    std::unique_ptr<Ogre::DefaultTextureManager> textureManager;
};

Ogre::SceneManager* HeadlessEngine::sceneManager = nullptr;

::testing::Environment* const engine = ::testing::AddGlobalTestEnvironment(new HeadlessEngine);

} // namespace

// Destroys the scene manager of the previous call, so nodes, lights and entities from it must not
// be used afterwards.
Ogre::SceneManager* FreshSceneManager()
{
    Ogre::Root& root = Ogre::Root::getSingleton();
    if (HeadlessEngine::sceneManager)
        root.destroySceneManager(HeadlessEngine::sceneManager);
    HeadlessEngine::sceneManager = root.createSceneManager();
    return HeadlessEngine::sceneManager;
}

// The returned node points into the document, which must outlive it. Parsing into the same
// document again invalidates earlier nodes.
pugi::xml_node ParseElement(pugi::xml_document& document, const char* text, unsigned int options)
{
    const pugi::xml_parse_result result = document.load_string(text, options);
    EXPECT_TRUE(result) << result.description() << " in: " << text;
    return document.document_element();
}

} // namespace UnitTest
