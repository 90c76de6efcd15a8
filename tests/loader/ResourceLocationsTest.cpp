// Resource locations of a scene file read from disk: given to the engine in ascending order of
// their full paths, each once per scene object and only where the group does not hold it yet,
// their scripts parsed also when the group is initialised already; what a scene object added
// stays parked in its group when it goes, is taken over by the next load that wants it and
// leaves the group at the next load that does not; a Windows path or a folder that does not
// exist is a warning; a scene read from a resource group adds none.
#include "EngineLog.h"
#include "TarnTestEnvironment.h"

#include "Tarn/TarnParkedLocations.h"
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
        // A case of a table is named "test/case": one folder all the same.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::temp_directory_path() / ("tarn_locations_" + std::to_string(getpid()) + "_" + name);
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

    /// A folder of the test's folder with a scene and a file only it has, named after the folder.
    std::string WriteFolderScene(const std::string& name) const
    {
        fs::create_directories(folder / name);
        std::ofstream(folder / name / ("only_in_" + name + ".txt")) << name;
        const fs::path path = folder / name / (name + ".scene");
        std::ofstream(path) << TarnTest::SceneXml("");
        return path.string();
    }

    /// The folders the engine listed and indexed while the log listened.
    static int LocationsIndexed(const TarnTest::LogLines& log)
    {
        return log.CountStartingWith("Added resource location");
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
    // What the scene object added waits in the group, and leaves it at a load that does not want it.
    EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 2u);
    Tarn::TarnScene other;
    other.Load(TarnTest::SceneXml(""), TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT,
               TarnTest::FreshSceneManager(), nullptr, nullptr, group);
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
    // Only what the scene object added itself is parked, and leaves at the next load.
    EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 1u);
    Tarn::TarnScene other;
    other.Load(TarnTest::SceneXml(""), TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT,
               TarnTest::FreshSceneManager(), nullptr, nullptr, group);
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

/// Scene objects one after another from a folder of many files, as a viewer or a batch tool makes
/// them: the engine lists and indexes the folder for the first one only.
TEST_F(ResourceLocationsTest, TheNextSceneObjectOfTheSameFolderTakesOverWhatTheLastOneLeft)
{
    const std::string group = "LocationsTakenOver";
    const std::string scene = WriteFolderScene("one");
    std::vector<std::string> locations;
    {
        Tarn::TarnScene first;
        first.Load(scene, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr, nullptr,
                   group);
        locations = EngineLocations(group);
        ASSERT_EQ(locations, std::vector<std::string>{Full("one")});
    }
    EXPECT_EQ(EngineLocations(group), locations);
    {
        const TarnTest::LogLines log;
        // The folder spelt another way is the same folder.
        Tarn::TarnScene second;
        second.Load(Full("one") + "/./one.scene", TarnTest::EngineEnvironment::Window(), 0,
                    TarnTest::FreshSceneManager(), nullptr, nullptr, group);
        EXPECT_EQ(LocationsIndexed(log), 0);
        EXPECT_EQ(EngineLocations(group), locations);
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists(group, "only_in_one.txt"));
        // Taken over, so no other load can take it away while this scene object lives.
        EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 0u);
    }
    EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 1u);
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
}

/// After a scene of folder "one" into a group, a load that does not want "one" does not find its
/// files, whether it comes from another folder, from text, without locations or from the group.
struct UnwantedCase
{
    const char* name;
    bool otherFolder;
    Ogre::uint32 options;
};

void PrintTo(const UnwantedCase& c, std::ostream* os)
{
    *os << c.name;
}

/// Each case's group goes with the case, also when the case fails half way.
class ALoadThatDoesNotWantAParkedLocation : public ResourceLocationsTest,
                                            public ::testing::WithParamInterface<UnwantedCase>
{
protected:
    void TearDown() override
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (groups.resourceGroupExists(group))
            groups.destroyResourceGroup(group);
        ResourceLocationsTest::TearDown();
    }

    const std::string group = std::string("LocationsLeft") + GetParam().name;
};

TEST_P(ALoadThatDoesNotWantAParkedLocation, DoesNotFindItsFiles)
{
    const UnwantedCase& c = GetParam();
    const std::string one = WriteFolderScene("one");
    const std::string two = WriteFolderScene("two");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The group has a scene of its own to read, in a folder of the caller's.
    InitialisedGroup(group, {Full("two")});
    Tarn::TarnScene().Load(one, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                           nullptr, group);
    ASSERT_TRUE(groups.resourceExists(group, "only_in_one.txt"));

    Tarn::TarnScene next;
    const std::string file = c.otherFolder                                   ? two
                             : c.options & Tarn::TarnScene::XML_TEXT_INPUT ? TarnTest::SceneXml("")
                                                                           : "two.scene";
    next.Load(file, TarnTest::EngineEnvironment::Window(), c.options, TarnTest::FreshSceneManager(), nullptr, nullptr,
              group);
    EXPECT_FALSE(groups.resourceExists(group, "only_in_one.txt"));
    EXPECT_EQ(EngineLocations(group), std::vector<std::string>{Full("two")});
    groups.destroyResourceGroup(group);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, ALoadThatDoesNotWantAParkedLocation,
    ::testing::Values(UnwantedCase{"FromAnotherFolder", true, 0}, UnwantedCase{"FromText", false, Tarn::TarnScene::XML_TEXT_INPUT},
                      UnwantedCase{"FromAnotherFolderLocationsIgnored", true, Tarn::TarnScene::IGNORE_RESOURCE_LOCATIONS},
                      UnwantedCase{"FromTheGroup", false, Tarn::TarnScene::RESOURCE_GROUP_ONLY}),
    [](const ::testing::TestParamInfo<UnwantedCase>& info) { return std::string(info.param.name); });

/// A group destroyed with a location parked in it, and made again under its name with that same
/// folder by its owner: the folder is the owner's, and a later load leaves it there.
TEST_F(ResourceLocationsTest, AGroupDestroyedForgetsWhatWasParkedInIt)
{
    const std::string group = "LocationsGroupDestroyed";
    const std::string one = WriteFolderScene("one");
    const std::string two = WriteFolderScene("two");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Tarn::TarnScene().Load(one, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                           nullptr, group);
    EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 1u);
    groups.destroyResourceGroup(group);

    InitialisedGroup(group, {Full("one")});
    EXPECT_EQ(Tarn::ParkedLocations::CountIn(group), 0u);
    Tarn::TarnScene().Load(two, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                           nullptr, group);
    EXPECT_TRUE(groups.resourceExists(group, "only_in_one.txt"));
    groups.destroyResourceGroup(group);

    // Destroyed and not made again: a load into a group of that name starts from nothing.
    Tarn::TarnScene().Load(one, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                           nullptr, group);
    groups.destroyResourceGroup(group);
    const TarnTest::LogLines log;
    Tarn::TarnScene().Load(one, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                           nullptr, group);
    EXPECT_EQ(LocationsIndexed(log), 1);
    EXPECT_EQ(EngineLocations(group), std::vector<std::string>{Full("one")});
    groups.destroyResourceGroup(group);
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
