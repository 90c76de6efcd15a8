// Warnings with their place: names that neither the format nor OGRE's dotScene DTD knows are
// reported, once each, to the callback and in the scene's list, and the load goes on.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnScene.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;
using ::testing::ElementsAre;

namespace {

// Keeps each warning as finished text while the load runs, so a test compares plain strings
// afterwards. The load gets a bare pointer to it, so it has to outlive that load.
class WarningRecorder : public Tarn::TarnSceneLoadCallback
{
public:
    void WarningIssued(Tarn::TarnScene*, const Tarn::TarnSceneProblem& warning) override
    {
        lines.push_back(Tarn::FormatProblem(warning));
    }
    std::vector<std::string> lines;
};

TEST(WarningsTest, UnknownNamesAreWarnedWithTheirPlaceAndTheLoadGoesOn)
{
    WarningRecorder recorder;
    const TarnTest::LoadedScene loaded = LoadSceneText(
        "<scene formatVersion=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        "<nodes><node name=\"N\" colour=\"red\">\n"
        "  <quaternon qx=\"0\" />\n"
        "  <light name=\"L\" powerscale=\"2\" powerScale=\"3\" />\n"
        "  <userData><anything goes=\"here\" /></userData>\n"
        "</node></nodes></scene>",
        0, &recorder);
    EXPECT_THAT(recorder.lines,
                ElementsAre("unknown attribute \"colour\" at <scene text>:2:8 (scene/nodes/node[name=N])",
                            "unknown element \"quaternon\" at <scene text>:3:3 (scene/nodes/node[name=N]/quaternon)",
                            "unknown attribute \"powerscale\" at <scene text>:4:3 "
                            "(scene/nodes/node[name=N]/light[name=L])"));
    ASSERT_EQ(loaded.scene->GetLoadWarnings().size(), 3u);
    EXPECT_EQ(loaded.scene->GetLoadWarnings()[2].location.line, 4);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getLight("L")->getPowerScale(), 3);
}

// A name the format knows, where its parent does not read it, is dropped with all it holds: the
// warning says so at its place.
TEST(WarningsTest, AKnownNameWhereItIsNotReadIsWarnedWithItsPlace)
{
    WarningRecorder recorder;
    const TarnTest::LoadedScene loaded = LoadSceneText(
        "<scene formatVersion=\"1.0\">\n"
        "<nodes><node name=\"N\" meshFile=\"a.mesh\">\n"
        "  <nodes><node name=\"Lost\" /></nodes>\n"
        "</node></nodes></scene>",
        0, &recorder);
    EXPECT_THAT(recorder.lines,
                ElementsAre("attribute \"meshFile\" is not read on \"node\" at <scene text>:2:8 (scene/nodes/node[name=N])",
                            "element \"nodes\" is not read inside \"node\" at <scene text>:3:3 "
                            "(scene/nodes/node[name=N]/nodes)"));
    EXPECT_TRUE(loaded.sceneManager->hasSceneNode("N"));
    EXPECT_FALSE(loaded.sceneManager->hasSceneNode("Lost"));
}

// Whole numbers are read as far as their leading digits go, as the engine reads them; only a
// text without any is worth the warning, as a real that is no number is.
TEST(WarningsTest, ANumberThatIsNotANumberIsReadAsZeroWithAWarning)
{
    struct Case
    {
        const char* what;
        const char* xml;
        std::vector<std::string> warnings;
        std::function<void(const TarnTest::LoadedScene&)> check;
    };
    const Case cases[] = {
        {"real",
         "<nodes><node name=\"N\">\n  <position x=\"abc\" y=\"2\" z=\"1e3\" />\n</node></nodes>",
         {"not a number: \"abc\", read as 0 (attribute \"x\") at <scene text>:2:3 (scene/nodes/node[name=N]/position)"},
         [](const TarnTest::LoadedScene& loaded) {
             EXPECT_EQ(loaded.sceneManager->getSceneNode("N")->getPosition(), Ogre::Vector3(0, 2, 1000));
         }},
        {"signed",
         "<queryFlags>\n<queryFlag name=\"A\" bit=\"abc\" /><queryFlag name=\"B\" bit=\"3\" />"
         "<queryFlag name=\"C\" bit=\" 5\" /><queryFlag name=\"D\" bit=\"-\" /></queryFlags>",
         {"not a number: \"abc\", read as 0 (attribute \"bit\") at <scene text>:2:1 "
          "(scene/queryFlags/queryFlag[name=A])",
          "not a number: \"-\", read as 0 (attribute \"bit\") at <scene text>:2:94 "
          "(scene/queryFlags/queryFlag[name=D])"},
         [](const TarnTest::LoadedScene& loaded) {
             const std::vector<Tarn::Types::FlagAlias>& aliases = loaded.scene->GetQueryFlagAliases();
             ASSERT_EQ(aliases.size(), 4u);
             EXPECT_EQ(aliases[0].bit, 0);
             EXPECT_EQ(aliases[1].bit, 3);
             EXPECT_EQ(aliases[2].bit, 5);
             EXPECT_EQ(aliases[3].bit, 0);
         }},
        {"unsigned",
         "<nodes>\n<node name=\"N\"><light name=\"L\" queryFlags=\"x6\" visibilityFlags=\"6x\" /></node></nodes>",
         {"not a number: \"x6\", read as 0 (attribute \"queryFlags\") at <scene text>:2:16 "
          "(scene/nodes/node[name=N]/light[name=L])"},
         [](const TarnTest::LoadedScene& loaded) {
             // 0 leaves the engine's own query flags; "6x" is read as far as its digits go.
             const Ogre::Light* light = loaded.sceneManager->getLight("L");
             EXPECT_EQ(light->getQueryFlags(), Ogre::MovableObject::getDefaultQueryFlags());
             EXPECT_EQ(light->getVisibilityFlags(), 6u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WarningRecorder recorder;
        const TarnTest::LoadedScene loaded =
            LoadSceneText(std::string("<scene formatVersion=\"1.0\">") + c.xml + "</scene>", 0, &recorder);
        EXPECT_EQ(recorder.lines, c.warnings);
        c.check(loaded);
    }
}

TEST(WarningsTest, FilesOfTheFormatAndOfTheDtdGiveNone)
{
    const TarnTest::LoadedScene own = LoadSceneText(SceneXml(
        "<nodes><node name=\"N\"><position x=\"1\" y=\"2\" z=\"3\" /><light name=\"L\" power=\"2\">"
        "<lightAttenuation range=\"5\" quadric=\"1\" /></light></node></nodes>"));
    EXPECT_TRUE(own.scene->GetLoadWarnings().empty());

    // A group of its own, so that the example's meshes meet no others.
    const char* const group = "Warnings_example";
    // Creating a group that already exists throws.
    if (!Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group))
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup(group);
    Tarn::TarnScene scene;
    scene.Load(std::string(TARN_THIRDPARTY_SCENES_DIR) + "/ogre-example/example.scene",
               TarnTest::EngineEnvironment::Window(), 0, TarnTest::FreshSceneManager(), nullptr, nullptr, group);
    EXPECT_TRUE(scene.GetLoadWarnings().empty());
}

TEST(WarningsTest, ModelFilesAreWarnedAboutInTheSceneThatUsesThem)
{
    // The scene text itself has nothing unknown in it, so the one warning has to come from the
    // model file.
    const TarnTest::LoadedScene loaded =
        LoadSceneText(SceneXml("<nodes><node name=\"Holder\" modelFile=\"warned.model\" /></nodes>"));
    ASSERT_EQ(loaded.scene->GetLoadWarnings().size(), 1u);
    const Tarn::TarnSceneProblem& warning = loaded.scene->GetLoadWarnings()[0];
    EXPECT_EQ(warning.description, "unknown attribute \"powerscale\"");
    // The place names the model file and counts lines there, not in the scene text that refers to
    // it.
    EXPECT_EQ(warning.location.fileName, "warned.model");
    EXPECT_EQ(warning.location.line, 3);
    EXPECT_TRUE(loaded.sceneManager->hasLight("HolderGlow"));
}

/// Read ahead, each piece of the nodes keeps only as many name warnings as the load can still
/// issue; the list must end as it does on one thread.
TEST(WarningsTest, PastTheLimitTheRestAreLeftOutWhereverTheyWereFound)
{
    const size_t nodes = Tarn::WarningCollector::MAX_WARNINGS;
    std::string body = "<nodes>";
    for (size_t node = 0; node < nodes; ++node)
        body += "<node name=\"n" + std::to_string(node) + "\" mass=\"1\"><game /></node>";
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml("<odd />" + body + "</nodes>"));
    const std::vector<Tarn::TarnSceneProblem>& warnings = loaded.scene->GetLoadWarnings();
    ASSERT_EQ(warnings.size(), Tarn::WarningCollector::MAX_WARNINGS + 1);
    EXPECT_EQ(warnings[0].description, "unknown element \"odd\"");
    // The odd element, then two names a node: the last one kept is the first of node 499's.
    EXPECT_THAT(Tarn::FormatProblem(warnings[Tarn::WarningCollector::MAX_WARNINGS - 1]),
                ::testing::MatchesRegex("unknown attribute \"mass\" at <scene text>:1:[0-9]+ "
                                        "\\(scene/nodes/node\\[name=n499\\]\\)"));
    EXPECT_EQ(warnings.back().description, "more than " + std::to_string(Tarn::WarningCollector::MAX_WARNINGS) +
                                               " warnings; the rest are left out");
    EXPECT_TRUE(loaded.sceneManager->hasSceneNode("n999"));
}

TEST(WarningsTest, AnotherLoadStartsAFreshList)
{
    Tarn::TarnScene scene;
    // One scene object is loaded twice: the first text leaves one warning, and the second must
    // leave none rather than add to the list.
    TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), SceneXml("<odd />"));
    EXPECT_EQ(scene.GetLoadWarnings().size(), 1u);
    TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), SceneXml("<nodes />"));
    EXPECT_TRUE(scene.GetLoadWarnings().empty());
}

} // namespace

namespace {

// A file can warn in every element: all warnings up to the cap reach the list, the one past it
// becomes a single line that says the rest are left out.
class WarningCap : public ::testing::TestWithParam<size_t> {};

TEST_P(WarningCap, KeepsEveryWarningUpToTheCapAndSaysWhenMoreWereLeftOut)
{
    const size_t written = GetParam();
    std::string nodes;
    for (size_t n = 0; n < written; ++n)
        nodes += "<node name=\"n" + std::to_string(n) + "\" odd=\"1\" />";
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml("<nodes>" + nodes + "</nodes>"));
    const Tarn::TarnSceneProblems& warnings = loaded.scene->GetLoadWarnings();
    const size_t cap = Tarn::WarningCollector::MAX_WARNINGS;
    const bool capped = written > cap;
    ASSERT_EQ(warnings.size(), capped ? cap + 1 : written);
    EXPECT_EQ(warnings[std::min(written, cap) - 1].location.elementPath,
              "scene/nodes/node[name=n" + std::to_string(std::min(written, cap) - 1) + "]");
    EXPECT_EQ(warnings.back().description == "more than 1000 warnings; the rest are left out", capped);
}

INSTANTIATE_TEST_SUITE_P(AroundTheCap, WarningCap, ::testing::Values(999u, 1000u, 1001u, 1500u));

TEST(WarningsTest, TheElementOnWhichTheLoadStopsIsStillWarned)
{
    WarningRecorder recorder;
    EXPECT_THROW(LoadSceneText(SceneXml("<nodes><node name=\"N\" odd=\"1\"><entity name=\"E\" /></node></nodes>"), 0,
                               &recorder),
                 Ogre::Exception);
    EXPECT_THAT(recorder.lines, ElementsAre("unknown attribute \"odd\" at <scene text>:1:35 (scene/nodes/node[name=N])"));
}

} // namespace
