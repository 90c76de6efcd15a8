// Resource locations of a scene file read from disk: given to the engine in ascending order of
// their full paths, each once per scene object; a scene read from a resource group adds none.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

/// A scene folder of its own, with the subfolders the scene names, removed afterwards.
class ResourceLocationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tarn_locations_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "a");
        fs::create_directories(folder / "b");
    }

    void TearDown() override { fs::remove_all(folder); }

    std::string WriteScene(const std::string& body) const
    {
        const fs::path path = folder / "locations.scene";
        std::ofstream(path) << TarnTest::SceneXml(body);
        return path.string();
    }

    /// The folders the group holds, in the order the engine got them.
    static std::vector<std::string> EngineLocations(const std::string& group)
    {
        std::vector<std::string> names;
        for (const Ogre::ResourceGroupManager::ResourceLocation& location :
             Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
            names.push_back(location.archive->getName());
        return names;
    }

    std::string Full(const char* name) const { return (folder / name).string(); }

    fs::path folder;
};

const char* const B_THEN_A =
    "<resourceLocations><resourceLocation name=\"b\" type=\"FileSystem\" />"
    "<resourceLocation name=\"a\" type=\"FileSystem\" />"
    "<resourceLocation name=\"./b\" type=\"FileSystem\" recursive=\"true\" /></resourceLocations>";

TEST_F(ResourceLocationsTest, LocationsReachTheEngineInAscendingOrderOnce)
{
    const std::string group = "LocationsOrder";
    Tarn::TarnScene scene;
    scene.Load(WriteScene(B_THEN_A), TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
               nullptr, group);

    const std::vector<std::string> locations = EngineLocations(group);
    const auto a = std::find(locations.begin(), locations.end(), Full("a"));
    const auto b = std::find(locations.begin(), locations.end(), Full("b"));
    ASSERT_NE(a, locations.end());
    ASSERT_NE(b, locations.end());
    EXPECT_LT(a, b);
    EXPECT_EQ(std::count(locations.begin(), locations.end(), Full("b")), 1);
    // The first of two entries of one folder keeps its recursion.
    const auto recorded = scene.GetResourceLocations().find(Tarn::Types::ResourceLocation{Full("b"), "", false});
    ASSERT_NE(recorded, scene.GetResourceLocations().end());
    EXPECT_FALSE(recorded->recursive);

    // A second load into the same scene object gives the engine nothing new.
    scene.Load(WriteScene(B_THEN_A), TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
               nullptr, group);
    EXPECT_EQ(EngineLocations(group), locations);
}

/// Scene objects each loading a scene of one folder: the engine would index the whole folder
/// again for every one of them.
TEST_F(ResourceLocationsTest, SceneFolderTheGroupHasIsNotAddedAgain)
{
    const std::string group = "LocationsSceneFolder";
    const fs::path link = folder / "link";
    fs::create_directory_symlink(folder, link);
    // The same folder under three spellings: as it is, through a link, with a trailing "/.".
    for (const fs::path& sceneFolder : {folder, link, folder / "."})
    {
        Tarn::TarnScene scene;
        WriteScene("");
        scene.Load((sceneFolder / "locations.scene").string(), TarnTest::EngineEnvironment::Window(), 0,
                   TarnTest::FreshSceneManager(), nullptr, nullptr, group);
        // The scene still lists its folder among its locations.
        EXPECT_EQ(scene.GetResourceLocations().size(), 1u);
    }
    EXPECT_EQ(EngineLocations(group).size(), 1u);
}

TEST_F(ResourceLocationsTest, SceneReadFromAResourceGroupAddsNone)
{
    const std::string group = "LocationsFromGroup";
    Tarn::TarnScene scene;
    scene.Load(TarnTest::SceneXml(B_THEN_A), TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT,
               TarnTest::FreshSceneManager(), nullptr, nullptr, group);
    EXPECT_TRUE(scene.GetResourceLocations().empty());
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group));
}

} // namespace
