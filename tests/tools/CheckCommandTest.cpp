// tarnscene check on small scenes: the summary line for a good load, the loader's message and
// the location line for a bad one, and never a crash.
#include "ToolProcess.h"

#include <OgrePrerequisites.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace TarnToolsTest;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Taken from the engine headers the test is built with, so the expected message follows an engine
// upgrade without an edit.
std::string EngineVersionText()
{
    return std::to_string(OGRE_VERSION_MAJOR) + "." + std::to_string(OGRE_VERSION_MINOR) + "." +
           std::to_string(OGRE_VERSION_PATCH);
}

// One scene that must fail to load. The test joins the fields into a single expected line: the
// path, then for instance ":1:1", ": error: ", the message and " (scene)".
struct FailureCase
{
    const char* file;
    // The message without its place. It is a string because some cases build it from a path or the
    // engine version.
    std::string error;
    /// After the file name: ":LINE:COLUMN".
    std::string position;
    /// After the message: " (ELEMENT PATH)", or nothing.
    std::string elementPath;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.file;
}

class CheckFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(CheckFailure, PrintsTheLoaderMessageAndWhereThenExitsWithOne)
{
    const FailureCase& failure = GetParam();
    const std::string path = ToolsData(failure.file);
    const ToolRun run = RunTarnScene({"check", path});
    // Checked apart from the exit code, so that a crash is not mistaken for an orderly failure.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    // A failed load prints no summary, and ElementsAre below allows no second line on the error
    // stream.
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.ErrLines(),
                ElementsAre(path + failure.position + ": error: " + failure.error + failure.elementPath));
}

INSTANTIATE_TEST_SUITE_P(
    Tarnscene, CheckFailure,
    ::testing::Values(
        FailureCase{"malformed.scene",
                    "Unable to load scene file: " + ToolsData("malformed.scene") + ": Start-end tags mismatch", ":4:5", ""},
        FailureCase{"newer_engine.scene",
                    "The scene file's required Ogre version (99.1) is not supported by the Ogre version this viewer "
                    "uses ( " + EngineVersionText() + ")",
                    ":1:1", " (scene)"},
        FailureCase{"bad_up_axis.scene", "Invalid up axis specified: x", ":1:1", " (scene)"},
        FailureCase{"unknown_light_type.scene", "Invalid light type specified: lamp",
                    ":4:7", " (scene/nodes/node[name=Lamp]/light[name=Bulb])"},
        FailureCase{"duplicate_name.scene", "Duplicate object name: Sun",
                    ":7:7", " (scene/nodes/node[name=Right]/light[name=Sun])"}));

TEST(CheckCommand, GoodSceneGivesTheCountsOfWhatItMade)
{
    // The full summary line is compared, so an object wrongly left out or made twice changes a
    // count and fails the test.
    const ToolRun run = RunTarnScene({"check", ToolsData("good.scene"), "--group-dir", TestData()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre("ok: 4 nodes, 1 entities, 1 lights, 1 cameras, 1 particle systems, "
                                            "1 billboard sets, 1 animations, 1 animation states"));
}

TEST(CheckCommand, UnknownNamesAreWarnedWithTheirPlaceAndTheLoadGoesOn)
{
    const std::string path = ToolsData("unknown_names.scene");
    const ToolRun run = RunTarnScene({"check", path});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Both warnings are placed at an element: the unknown attribute is reported at the light that
    // carries it, whose path ends in light[name=Sun]. The light is still made, as the summary
    // below counts it.
    EXPECT_THAT(run.ErrLines(),
                ElementsAre(path + ":4:7: warning: unknown attribute \"powerscale\" (scene/nodes/node[name=Arm]/light[name=Sun])",
                            path + ":5:7: warning: unknown element \"quaternon\" (scene/nodes/node[name=Arm]/quaternon)"));
    EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 1 nodes, 0 entities, 1 lights,")));
}

TEST(CheckCommand, KeepGoingListsEveryObjectLeftOutAndFails)
{
    const std::string path = ToolsData("two_missing_meshes.scene");
    const ToolRun run = RunTarnScene({"check", path, "--keep-going"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The summary begins with "ok" even though objects were left out, so only the exit code and
    // the error lines tell of the failure. The light is counted, while both entities are missing.
    EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 3 nodes, 0 entities, 1 lights,")));
    // Only the start and the end of each line are fixed, which leaves the rest of the engine's
    // wording open.
    EXPECT_THAT(run.ErrLines(),
                ElementsAre(AllOf(StartsWith(path + ":4:7: error: Cannot locate resource first_missing.mesh"),
                                  EndsWith(" (scene/nodes/node[name=Left]/entity[name=First])")),
                            AllOf(StartsWith(path + ":10:7: error: Cannot locate resource second_missing.mesh"),
                                  EndsWith(" (scene/nodes/node[name=Right]/entity[name=Second])"))));
    // Without it the first error ends the load.
    const ToolRun stopped = RunTarnScene({"check", path});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.out, "");
    // One line only: the second missing mesh is never reached.
    EXPECT_THAT(stopped.ErrLines(),
                ElementsAre(AllOf(StartsWith(path + ":4:7: error: Cannot locate resource first_missing.mesh"),
                                  EndsWith(" (scene/nodes/node[name=Left]/entity[name=First])"))));
}

TEST(CheckCommand, TheScenesFolderGivenAgainCountsOnce)
{
    const std::string folder = ToolsData("own_materials");
    // Three spellings of one folder: as it is, with a slash at the end, and by way of its parent.
    // The scene's own folder is used without being asked for, so each spelling has to be
    // recognised as the same place. Comparing the paths as plain text would miss the last two.
    for (const std::string& again : {folder, folder + "/", folder + "/../own_materials"})
    {
        const ToolRun run = RunTarnScene({"check", folder + "/own.scene", "--group-dir", again});
        EXPECT_EQ(run.exitCode, 0) << again << ": " << run.out << run.err;
        EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 1 nodes, 1 entities,")));
    }
}

TEST(CheckCommand, ScriptsOfTheScenesOwnResourceLocationsAreRead)
{
    // The sky box material is in the "./materials" folder the scene names, not in the scene's own.
    const std::string folder = ToolsData("level_materials");
    // No --group-dir is given, so the tool can learn of the materials folder only from the scene.
    const ToolRun run = RunTarnScene({"check", folder + "/level.scene"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 1 nodes, 0 entities, 1 lights,")));
    // Given as a folder of the group as well, it is read once: no material is made twice.
    const ToolRun twice = RunTarnScene({"check", folder + "/level.scene", "--group-dir", folder + "/materials"});
    EXPECT_EQ(twice.exitCode, 0) << twice.out << twice.err;
    EXPECT_THAT(twice.OutLines(), ElementsAre(StartsWith("ok: 1 nodes, 0 entities, 1 lights,")));
}

TEST(CheckCommand, AnyRootElementNameIsReadAsTheSceneWithAWarningAndOptionsReachTheLoader)
{
    const std::string path = ToolsData("other_root_name.scene");
    const std::string warning =
        path + ":1:1: warning: root element \"world\" is not \"scene\", read as the scene (world)";
    // The root is named "world", and the element path at the end of the warning shows that real
    // name. The scene still loads, with its one node counted.
    const ToolRun plain = RunTarnScene({"check", path});
    EXPECT_THAT(plain.ErrLines(), ElementsAre(warning));
    EXPECT_THAT(plain.OutLines(),
                ElementsAre("ok: 1 nodes, 0 entities, 0 lights, 0 cameras, 0 particle systems, "
                                     "0 billboard sets, 0 animations, 0 animation states"));
    // Option names are taken in any case; the default light is the one light of this file.
    const ToolRun lit = RunTarnScene({"check", path, "--option", "default_lighting"});
    EXPECT_THAT(lit.ErrLines(), ElementsAre(warning));
    EXPECT_THAT(lit.OutLines(), ElementsAre("ok: 1 nodes, 0 entities, 1 lights, 0 cameras, 0 particle systems, "
                                                     "0 billboard sets, 0 animations, 0 animation states"));
    // This run also covers the form with an equals sign, where the option and its value are one
    // argument. The same scene gives 4 nodes without the option; here every count is 0, because
    // the objects hang on the nodes that are skipped.
    const ToolRun noNodes = RunTarnScene({"check", ToolsData("good.scene"), "--group-dir", TestData(),
                                          "--option=IGNORE_NODES"});
    EXPECT_THAT(noNodes.OutLines(), ElementsAre("ok: 0 nodes, 0 entities, 0 lights, 0 cameras, 0 particle systems, "
                                                "0 billboard sets, 0 animations, 0 animation states"));
}

TEST(CheckCommand, TextInputOptionHandsTheLoaderTheFileText)
{
    // With this option the loader gets text instead of a file name, yet the warning must still
    // begin with the scene's path and position.
    const ToolRun run = RunTarnScene({"check", ToolsData("other_root_name.scene"), "--option", "XML_TEXT_INPUT"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.ErrLines(), ElementsAre(StartsWith(ToolsData("other_root_name.scene") + ":1:1: warning: root element \"world\"")));
    EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 1 nodes,")));
}

TEST(CheckCommand, MissingMeshIsTheEnginesErrorPlacedAtTheEntity)
{
    const std::string path = ToolsData("missing_mesh.scene");
    const ToolRun run = RunTarnScene({"check", path});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    // Apart from the mesh name the engine's wording is left open; the place and the element path
    // are the tool's part and are fixed.
    EXPECT_THAT(run.ErrLines(), ElementsAre(AllOf(StartsWith(path + ":4:7: error: "), HasSubstr("no_such_hull.mesh"),
                                                  EndsWith(" (scene/nodes/node[name=Body]/entity[name=Hull])"))));
}

TEST(CheckCommand, MissingMaterialIsAWarningBeforeTheSummary)
{
    // Contains, unlike the ElementsAre of other tests, accepts further lines on the error stream
    // beside the one about the material.
    const ToolRun run = RunTarnScene({"check", ToolsData("missing_material.scene")});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The engine logs it without a place: the scene file stands for one.
    EXPECT_THAT(run.ErrLines(), Contains(AllOf(StartsWith(ToolsData("missing_material.scene") + ": warning: "),
                                               HasSubstr("No/Such/Material"))));
    // The entity is still counted: a missing material does not stop it from being made, whereas a
    // missing mesh does.
    EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: 1 nodes, 1 entities,")));
}

TEST(CheckCommand, MissingSceneFileIsTheLoadersMessage)
{
    const std::string path = ToolsData("no_such.scene");
    const ToolRun run = RunTarnScene({"check", path});
    EXPECT_EQ(run.exitCode, 1);
    // There is no line or column, since nothing was read that could have one.
    EXPECT_THAT(run.ErrLines(), ElementsAre(path + ": error: Unable to read scene file: " + path));
}

TEST(CheckCommand, WithoutDisplaySaysWhyTheEngineCannotStart)
{
    // The last argument runs the tool without a display. The message then begins with the tool's
    // name and not with the scene's path, because the scene is not at fault.
    const ToolRun run = RunTarnScene({"check", ToolsData("good.scene")}, false);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, StartsWith("tarnscene: error: cannot start the engine: no X display"));
}

TEST(CheckCommand, BundledSceneLoads)
{
    const std::string scene = std::string(TARN_RUN_MODELS_DIR) + "/1.scene";
    // The scene is a product of the build, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(scene))
        GTEST_SKIP() << "the bundled scene is not built yet: " << scene;
    const ToolRun run = RunTarnScene({"check", scene});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Only the last line is looked at, so the summary has to be the final output.
    EXPECT_THAT(run.OutLines().back(), StartsWith("ok: "));
}

// The parameter is a scene's path below the folder of third-party scenes.
class ThirdPartyScene : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ThirdPartyScene, ChecksWithoutCrashing)
{
    const std::string scene = std::string(TARN_THIRDPARTY_SCENES_DIR) + "/" + GetParam();
    // These scenes belong to the test data, so a missing one is a failure and ends the test here.
    ASSERT_TRUE(std::filesystem::exists(scene)) << "missing from tests/data/thirdparty: " << scene;
    const ToolRun run = RunTarnScene({"check", scene});
    EXPECT_EQ(run.signal, 0) << run.out << run.err;
    // Either result is accepted, but the output has to agree with it: exit code 0 needs a summary
    // as the only line, and 1 needs an error message.
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode;
    if (run.exitCode == 0)
        EXPECT_THAT(run.OutLines(), ElementsAre(StartsWith("ok: "))) << run.err;
    else
        EXPECT_THAT(run.err, HasSubstr(": error: "));
}

INSTANTIATE_TEST_SUITE_P(Tarnscene, ThirdPartyScene,
                         ::testing::Values("chess/chess.scene", "ilmendur/testscene.scene",
                                           "ogre-example/example.scene", "pong/pong.scene"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // path is cut at its first slash or dash:
                             // "ogre-example/example.scene" becomes "ogre" and "pong/pong.scene"
                             // becomes "pong". A new scene needs a beginning that no other one
                             // has, as the names must be unique.
                             return info.param.substr(0, info.param.find_first_of("/-"));
                         });

} // namespace
