// Inputs too large to keep as files, made here: very deep node nesting and a 100 MB attribute.
#include "BadInputSupport.h"

#include "Tarn/TarnEngineLimits.h"

namespace {

std::string NestedNodes(size_t depth)
{
    std::string text = "<scene formatVersion=\"1.0\"><nodes>";
    text.reserve(depth * 24 + 64);
    for (size_t level = 0; level < depth; ++level)
        text += "<node name=\"N" + std::to_string(level) + "\">";
    for (size_t level = 0; level < depth; ++level)
        text += "</node>";
    return text + "</nodes></scene>";
}

TEST(GeneratedInput, NodesNestedAsDeepAsTheLoaderAllowsLoad)
{
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadText(NestedNodes(Tarn::MAX_NODE_DEPTH));
    EXPECT_TRUE(outcome.loaded) << outcome.description;
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, AHundredThousandNestedNodesAreRefused)
{
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(NestedNodes(100000));
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    EXPECT_EQ(outcome.description, "Nodes nested deeper than " + std::to_string(Tarn::MAX_NODE_DEPTH) +
                                       " levels: N" + std::to_string(Tarn::MAX_NODE_DEPTH));
    TarnBadInput::ExpectGoodSceneStillLoads();
}

const size_t HUNDRED_MB = 100 * 1024 * 1024;

TEST(GeneratedInput, AHundredMegabyteNodeNameLoads)
{
    const std::string name(HUNDRED_MB, 'n');
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes><node name=\"" + name + "\"/></nodes></scene>");
    EXPECT_TRUE(outcome.loaded) << outcome.description.substr(0, 200);
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, AHundredMegabyteNumberIsRefused)
{
    const std::string digits(HUNDRED_MB, '9');
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes><node name=\"Far\"><position x=\"" + digits +
        "\"/></node></nodes></scene>");
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    EXPECT_EQ(outcome.description.substr(0, 30), "Invalid number in attribute \"x");
    EXPECT_EQ(outcome.location, "<scene text>:1:52 (scene/nodes/node[name=Far]/position)");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

} // namespace
