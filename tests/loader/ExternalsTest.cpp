// The sections the scene only records or hands on: externals, external user data, flag aliases
// and terrain.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <algorithm>

using Tarn::TarnScene;
using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Two separate externals elements let a test tell appending from replacing: if the second started
// a new list, only Gate would remain. Door carries each child element the first test checks, while
// Bell and Gate have only a name. The element called other must yield no item, so the expected
// names are Door, Bell, Gate.
const char* const TWO_EXTERNALS =
    "<externals><item name=\"Door\" type=\"trigger\"><file name=\"door.cfg\" />"
    "<position x=\"1\" y=\"2\" z=\"3\" /><userDataReference id=\"ref\" /><userData>open</userData>"
    "<boundingVolume type=\"sphere\" radius=\"2\" />"
    "<noteTracks><noteTrack name=\"Hints\"><note time=\"1\">knock</note></noteTrack></noteTracks></item>"
    "<other /><item name=\"Bell\" /></externals>"
    "<externals><item name=\"Gate\" /></externals>";

// Keeps the stored order, so a single vector comparison checks count, names and sequence together.
std::vector<std::string> ItemNames(const TarnScene& scene)
{
    std::vector<std::string> names;
    for (const Tarn::Types::ExternalItem& item : scene.GetExternalItems())
        names.push_back(item.name);
    return names;
}

// Selects the trace lines that begin with operation, in their recorded order. Giving rfind the
// start position 0 allows a match only at index 0, so "ExternalItemLoaded" selects
// "ExternalItemLoaded Door" but not a line that mentions it further on. A longer operation name
// with the same beginning would be selected too.
std::vector<std::string> Lines(const std::vector<std::string>& lines, const std::string& operation)
{
    std::vector<std::string> selected;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(selected),
                 [&](const std::string& line) { return line.rfind(operation, 0) == 0; });
    return selected;
}

TEST(ExternalsTest, ItemsOfTwoElementsAreAppendedInFileOrder)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(TWO_EXTERNALS));
    EXPECT_EQ(ItemNames(*loaded.scene), (std::vector<std::string>{"Door", "Bell", "Gate"}));
    const Tarn::Types::ExternalItem& door = loaded.scene->GetExternalItems().front();
    EXPECT_EQ(door.type, "trigger");
    EXPECT_EQ(door.file, "door.cfg");
    EXPECT_EQ(door.position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(door.userDataReference, "ref");
    EXPECT_EQ(door.userData, "open");
    EXPECT_EQ(door.boundingVolume.type, Tarn::Types::BOUNDING_VOLUME_SPHERE);
    // ASSERT leaves the test on a wrong size, so the index below never reaches into an empty
    // vector.
    ASSERT_EQ(door.noteTracks.size(), 1u);
    EXPECT_EQ(door.noteTracks[0].notes.at(0).text, "knock");
}

TEST(ExternalsTest, DiscardedItemsAreReportedOnceAndNotKept)
{
    // The trace is built on this vector, so it must be declared first and outlive the callback.
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(TWO_EXTERNALS), TarnScene::DISCARD_EXTERNALS, &trace);
    EXPECT_TRUE(loaded.scene->GetExternalItems().empty());
    // Discarding drops the items but still reads and reports them. Comparing the whole list means
    // that a repeated report for one item fails as surely as a missing one.
    EXPECT_EQ(Lines(lines, "ExternalItemLoaded"),
              (std::vector<std::string>{"ExternalItemLoaded Door", "ExternalItemLoaded Bell", "ExternalItemLoaded Gate"}));
}

TEST(ExternalsTest, IgnoredExternalsAreNeitherKeptNorReported)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(TWO_EXTERNALS), TarnScene::IGNORE_EXTERNALS, &trace);
    EXPECT_TRUE(loaded.scene->GetExternalItems().empty());
    // The discard test shows that this prefix does select lines for the same scene, so an empty
    // result here means that nothing was reported.
    EXPECT_TRUE(Lines(lines, "ExternalItemLoaded").empty());
}

TEST(ExternalsTest, ExternalUserDataHoldsItsOwnEntriesFromTheStart)
{
    // The conversion to std::string is needed because + cannot join a pointer and a literal.
    // Door's own userData, "open", must stay out of this list, and the item element between the
    // two entries must add nothing, which leaves exactly two.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        std::string(TWO_EXTERNALS) +
        "<externalUserData><userData type=\"note\" name=\"First\" id=\"1\" userDataReference=\"r1\">text one</userData>"
        "<item /><userData name=\"Second\" /></externalUserData>"));
    const std::vector<Tarn::Types::ExternalUserData>& userData = loaded.scene->GetExternalUserData();
    ASSERT_EQ(userData.size(), 2u);
    EXPECT_EQ(userData[0].type, "note");
    EXPECT_EQ(userData[0].name, "First");
    EXPECT_EQ(userData[0].id, "1");
    EXPECT_EQ(userData[0].userDataReference, "r1");
    EXPECT_EQ(userData[0].userData, "text one");
    EXPECT_EQ(userData[1].name, "Second");
}

TEST(FlagAliasesTest, QueryAndVisibilityListsGrowIndependently)
{
    // The lists have different lengths, two and three, so entries landing in the wrong list would
    // break a count. C has no bit attribute and is expected to read as 0.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<queryFlags><queryFlag name=\"Pickable\" bit=\"0\" /><queryFlag name=\"Wall\" bit=\"3\" /></queryFlags>"
                 "<visibilityFlags><visibilityFlag name=\"A\" bit=\"1\" /><visibilityFlag name=\"B\" bit=\"2\" />"
                 "<visibilityFlag name=\"C\" /></visibilityFlags>"));
    const std::vector<Tarn::Types::FlagAlias>& query = loaded.scene->GetQueryFlagAliases();
    const std::vector<Tarn::Types::FlagAlias>& visibility = loaded.scene->GetVisibilityFlagAliases();
    ASSERT_EQ(query.size(), 2u);
    EXPECT_EQ(query[1].name, "Wall");
    EXPECT_EQ(query[1].bit, 3);
    ASSERT_EQ(visibility.size(), 3u);
    EXPECT_EQ(visibility[0].name, "A");
    EXPECT_EQ(visibility[2].bit, 0);
}

TEST(FlagAliasesTest, IgnoredListStaysEmptyWhileTheOtherIsRead)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(SceneXml("<queryFlags><queryFlag name=\"Pickable\" /></queryFlags>"
                               "<visibilityFlags><visibilityFlag name=\"A\" /></visibilityFlags>"),
                      TarnScene::IGNORE_QUERY_FLAG_ALIASES);
    EXPECT_TRUE(loaded.scene->GetQueryFlagAliases().empty());
    EXPECT_EQ(loaded.scene->GetVisibilityFlagAliases().size(), 1u);
}

TEST(TerrainTest, WorldGeometryReachesTheEngineWhichRefusesItOnTheGenericManager)
{
    // A try block is used because the message is checked as well as the type. An exception of
    // another type passes the handler and fails the test.
    try
    {
        LoadSceneText(SceneXml("<terrain dataFile=\"terrain.cfg\" />"));
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::InvalidParametersException& error)
    {
        // The match is exact, so a change to the engine's wording breaks this test.
        EXPECT_EQ(error.getDescription(), "World geometry is not supported by the generic SceneManager.");
    }
}

TEST(TerrainTest, TerrainNodeIsTurnedToTheUpAxisEvenWithoutADataFile)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    // The scene element is written out here because the test needs its own upAxis. Without a
    // dataFile the load is expected to succeed, unlike in the test above.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        "<scene formatVersion=\"1.0\" upAxis=\"z\"><nodes><node name=\"Terrain\" /></nodes>"
        "<terrain><userDataReference id=\"ground\" /><userData>grass</userData></terrain></scene>",
        0, &trace);
    // A turn of 90 degrees about X takes (0, 1, 0) to (0, 0, 1), so ground that faced up along Y
    // faces up along Z.
    const Ogre::Quaternion expected(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
    // The tolerance absorbs floating-point rounding in the computed rotation.
    EXPECT_TRUE(loaded.sceneManager->getSceneNode("Terrain")->getOrientation().equals(expected, Ogre::Degree(0.01f)));
    EXPECT_EQ(loaded.scene->GetTerrainExtraData().userDataReference, "ground");
    EXPECT_EQ(loaded.scene->GetTerrainExtraData().userData, "grass");
    // The absent file name shows up as an empty pair of quotes, and the terrain is still reported
    // once.
    EXPECT_EQ(Lines(lines, "TerrainLoaded"), (std::vector<std::string>{"TerrainLoaded \"\""}));
}

} // namespace
