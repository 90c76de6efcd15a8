// Inputs too large to keep as files, made here: very deep nesting of every recursive element,
// counts far beyond what the engine can hold, and a 100 MB attribute.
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

/// Boned entities, each hung on the bone of the one before it.
std::string NestedBoneAttachments(size_t depth)
{
    std::string text = "<scene formatVersion=\"1.0\"><nodes><node name=\"Holder\">";
    for (size_t level = 0; level < depth; ++level)
        text += "<entity name=\"E" + std::to_string(level) +
                "\" meshFile=\"TestBoned.mesh\"><boneAttachments><boneAttachment bone=\"Arm\">";
    for (size_t level = 0; level < depth; ++level)
        text += "</boneAttachment></boneAttachments></entity>";
    return text + "</node></nodes></scene>";
}

TEST(GeneratedInput, BoneAttachmentsNestedAsDeepAsTheLoaderAllowsLoad)
{
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadText(NestedBoneAttachments(Tarn::MAX_BONE_ATTACHMENT_DEPTH));
    EXPECT_TRUE(outcome.loaded) << outcome.description;
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, TwentyThousandNestedBoneAttachmentsAreRefused)
{
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadText(NestedBoneAttachments(20000));
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    EXPECT_EQ(outcome.description, "Bone attachments nested deeper than " +
                                       std::to_string(Tarn::MAX_BONE_ATTACHMENT_DEPTH) + " levels: E" +
                                       std::to_string(Tarn::MAX_BONE_ATTACHMENT_DEPTH));
    TarnBadInput::ExpectGoodSceneStillLoads();
}

/// Instanced geometry of one cube whose copies number as given.
std::string InstancedCopies(const std::string& batchCount)
{
    return "<scene formatVersion=\"1.0\"><instancedGeometries><instancedGeometry name=\"Copies\" batchCount=\"" +
           batchCount + "\"><entities><entity meshFile=\"TestCube.mesh\"/></entities></instancedGeometry>"
                        "</instancedGeometries></scene>";
}

TEST(GeneratedInput, InstancedGeometryCopiesAreBoundedByWhatTheEngineCanHold)
{
    for (const char* batchCount : {"4294967295", "2147483648", "65537"})
    {
        const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(InstancedCopies(batchCount));
        ASSERT_FALSE(outcome.loaded) << batchCount;
        EXPECT_EQ(outcome.typeName, "InvalidParametersException");
        EXPECT_EQ(outcome.description, "Invalid batchCount of instanced geometry Copies (its copies may hold at most " +
                                           std::to_string(Tarn::MAX_INSTANCED_COPIES) + " instances): " + batchCount);
    }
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
