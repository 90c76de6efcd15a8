// The driver of a load: finding and reading the document, the root element, the version check,
// the order of the sections, the callback order, and what a failure leaves behind.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cstdio>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

/// The position of the first line that starts with the text, or -1.
long IndexOf(const std::vector<std::string>& lines, const std::string& start)
{
    // Compares the beginning of the line only, so a caller can leave out the arguments that
    // follow: "LoadProgressed" finds "LoadProgressed 1". A line shorter than the text compares
    // unequal and cannot match by accident.
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.compare(0, start.size(), start) == 0; });
    return found == lines.end() ? -1 : long(found - lines.begin());
}

// Turns the outcome of a load into text that one EXPECT_EQ can compare: the description of the
// engine's exception, or "no error". The description is the message alone, without the error
// number and source. An exception of another kind is not caught here and fails the calling test.
std::string LoadError(const std::string& xml, Ogre::uint32 options = 0)
{
    try
    {
        // The loaded scene is not kept; it is destroyed at the end of this statement, so each call
        // in a loop starts without the one before.
        LoadSceneText(xml, options);
    }
    catch (const Ogre::Exception& e)
    {
        return e.getDescription();
    }
    return "no error";
}

// The literal "1" must be accepted and "2" refused, so the test holds for an engine of major
// version 1, and its minor version must be at least 1 for the older version to exist.
TEST(DriverTest, AcceptsEngineVersionsUpToItsOwn)
{
    const Tarn::Version engine = Tarn::Version::Engine();
    // The patch of 5 checks that the minor version decides before the patch. Were the engine
    // 1.7.3, this would be 1.6.5, with a higher patch, and still accepted.
    const Tarn::Version older(engine.Major(), engine.Minor() - 1, 5);
    for (const std::string& accepted : {std::string(), engine.ToString(), older.ToString(), std::string("1")})
        EXPECT_EQ(LoadError("<scene minOgreVersion=\"" + accepted + "\" />"), "no error") << accepted;

    // The smallest steps beyond the engine: 1.7.3 would give 1.7.4 here and 1.8.0 on the next
    // line, and both must be refused.
    const Tarn::Version newerPatch(engine.Major(), engine.Minor(), engine.Patch() + 1);
    const Tarn::Version newerMinor(engine.Major(), engine.Minor() + 1, 0);
    // The message quotes the version as short as the file writes it: "2" gets no added zeros. The
    // blank after the second opening bracket belongs to the compared text.
    for (const std::string& refused : {newerPatch.ToString(), newerMinor.ToString(), std::string("2")})
        EXPECT_EQ(LoadError("<scene minOgreVersion=\"" + refused + "\" />"),
                  "The scene file's required Ogre version (" + refused +
                      ") is not supported by the Ogre version this viewer uses ( " + engine.ToString() + ")");
}

TEST(DriverTest, RefusesVersionBeforeCreatingAnything)
{
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Counted rather than taken to be zero, so the check after the failure does not depend on what
    // a fresh manager already holds.
    const size_t nodesBefore = sceneManager->getRootSceneNode()->numChildren();
    EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, sceneManager,
                                             "<scene minOgreVersion=\"2\" author=\"A\"><nodes><node name=\"N\"/></nodes></scene>"),
                 Ogre::UnimplementedException);
    EXPECT_EQ(sceneManager->getRootSceneNode()->numChildren(), nodesBefore);
    // The root's attributes are read before the version is checked, so the author is known even
    // though the load was refused.
    EXPECT_EQ(scene.GetAuthor(), "A");
}

TEST(DriverTest, ReadsRootAttributesOfAnyRootName)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        "<anything id=\"S\" formatVersion=\"1.0.2\" exporterVersion=\"3.1\" author=\"Ann\" application=\"Exp\""
        " upAxis=\"Z\" unitsPerMeter=\"100\" unitType=\"cm\" />");
    const Tarn::TarnScene& scene = *loaded.scene;
    EXPECT_EQ(scene.GetSceneExtraData().id, "S");
    EXPECT_EQ(scene.GetFormatVersion().ToString(), "1.0.2");
    EXPECT_EQ(scene.GetExporterVersion().ToString(), "3.1");
    EXPECT_EQ(scene.GetAuthor(), "Ann");
    EXPECT_EQ(scene.GetApplication(), "Exp");
    EXPECT_EQ(scene.GetUpAxis(), Tarn::Types::UP_AXIS_Z);
    EXPECT_EQ(scene.GetUpVector(), Ogre::Vector3::UNIT_Z);
    EXPECT_FLOAT_EQ(scene.GetUnitsPerMeter(), 100);
    EXPECT_EQ(scene.GetUnitType(), "cm");
}

TEST(DriverTest, TheUpAxisSetBeforeALoadHoldsUnlessTheFileSaysOne)
{
    Tarn::TarnScene unsaid;
    // The axis must be set before the load. This file has no upAxis, so the load must leave the
    // setting alone and not put a default in its place.
    unsaid.SetUpAxis(Tarn::Types::UP_AXIS_Z);
    TarnTest::LoadSceneTextInto(unsaid, TarnTest::FreshSceneManager(), "<scene formatVersion=\"1.0\"/>");
    EXPECT_EQ(unsaid.GetUpAxis(), Tarn::Types::UP_AXIS_Z);
    EXPECT_EQ(unsaid.GetUpVector(), Ogre::Vector3::UNIT_Z);

    Tarn::TarnScene said;
    // Starting from Z makes the test tell: Y can only have come from the load. The lower-case "y"
    // here and the upper-case "Z" of the test above show that both spellings are understood.
    said.SetUpAxis(Tarn::Types::UP_AXIS_Z);
    TarnTest::LoadSceneTextInto(said, TarnTest::FreshSceneManager(), "<scene formatVersion=\"1.0\" upAxis=\"y\"/>");
    EXPECT_EQ(said.GetUpAxis(), Tarn::Types::UP_AXIS_Y);
}

TEST(DriverTest, ReportsParseErrorsOfTextWithLocation)
{
    Tarn::TarnScene scene;
    try
    {
        TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), "<scene>\n  <nodes>\n</scene>");
        // FAIL ends the test function at once, so this line is reached only when the load did not
        // throw.
        FAIL() << "no error";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        // rfind with position 0 can match at the very beginning only, so this asks whether the
        // description starts with the text. What the parser itself says after the prefix is left
        // open.
        EXPECT_EQ(e.getDescription().rfind("There was an error parsing the scene XML: ", 0), 0u) << e.getDescription();
        EXPECT_EQ(e.getSource(), "TarnScene::Load");
    }
    EXPECT_TRUE(scene.GetFailureLocation().IsKnown());
    EXPECT_EQ(scene.GetFailureLocation().line, 3);
}

TEST(DriverTest, PlacesAFailureAtTheElementBeingRead)
{
    Tarn::TarnScene scene;
    const std::string xml = SceneXml("\n<nodes>\n  <node name=\"Arm\">\n    <light name=\"L\" type=\"laser\" />\n"
                                     "  </node>\n</nodes>");
    EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), xml), Ogre::InvalidParametersException);
    const Tarn::TarnSceneLocation& location = scene.GetFailureLocation();
    EXPECT_EQ(location.line, 4);
    EXPECT_EQ(location.column, 5);
    // An element with a name carries it in brackets, one without, such as nodes, stands alone. The
    // path ends at the light, whose type is refused, and not at the node around it.
    EXPECT_EQ(location.elementPath, "scene/nodes/node[name=Arm]/light[name=L]");
    // Text has no file name, so the formatted location puts "<scene text>" in its place.
    EXPECT_EQ(Tarn::FormatLocation(location), "<scene text>:4:5 (scene/nodes/node[name=Arm]/light[name=L])");
}

// A file that cannot be found and one that cannot be parsed give different exception types, and
// both messages must hold the whole path. A parse error in a file is an InvalidStateException,
// while the same kind of error in text given directly is an InvalidParametersException.
TEST(DriverTest, FileErrorsNameTheFullPath)
{
    Tarn::TarnScene missing;
    const std::string missingPath = TarnTest::TestDataPath("driver/missing.scene");
    try
    {
        missing.Load(missingPath, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                     nullptr, TarnTest::TEST_GROUP);
        FAIL() << "no error";
    }
    catch (const Ogre::FileNotFoundException& e)
    {
        EXPECT_EQ(e.getDescription(), "Unable to read scene file: " + missingPath);
    }

    Tarn::TarnScene broken;
    const std::string brokenPath = TarnTest::TestDataPath("driver/broken.scene");
    try
    {
        broken.Load(brokenPath, TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                    nullptr, TarnTest::TEST_GROUP);
        FAIL() << "no error";
    }
    catch (const Ogre::InvalidStateException& e)
    {
        EXPECT_EQ(e.getDescription(), "Unable to load scene file: " + brokenPath + ": Start-end tags mismatch");
    }
    // After a parse failure the location names the file as well as the line, so a caller can point
    // to the place without taking the message apart.
    EXPECT_EQ(broken.GetFailureLocation().fileName, brokenPath);
    EXPECT_GT(broken.GetFailureLocation().line, 0);
}

TEST(DriverTest, FallsBackToTheResourceGroupOnlyWithoutADirectory)
{
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // The options are 0, so nothing asks for the group; the bare file name alone leads there.
    // FileErrorsNameTheFullPath passes the same group with a path that has a directory, and gets
    // an exception instead.
    scene.Load("driver_group_only.scene", TarnTest::EngineEnvironment::Window(), 0, sceneManager, nullptr, nullptr,
               TarnTest::TEST_GROUP);
    EXPECT_EQ(scene.GetAuthor(), "group");
    EXPECT_TRUE(sceneManager->hasSceneNode("FromGroup"));
    EXPECT_TRUE(scene.GetResourceLocations().empty());
}

// The text puts its sections in an order the loader must not follow: nodes stand before the
// environment, yet the shadows have to be set up before the first node is made.
TEST(DriverTest, SectionsFollowTheFixedOrder)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const std::string xml = SceneXml(
        "<nodes><node name=\"First\" /></nodes>"
        "<environment><colourAmbient r=\"0.5\" g=\"0.5\" b=\"0.5\" />"
        "<shadows technique=\"textureModulative\"><shadowTextures size=\"256\" /></shadows></environment>"
        "<environment><colourAmbient r=\"1\" g=\"0\" b=\"0\" /></environment>"
        "<nodes><node name=\"Second\" /></nodes>");
    const TarnTest::LoadedScene loaded = LoadSceneText(xml, 0, &trace);
    EXPECT_LT(IndexOf(lines, "ShadowsLoading"), IndexOf(lines, "NodeCreated First"));
    // Both nodes sections are read, in the order of the file.
    EXPECT_LT(IndexOf(lines, "NodeCreated First"), IndexOf(lines, "NodeCreated Second"));
    // Of two environment sections the first one counts: the ambient light is its grey, not the red
    // of the second.
    EXPECT_EQ(loaded.sceneManager->getAmbientLight(), Ogre::ColourValue(0.5f, 0.5f, 0.5f));
}

TEST(DriverTest, NotifiesInTheDocumentedOrder)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    Tarn::TarnScene scene;
    // The scene manager argument is null so that the load has to make one; only then does
    // SceneManagerCreated belong to the sequence.
    scene.Load(SceneXml("<nodes><node name=\"N\"><light name=\"L\" /></node></nodes>"),
               TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT, nullptr, nullptr, &trace,
               TarnTest::TEST_GROUP);
    // Each entry is the beginning of a line. A node is announced as created before its contents
    // and as loaded after them, so the light's two notifications lie between NodeCreated and
    // NodeLoaded.
    const std::vector<std::string> operations = {"SceneFileLoading", "LoadStarted", "SceneManagerCreated",
                                                 "NodeCreated",      "ObjectExtraDataCreated", "LightCreated",
                                                 "NodeLoaded",       "LoadProgressed 1",       "LoadFinished true"};
    // This has to be an ASSERT, because the loop below uses one index for both lists and would
    // read past the end of the shorter one.
    ASSERT_EQ(lines.size(), operations.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].compare(0, operations[i].size(), operations[i]), 0) << lines[i];
    // The load made this manager and the scene does not take it along when it goes, so the test
    // destroys it.
    Ogre::Root::getSingleton().destroySceneManager(scene.GetSceneManager());
}

/// Records whether the scene's own resource loading listener was installed while nodes loaded.
class ListenerProbe : public Tarn::TarnSceneLoadCallback
{
public:
    // Samples the listener while a load is under way, since before and after it the scene's own
    // listener is not installed. Each node overwrites the value, so it tells of the latest load
    // that made a node.
    void NodeCreated(Tarn::TarnScene*, Ogre::SceneNode*) override
    {
        listenerDuringLoad = Ogre::ResourceGroupManager::getSingleton().getLoadingListener();
    }
    void LoadFinished(Tarn::TarnScene*, bool success_) override { success = success_; }

    Ogre::ResourceLoadingListener* listenerDuringLoad = nullptr;
    // Starts as true, so that false can only come from a LoadFinished call that reports a failure.
    bool success = true;
};

TEST(DriverTest, FailureReportsLoadFinishedFalseAndRestoresTheListener)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The checks for null further down mean "put back as it was" only if no listener is installed
    // at the start.
    ASSERT_EQ(groups.getLoadingListener(), nullptr);
    ListenerProbe probe;
    Tarn::TarnScene scene;
    // The fault lies in the light inside the node, so NodeCreated has already run, and the probe
    // has its sample, when the load fails.
    const std::string xml = SceneXml("<nodes><node name=\"N\"><light type=\"laser\" /></node></nodes>");
    EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), xml, 0, &probe),
                 Ogre::InvalidParametersException);
    EXPECT_EQ(probe.listenerDuringLoad, &scene.GetResourceLoadingListener());
    EXPECT_FALSE(probe.success);
    EXPECT_EQ(groups.getLoadingListener(), nullptr);

    // A listener the caller installed stays, and the load does not replace it.
    Tarn::TarnScene::ResourceLoadingListener callersListener;
    groups.setLoadingListener(&callersListener);
    Tarn::TarnScene second;
    // The same probe is used again. Even a node without a name calls NodeCreated, which replaces
    // the sample of the first load.
    TarnTest::LoadSceneTextInto(second, TarnTest::FreshSceneManager(), SceneXml("<nodes><node/></nodes>"), 0, &probe);
    EXPECT_EQ(probe.listenerDuringLoad, &callersListener);
    EXPECT_EQ(groups.getLoadingListener(), &callersListener);
    // The resource group manager keeps a plain pointer, so the local listener must be taken out
    // before it goes out of scope. The tests that follow also expect none installed.
    groups.setLoadingListener(nullptr);
}

TEST(DriverTest, ResourceLocationsComeFromFilesOnly)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    Tarn::TarnScene scene;
    // A full path is given, yet RESOURCE_GROUP_ONLY decides where the scene is read from, not the
    // form of the name.
    scene.Load(TarnTest::TestDataPath("driver_with_locations.scene"), TarnTest::EngineEnvironment::Window(),
               Tarn::TarnScene::RESOURCE_GROUP_ONLY, TarnTest::FreshSceneManager(), nullptr, &trace, TarnTest::TEST_GROUP);
    // Read from the group: the locations are not read, but the step is still announced.
    EXPECT_NE(IndexOf(lines, "ResourceLocationsLoading"), -1);
    EXPECT_NE(IndexOf(lines, "ResourceLocationsLoaded"), -1);
    EXPECT_TRUE(scene.GetResourceLocations().empty());
}

TEST(DriverTest, OptionsSwitchSectionsOff)
{
    const std::string xml = SceneXml("<environment><colourAmbient r=\"1\" g=\"1\" b=\"0\" />"
                                     "<fog mode=\"linear\" /></environment>"
                                     "<nodes><node name=\"N\" /></nodes>");
    const TarnTest::LoadedScene ignored =
        LoadSceneText(xml, Tarn::TarnScene::IGNORE_ENVIRONMENT | Tarn::TarnScene::IGNORE_NODES);
    EXPECT_EQ(ignored.sceneManager->getFogMode(), Ogre::FOG_NONE);
    // Only checks that the colour of the file was not applied; what the ambient light is otherwise
    // does not matter here.
    EXPECT_NE(ignored.sceneManager->getAmbientLight(), Ogre::ColourValue(1, 1, 0));
    EXPECT_FALSE(ignored.sceneManager->hasSceneNode("N"));

    // The counterpart: the same text without the options does set the fog and make the node, so
    // their absence above is owed to the options.
    const TarnTest::LoadedScene read = LoadSceneText(xml);
    EXPECT_EQ(read.sceneManager->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_TRUE(read.sceneManager->hasSceneNode("N"));
}

TEST(DriverTest, DefaultLightingOnlyWithoutLightsOfTheScene)
{
    const TarnTest::LoadedScene unlit = LoadSceneText(SceneXml(""), Tarn::TarnScene::DEFAULT_LIGHTING);
    EXPECT_TRUE(unlit.sceneManager->hasLight("__defaultDirectionalLight"));
    // The bit stays set when the default light was really added, and is cleared when the scene
    // brought a light of its own. After the load the options therefore tell which of the two
    // happened.
    EXPECT_EQ(unlit.scene->GetLoadOptions() & Tarn::TarnScene::DEFAULT_LIGHTING, Tarn::TarnScene::DEFAULT_LIGHTING);

    // A light directly below the root element, outside any node, is enough to keep the default
    // light away.
    const TarnTest::LoadedScene lit = LoadSceneText(SceneXml("<light name=\"Sun\" />"), Tarn::TarnScene::DEFAULT_LIGHTING);
    EXPECT_FALSE(lit.sceneManager->hasLight("__defaultDirectionalLight"));
    EXPECT_EQ(lit.scene->GetLoadOptions() & Tarn::TarnScene::DEFAULT_LIGHTING, 0u);
}

TEST(DriverTest, UpdateAdvancesOnlyEnabledLoaderStates)
{
    // A printf pattern: the name fills the first gap and the enable word the second. The arguments
    // of snprintf below must keep that order and number.
    const std::string animation = "<animations><animation name=\"%s\" length=\"10\" enable=\"%s\">"
                                  "<keyframe time=\"0\" /><keyframe time=\"10\" /></animation></animations>";
    auto node = [&](const char* name, const char* enable) {
        char buffer[512];
        // snprintf cuts off what does not fit, and a cut animation would no longer be well-formed
        // XML, so the buffer must stay larger than the filled pattern.
        std::snprintf(buffer, sizeof(buffer), animation.c_str(), name, enable);
        return std::string("<node name=\"") + name + "\">" + buffer + "</node>";
    };
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml("<nodes>" + node("On", "true") + node("Off", "false") + "</nodes>"));
    // Two seconds lie well within the length of 10, so the enabled state stands at exactly 2 and
    // neither the end nor a loop comes into play.
    loaded.scene->Update(2);
    EXPECT_FLOAT_EQ(loaded.scene->GetAnimationState("On")->getTimePosition(), 2);
    EXPECT_FLOAT_EQ(loaded.scene->GetAnimationState("Off")->getTimePosition(), 0);
    // An unknown name gives null, not an exception, so callers have to check the result.
    EXPECT_EQ(loaded.scene->GetAnimationState("missing"), nullptr);
}

/// Records what the loader asks of the callback while it lets a test change the file and group.
class SteeringCallback : public TarnTools::TraceCallback
{
public:
    SteeringCallback(std::vector<std::string>& lines, std::string fileName_, std::string group_)
        : TraceCallback(lines), fileName(std::move(fileName_)), group(std::move(group_))
    {
    }
    void SceneFileLoading(Tarn::TarnScene* scene, Ogre::String& file, Ogre::String& resourceGroupName) override
    {
        // Traced before the names are replaced, so the line shows what the caller of Load passed.
        TraceCallback::SceneFileLoading(scene, file, resourceGroupName);
        // Both parameters are references to the loader's own strings; assigning to them is what
        // steers the load.
        file = fileName;
        resourceGroupName = group;
    }

private:
    std::string fileName;
    std::string group;
};

TEST(DriverTest, CreatesTheSceneManagerTheFileNames)
{
    struct Case
    {
        const char* attribute;
        const char* expectedType;
    };
    // Every type word makes the engine's default manager (the type mask no longer selects one);
    // an engine type name selects that type.
    const Case cases[] = {{"", "DefaultSceneManager"},
                          {"sceneManager=\"Interior\"", "DefaultSceneManager"},
                          {"sceneManager=\"OctreeSceneManager\"", "OctreeSceneManager"}};
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        TarnTools::TraceCallback trace(lines);
        Tarn::TarnScene scene;
        // The id of the scene element becomes the name of the scene manager, which is checked
        // below.
        scene.Load(std::string("<scene id=\"Made\" ") + c.attribute + " />", TarnTest::EngineEnvironment::Window(),
                   Tarn::TarnScene::XML_TEXT_INPUT, nullptr, nullptr, &trace, TarnTest::TEST_GROUP);
        Ogre::SceneManager* sceneManager = scene.GetSceneManager();
        ASSERT_NE(sceneManager, nullptr) << c.attribute;
        EXPECT_EQ(sceneManager->getTypeName(), c.expectedType) << c.attribute;
        EXPECT_EQ(sceneManager->getName(), "Made");
        // No node to attach to was passed, so the scene hangs from the manager's root node.
        EXPECT_EQ(scene.GetRootNode(), sceneManager->getRootSceneNode());
        EXPECT_EQ(IndexOf(lines, "SceneManagerCreated"), IndexOf(lines, "LoadStarted") + 1);
        // Needed in every round: all cases use the name "Made", and the engine refuses a second
        // scene manager with a name in use.
        Ogre::Root::getSingleton().destroySceneManager(sceneManager);
    }
}

TEST(DriverTest, SceneUserDataComesFromTheFirstElementsOnly)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    // The two kinds of element alternate, to show that the first of each kind is taken and the
    // later ones are passed over.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<userData>first</userData><userDataReference id=\"ref1\" /><userData>second</userData>"
                 "<userDataReference id=\"ref2\" />"),
        0, &trace);
    EXPECT_EQ(loaded.scene->GetSceneExtraData().userData, "first");
    EXPECT_EQ(loaded.scene->GetSceneExtraData().userDataReference, "ref1");
    EXPECT_EQ(IndexOf(lines, "SceneUserDataLoaded ref1"), IndexOf(lines, "LoadStarted") + 1);

    // The trace writes into this same vector, so it has to be emptied, or the line from the first
    // load would still be found.
    lines.clear();
    LoadSceneText(SceneXml("<nodes />"), 0, &trace);
    EXPECT_EQ(IndexOf(lines, "SceneUserDataLoaded"), -1);
}

TEST(DriverTest, TheCallbackMayChangeTheFileAndTheGroup)
{
    std::vector<std::string> lines;
    SteeringCallback steering(lines, "driver_group_only.scene", TarnTest::TEST_GROUP);
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // The caller's file and group are not the ones that hold the scene, so the node can only
    // appear if the loader uses the names that the callback put in.
    scene.Load("elsewhere.scene", TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::RESOURCE_GROUP_ONLY,
               sceneManager, nullptr, &steering, "NoSuchGroup");
    EXPECT_EQ(lines.front(), "SceneFileLoading elsewhere.scene NoSuchGroup");
    EXPECT_TRUE(sceneManager->hasSceneNode("FromGroup"));
}

TEST(DriverTest, TheBaseLocationCarriesOverToALoadWithoutDirectory)
{
    Tarn::TarnScene scene;
    scene.SetBaseResourceLocation(TarnTest::TestDataPath("driver"));
    try
    {
        // A broken file is chosen on purpose: its error message shows the path that the base
        // location and the bare name were joined to.
        scene.Load("broken.scene", TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                   nullptr, TarnTest::TEST_GROUP);
        FAIL() << "no error";
    }
    catch (const Ogre::InvalidStateException& e)
    {
        EXPECT_EQ(e.getDescription(),
                  "Unable to load scene file: " + TarnTest::TestDataPath("driver/broken.scene") + ": Start-end tags mismatch");
    }
    // The load uses the base location without changing it, so it holds for the next load as well.
    EXPECT_EQ(scene.GetBaseResourceLocation(), TarnTest::TestDataPath("driver"));
}

TEST(DriverTest, ADirectoryIsNotASceneFile)
{
    Tarn::TarnScene scene;
    const std::string directory = TarnTest::TestDataPath("driver");
    try
    {
        scene.Load(directory + "/", TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr,
                   nullptr, TarnTest::TEST_GROUP);
        FAIL() << "no error";
    }
    catch (const Ogre::InvalidStateException& e)
    {
        // The slash at the end is gone from the reported path. Since the directory exists, the
        // error is InvalidStateException and not FileNotFoundException.
        EXPECT_EQ(e.getDescription(), "Unable to load scene file: " + directory + ": not a regular file");
    }
}

// With IGNORE_NODES the whole section is skipped, its position as well as its node, and a caller
// that shows progress gets no LoadProgressed at all.
TEST(DriverTest, IgnoredNodesReportNoProgress)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    LoadSceneText(SceneXml("<nodes><position x=\"5\" /><node name=\"N\" /></nodes>"), Tarn::TarnScene::IGNORE_NODES,
                  &trace);
    EXPECT_EQ(IndexOf(lines, "LoadProgressed"), -1);
    EXPECT_EQ(IndexOf(lines, "NodeCreated"), -1);
}

TEST(DriverTest, TeardownKeepsTheEngineObjectsAndDropsWhatTheSceneOwns)
{
    // Made outside the inner block, so that the manager outlives the scene and can be examined
    // after the scene's destructor has run.
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    {
        Tarn::TarnScene scene;
        TarnTest::LoadSceneTextInto(scene, sceneManager,
                                    SceneXml("<nodes><node name=\"Floor\"><plane name=\"F\"><normal y=\"1\" /></plane>"
                                             "<light name=\"L\" /></node></nodes>"));
        ASSERT_NE(scene.GetMovablePlane("F"), nullptr);
        // Three objects hang on the node: the entity that shows the plane, the movable plane
        // itself and the light. Only the movable plane belongs to the scene, so two remain after
        // teardown.
        EXPECT_EQ(sceneManager->getSceneNode("Floor")->numAttachedObjects(), 3u);
    }
    Ogre::SceneNode* floor = sceneManager->getSceneNode("Floor");
    EXPECT_EQ(floor->numAttachedObjects(), 2u) << "the movable plane the scene owned is gone";
    EXPECT_TRUE(sceneManager->hasEntity("F"));
    EXPECT_TRUE(sceneManager->hasLight("L"));
}

} // namespace
