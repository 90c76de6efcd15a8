// Resource locations of a scene file read from disk: given to the engine in ascending order of
// their full paths, each once per scene object and only where the group does not hold it yet,
// their scripts parsed also when the group is initialised already, and taken away again with the
// scene object; a Windows path or a folder that does not exist is a warning; a scene read from a
// resource group adds none.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <OgreMaterialManager.h>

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

    /// A "materials" folder with one sky material named after the test, which it returns: the
    /// engine's materials are shared by every test.
    std::string WriteSkyMaterial() const
    {
        const std::string name = std::string("Sky_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder / "materials");
        std::ofstream(folder / "materials" / "sky.material")
            << "material " << name << "\n{\n technique\n {\n  pass\n  {\n   lighting off\n  }\n }\n}\n";
        return name;
    }

    /// A scene with a sky box of that material, found through the "./materials" location.
    std::string WriteSkyScene(const std::string& material) const
    {
        return WriteScene("<resourceLocations><resourceLocation name=\"./materials\" type=\"FileSystem\" />"
                          "</resourceLocations><environment><skyBox material=\"" + material +
                          "\" /></environment>");
    }

    /// A group made and initialised before the load, as the viewer and tarnscene do.
    static void InitialisedGroup(const std::string& group, const std::vector<std::string>& folders)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(group, false);
        for (const std::string& location : folders)
            groups.addResourceLocation(location, "FileSystem", group);
        groups.initialiseResourceGroup(group);
    }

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

TEST_F(ResourceLocationsTest, ScriptsOfALocationAddedToAnInitialisedGroupAreParsed)
{
    const std::string group = "LocationsInitialised";
    InitialisedGroup(group, {});
    const std::string material = WriteSkyMaterial();
    {
        Tarn::TarnScene scene;
        scene.Load(WriteSkyScene(material), TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(),
                   nullptr, nullptr, group);
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material, group));
        const std::vector<std::string> locations = EngineLocations(group);
        EXPECT_EQ(std::count(locations.begin(), locations.end(), Full("materials")), 1);
    }
    // What the scene object added went with it.
    EXPECT_TRUE(EngineLocations(group).empty());
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
}

TEST_F(ResourceLocationsTest, ALocationTheGroupHoldsAlreadyIsNeitherAddedAgainNorTakenAway)
{
    const std::string group = "LocationsHeldAlready";
    const std::string material = WriteSkyMaterial();
    // Written another way than the scene's full path, as a caller may.
    const std::string callersFolder = Full("materials") + "/";
    InitialisedGroup(group, {callersFolder});
    {
        Tarn::TarnScene scene;
        scene.Load(WriteSkyScene(material), TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(),
                   nullptr, nullptr, group);
        EXPECT_EQ(EngineLocations(group), (std::vector<std::string>{callersFolder, folder.string()}));
    }
    EXPECT_EQ(EngineLocations(group), std::vector<std::string>{callersFolder});
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
}

TEST_F(ResourceLocationsTest, AWindowsPathOrAMissingFolderIsAWarningWithItsPlaceAndNotAdded)
{
    const std::string group = "LocationsRefused";
    Tarn::TarnScene scene;
    scene.Load(WriteScene("<resourceLocations>\n<resourceLocation name=\"V:\\levels\\materials\" type=\"FileSystem\" />\n"
                          "<resourceLocation name=\"no_such_folder\" type=\"FileSystem\" />\n"
                          "<resourceLocation name=\"a\" type=\"FileSystem\" /></resourceLocations>"),
               TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr, nullptr, group);
    const Tarn::TarnSceneProblems& warnings = scene.GetLoadWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].description, "resource location \"V:\\levels\\materials\" is a Windows path; not added");
    EXPECT_EQ(warnings[0].location.line, 2);
    EXPECT_EQ(warnings[0].location.elementPath, "scene/resourceLocations/resourceLocation[name=V:\\levels\\materials]");
    EXPECT_EQ(warnings[1].description, "resource location \"" + Full("no_such_folder") + "\" does not exist; not added");
    EXPECT_EQ(warnings[1].location.line, 3);
    std::vector<std::string> recorded;
    for (const Tarn::Types::ResourceLocation& location : scene.GetResourceLocations())
        recorded.push_back(location.name);
    EXPECT_EQ(recorded, (std::vector<std::string>{folder.string(), Full("a")}));
    EXPECT_EQ(EngineLocations(group), recorded);
}

/// A caller that gave the group the scene's folder already (as the viewer does), and scene objects
/// loading scenes of that folder under other spellings: the engine would index the whole folder
/// again for every one of them.
TEST_F(ResourceLocationsTest, SceneFolderTheGroupHasIsNotAddedAgain)
{
    const std::string group = "LocationsSceneFolder";
    const fs::path link = folder / "link";
    fs::create_directory_symlink(folder, link);
    InitialisedGroup(group, {folder.string() + "/"});
    WriteScene("");
    {
        std::vector<std::unique_ptr<Tarn::TarnScene>> scenes;
        // The same folder under three spellings: as it is, through a link, with a trailing "/.".
        for (const fs::path& sceneFolder : {folder, link, folder / "."})
        {
            scenes.push_back(std::make_unique<Tarn::TarnScene>());
            scenes.back()->Load((sceneFolder / "locations.scene").string(), TarnTest::EngineEnvironment::Window(), 0,
                                TarnTest::FreshSceneManager(), nullptr, nullptr, group);
            // The scene still lists its folder among its locations.
            EXPECT_EQ(scenes.back()->GetResourceLocations().size(), 1u);
        }
        EXPECT_EQ(EngineLocations(group), std::vector<std::string>{folder.string() + "/"});
    }
    EXPECT_EQ(EngineLocations(group), std::vector<std::string>{folder.string() + "/"});
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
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
