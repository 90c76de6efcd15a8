// Scenes written by other exporters, read in place from the shared folder: each loads from its
// file with the counts the file implies, and what is missing is named or only warned about.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

struct RealScene
{
    const char* folder;
    const char* file;
    size_t nodes;
    size_t entities;
    size_t lights;
    size_t cameras;
};

std::ostream& operator<<(std::ostream& out, const RealScene& scene)
{
    return out << scene.folder << "/" << scene.file;
}

std::string ScenePath(const RealScene& scene)
{
    return std::string(TARN_THIRDPARTY_SCENES_DIR) + "/" + scene.folder + "/" + scene.file;
}

/// A group of the scene's own, so that same-named meshes of different sets do not meet.
std::string GroupFor(const RealScene& scene)
{
    const std::string group = std::string("Real_") + scene.folder;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group);
    return group;
}

size_t CountLines(const std::vector<std::string>& lines, const std::string& operation)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, operation.size() + 1, operation + " ") == 0;
    }));
}

class RealScenesTest : public ::testing::TestWithParam<RealScene>
{
};

TEST_P(RealScenesTest, LoadsFromItsFileWithTheCountsTheFileImplies)
{
    const RealScene& real = GetParam();
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    scene.Load(ScenePath(real), TarnTest::EngineEnvironment::Window(), 0, sceneManager, nullptr, &trace,
               GroupFor(real));

    EXPECT_EQ(CountLines(lines, "NodeCreated"), real.nodes);
    EXPECT_EQ(CountLines(lines, "EntityCreated"), real.entities);
    EXPECT_EQ(CountLines(lines, "LightCreated"), real.lights);
    EXPECT_EQ(CountLines(lines, "CameraCreated"), real.cameras);
    EXPECT_EQ(scene.GetLoadedObjects().size(), real.entities + real.lights + real.cameras);
    EXPECT_EQ(lines.back(), "LoadFinished true");
    for (const auto& entry : scene.GetLoadedObjects())
        EXPECT_TRUE(entry.second->isAttached()) << entry.first;
}

const RealScene realScenes[] = {
    {"chess", "chess.scene", 38, 33, 3, 1},
    {"ilmendur", "testscene.scene", 7, 5, 0, 1},
    {"ogre-example", "example.scene", 2, 1, 1, 0},
    {"pong", "pong.scene", 8, 6, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(ThirdPartyScenes, RealScenesTest, ::testing::ValuesIn(realScenes),
                         [](const ::testing::TestParamInfo<RealScene>& info) {
                             std::string name = info.param.folder;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST(RealScenesDetailsTest, ReadsWhatTheExportersWrite)
{
    const RealScene chess = realScenes[0];
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    scene.Load(ScenePath(chess), TarnTest::EngineEnvironment::Window(), 0, sceneManager, nullptr, nullptr,
               GroupFor(chess));
    // The spotlight's cone is written in radians; "powerScale" is the DTD's word for "power".
    const Ogre::Light* spot = sceneManager->getLight("light.spot1");
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FLOAT_EQ(spot->getSpotlightInnerAngle().valueRadians(), 1.1f);
    EXPECT_FLOAT_EQ(spot->getSpotlightOuterAngle().valueRadians(), 1.5f);
    EXPECT_EQ(spot->getPowerScale(), 1);
    EXPECT_FLOAT_EQ(sceneManager->getCamera("camera1")->getFOVy().valueRadians(), 0.302751f);
    // Empty user data gives no user data; lists of properties are kept as records.
    const Tarn::Types::ObjectExtraData* boardData = scene.GetObjectExtraData(sceneManager->getEntity("board"));
    ASSERT_NE(boardData, nullptr);
    EXPECT_TRUE(boardData->userData.empty());
    EXPECT_EQ(scene.GetNodeExtraData(sceneManager->getSceneNode("board")), nullptr);
    const Tarn::Types::ObjectExtraData* bishopData = scene.GetNodeExtraData(sceneManager->getSceneNode("bishop.w.2"));
    ASSERT_NE(bishopData, nullptr);
    ASSERT_EQ(bishopData->userDataProperties.size(), 1u);
    EXPECT_EQ(bishopData->userDataProperties[0].name, "position");
    EXPECT_EQ(bishopData->userDataProperties[0].type, Tarn::Types::UserDataProperty::TYPE_STRING);
    EXPECT_EQ(bishopData->userDataProperties[0].data, "f1");
    EXPECT_EQ(sceneManager->getEntity("board")->getSubEntity(0)->getMaterialName(), "stone_chess_board_mat");
}

TEST(RealScenesDetailsTest, MissingMaterialOfARealMeshOnlyWarns)
{
    // robot.mesh names "Examples/Robot", which the set does not ship.
    const RealScene example = realScenes[2];
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    scene.Load(ScenePath(example), TarnTest::EngineEnvironment::Window(), 0, sceneManager, nullptr, nullptr,
               GroupFor(example));
    Ogre::Entity* robot = sceneManager->getEntity("Robot");
    EXPECT_TRUE(robot->hasSkeleton());
    EXPECT_TRUE(sceneManager->hasLight("Omni01"));
}

TEST(RealScenesDetailsTest, MissingMeshesAreNamed)
{
    // The chess text read into the test group, which holds none of its meshes: the first entity
    // stops the load with the name of its mesh.
    const RealScene chess = realScenes[0];
    std::ifstream file(ScenePath(chess));
    std::ostringstream text;
    text << file.rdbuf();
    try
    {
        TarnTest::LoadSceneText(text.str());
        FAIL() << "the load went on";
    }
    catch (const Ogre::FileNotFoundException& e)
    {
        EXPECT_NE(e.getDescription().find("board.mesh"), std::string::npos) << e.getDescription();
    }
}

} // namespace
