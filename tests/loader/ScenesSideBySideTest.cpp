// Two scenes loaded side by side, each into its own scene manager and a resource group of its own
// kept out of the global pool (a viewer reading a file again before it lets the first copy go):
// every material a file names comes from its own scene's group, although both groups hold one of
// that name.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

namespace {

const char* const SCENE = R"(<scene formatVersion="1.0"><nodes>
  <node name="Floor"><plane name="Ground" width="4" height="4" material="Shared"><normal x="0" y="1" z="0" /></plane></node>
  <node name="Marks"><billboardSet name="Dots" material="Shared"><billboard /></billboardSet></node>
</nodes></scene>)";

class ScenesSideBySideTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The scene objects went at the end of the test; their engine objects go with the
        // managers, and then the groups.
        for (Ogre::SceneManager* sceneManager : managers)
            TarnTest::EngineEnvironment::Root()->destroySceneManager(sceneManager);
        for (const char* group : {"SideA", "SideB"})
            Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
    }

    /// A group outside the global pool holding a material "Shared" of the colour.
    static void MakeGroup(const Ogre::String& group, const Ogre::ColourValue& colour)
    {
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup(group, false);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("Shared", group);
        material->getTechnique(0)->getPass(0)->setDiffuse(colour);
    }

    Ogre::SceneManager* LoadInto(Tarn::TarnScene& scene, const Ogre::String& group)
    {
        Ogre::SceneManager* sceneManager = TarnTest::EngineEnvironment::Root()->createSceneManager();
        managers.push_back(sceneManager);
        scene.Load(SCENE, TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT, sceneManager,
                   nullptr, nullptr, group);
        return sceneManager;
    }

    std::vector<Ogre::SceneManager*> managers;
};

TEST_F(ScenesSideBySideTest, EachSceneTakesTheMaterialOfItsOwnGroup)
{
    MakeGroup("SideA", Ogre::ColourValue::Red);
    MakeGroup("SideB", Ogre::ColourValue::Blue);
    Tarn::TarnScene first;
    Tarn::TarnScene second;
    LoadInto(first, "SideA");
    LoadInto(second, "SideB");
    const char* groups[] = {"SideA", "SideB"};
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE(groups[side]);
        const Ogre::MaterialPtr& plane = managers[side]->getEntity("Ground")->getSubEntity(0)->getMaterial();
        EXPECT_EQ(plane->getGroup(), groups[side]);
        EXPECT_EQ(managers[side]->getBillboardSet("Dots")->getMaterial()->getGroup(), groups[side]);
    }
}

TEST_F(ScenesSideBySideTest, AMaterialOfNoOwnGroupIsStillFoundInTheOthers)
{
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("SideA", false);
    MakeGroup("SideB", Ogre::ColourValue::Blue);
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = LoadInto(scene, "SideA");
    EXPECT_EQ(sceneManager->getEntity("Ground")->getSubEntity(0)->getMaterial()->getGroup(), "SideB");
}

} // namespace
