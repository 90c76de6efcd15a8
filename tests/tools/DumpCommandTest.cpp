// tarnscene dump: the loaded scene as stable, sorted JSON on standard output.
#include "ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace TarnToolsTest;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

TEST(DumpCommand, GoodSceneMatchesItsGoldenFile)
{
    // The golden file was made with the same --group-dir, as the refresh command below shows, so
    // the two must change together.
    const ToolRun run = RunTarnScene({"dump", ToolsData("good.scene"), "--group-dir", TestData()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // A scene that loads with a mere warning would fail here.
    EXPECT_EQ(run.err, "");
    // To refresh after a deliberate change: tarnscene dump tests/data/tools/good.scene
    //   --group-dir tests/data > tests/data/tools/good.dump.json, then read the difference.
    EXPECT_EQ(run.out, ReadFile(ToolsData("good.dump.json")));
}

TEST(DumpCommand, SameSceneGivesTheSameTextEveryTime)
{
    const std::vector<std::string> arguments{"dump", ToolsData("good.scene"), "--group-dir", TestData()};
    // Each call starts a new process, so an order that depended on addresses in memory could
    // differ between the two texts.
    EXPECT_EQ(RunTarnScene(arguments).out, RunTarnScene(arguments).out);
}

TEST(DumpCommand, StringsAreEscaped)
{
    const ToolRun run = RunTarnScene({"dump", ToolsData("odd_names.scene")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Raw strings hold the JSON exactly as printed. The name itself is Say "hi"\now, with a real
    // backslash before the n and no line break.
    EXPECT_THAT(run.out, HasSubstr(R"("name": "Say \"hi\"\\now")"));
    EXPECT_THAT(run.out, HasSubstr(R"("userData": "line one\nline two\ttab \u0001")"));
}

TEST(DumpCommand, UserDataPropertiesAreListedWithTypedValues)
{
    const ToolRun run = RunTarnScene({"dump", ToolsData("dtd_user_data.scene")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // "data" keeps the text and "value" has the JSON type: true and 2.5 stand without quotes, the
    // str value with them. The patterns rely on the keys being sorted.
    EXPECT_THAT(run.out, ContainsRegex(R"("data": "true",\s*"name": "alive",\s*"type": "bool",\s*"value": true)"));
    EXPECT_THAT(run.out, ContainsRegex(R"("data": "2.5",\s*"name": "speed",\s*"type": "float",\s*"value": 2.5)"));
    EXPECT_THAT(run.out, ContainsRegex(R"("data": "gate",\s*"name": "label",\s*"type": "str",\s*"value": "gate")"));
}

TEST(DumpCommand, NamesThatAreNotUtf8AreReplacedNotCopied)
{
    const ToolRun run = RunTarnScene({"dump", ToolsData("latin1_names.scene")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(R"("Caf\ufffd")"));
    EXPECT_THAT(run.out, HasSubstr(R"("L\ufffd")"));
    // The cast matters where char is signed: a byte 0xE9 would be -23 there, and would pass as
    // less than 0x80.
    for (const char c : run.out)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a raw byte of the file reached the JSON";
}

TEST(DumpCommand, FailureGoesToStandardErrorAndLeavesNoJson)
{
    const std::string path = ToolsData("unknown_light_type.scene");
    const ToolRun run = RunTarnScene({"dump", path});
    // A failed load ends with 1; the 2 is for bad arguments.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.ErrLines(), ElementsAre(path + ":4:7: error: Invalid light type specified: lamp "
                                                   "(scene/nodes/node[name=Lamp]/light[name=Bulb])"));
}

TEST(DumpCommand, KeepGoingDumpsWhatLoadedAndListsTheRestOnStandardError)
{
    const std::string path = ToolsData("two_missing_meshes.scene");
    const ToolRun run = RunTarnScene({"dump", path, "--keep-going"});
    // Leaving something out still counts as failure, even though the JSON is written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("\"Sun\""));
    EXPECT_THAT(run.ErrLines(),
                ElementsAre(StartsWith(path + ":4:7: error: Cannot locate resource first_missing.mesh"),
                            StartsWith(path + ":10:7: error: Cannot locate resource second_missing.mesh")));
}

TEST(DumpCommand, BundledSceneHasTheAnimationStateTheViewerPlays)
{
    const std::string scene = std::string(TARN_RUN_MODELS_DIR) + "/1.scene";
    // The scene is a product of the build, so its absence skips the test instead of failing it.
    if (!std::filesystem::exists(scene))
        GTEST_SKIP() << "the bundled scene is not built yet: " << scene;
    const ToolRun run = RunTarnScene({"dump", scene});
    // The pattern below wants a length that does not begin with zero: 2.5 matches, 0 and 0.5 do
    // not. Length, loop and name must be neighbours, which ties them to the same animation state.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The file decides whether "anim" starts enabled and looping; the viewer needs it to exist.
    EXPECT_THAT(run.out, ContainsRegex("\"length\": [1-9][0-9.]*,[[:space:]]*\"loop\": [a-z]+,[[:space:]]*"
                                       "\"name\": \"anim\""));
}

} // namespace
