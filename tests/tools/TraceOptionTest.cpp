// tarnscene --trace: every notification of the load, in order, before the result.
#include "ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace TarnToolsTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

namespace {

// Two tests compare this whole line as the last one of standard output. The counts belong to
// node_light.scene, with its one node and one light, so a change to that scene has to be matched
// here.
const char* const NODE_LIGHT_SUMMARY =
    "ok: 1 nodes, 0 entities, 1 lights, 0 cameras, 0 particle systems, 0 billboard sets, 0 animations, "
    "0 animation states";

// The whole output is compared in order, so an extra, missing or moved line fails the test.
// NodeLoaded follows the two lines of the node's light, and progress is already 1 because Arm is
// the only node.
TEST(TraceOption, OneNodeWithOneLightInTheDriversOrder)
{
    const ToolRun run = RunTarnScene(
        {"check", ToolsData("node_light.scene"), "--trace", "--option", "IGNORE_RESOURCE_LOCATIONS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.OutLines(),
                ElementsAre("SceneFileLoading node_light.scene Essential", "LoadStarted", "NodeCreated Arm",
                            "ObjectExtraDataCreated Sun", "LightCreated Sun", "NodeLoaded Arm", "LoadProgressed 1",
                            "LoadFinished true", NODE_LIGHT_SUMMARY));
}

// Without IGNORE_RESOURCE_LOCATIONS the same load reports two more lines, which must fall between
// LoadStarted and the first NodeCreated.
TEST(TraceOption, FileFromDiskAddsTheResourceLocationPair)
{
    const ToolRun run = RunTarnScene({"check", ToolsData("node_light.scene"), "--trace"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.OutLines(),
                ElementsAre("SceneFileLoading node_light.scene Essential", "LoadStarted", "ResourceLocationsLoading",
                            "ResourceLocationsLoaded 1", "NodeCreated Arm", "ObjectExtraDataCreated Sun",
                            "LightCreated Sun", "NodeLoaded Arm", "LoadProgressed 1", "LoadFinished true",
                            NODE_LIGHT_SUMMARY));
}

// The first of the two nodes completes, so progress reaches 1/2 = 0.5. The light of the second
// repeats the name Sun, so Right is created but never reported as loaded, and no summary line
// follows LoadFinished false.
TEST(TraceOption, FailedLoadEndsWithLoadFinishedFalseThenTheError)
{
    const std::string path = ToolsData("duplicate_name.scene");
    const ToolRun run =
        RunTarnScene({"check", path, "--trace", "--option", "IGNORE_RESOURCE_LOCATIONS"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.OutLines(),
                ElementsAre("SceneFileLoading duplicate_name.scene Essential", "LoadStarted", "NodeCreated Left",
                            "ObjectExtraDataCreated Sun", "LightCreated Sun", "NodeLoaded Left", "LoadProgressed 0.5",
                            "NodeCreated Right", "LoadFinished false"));
    // The error goes to standard error and begins with the path as it was given on the command
    // line, while the trace shows only the file name.
    EXPECT_THAT(run.ErrLines(), ElementsAre(path + ":7:7: error: Duplicate object name: Sun "
                                                   "(scene/nodes/node[name=Right]/light[name=Sun])"));
}

// With dump the trace moves to standard error, because a single trace line ahead of the opening
// brace would leave output that no JSON reader accepts. The list ends at LoadFinished, with no
// summary line after it.
TEST(TraceOption, DumpKeepsStandardOutputForTheJson)
{
    const ToolRun run = RunTarnScene(
        {"dump", ToolsData("node_light.scene"), "--trace", "--option", "IGNORE_RESOURCE_LOCATIONS"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, StartsWith("{\n"));
    EXPECT_THAT(run.ErrLines(),
                ElementsAreArray({"SceneFileLoading node_light.scene Essential", "LoadStarted", "NodeCreated Arm",
                                  "ObjectExtraDataCreated Sun", "LightCreated Sun", "NodeLoaded Arm",
                                  "LoadProgressed 1", "LoadFinished true"}));
}

} // namespace
