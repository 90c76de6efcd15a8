// Inputs too large to keep as files, made here: very deep nesting of every recursive element,
// counts far beyond what the engine can hold, and a 100 MB attribute.
#include "BadInputSupport.h"

#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnWarningCollector.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Nodes are numbered from the outside, N0 to N(depth - 1), so the number in an error tells how
// deep the loader got.
std::string NestedNodes(size_t depth)
{
    std::string text = "<scene formatVersion=\"1.0\"><nodes>";
    // A starting size only: a level with a two-digit number takes 24 characters, and longer
    // numbers make the string grow.
    text.reserve(depth * 24 + 64);
    for (size_t level = 0; level < depth; ++level)
        text += "<node name=\"N" + std::to_string(level) + "\">";
    for (size_t level = 0; level < depth; ++level)
        text += "</node>";
    return text + "</nodes></scene>";
}

// The accepting side of the limit: exactly as many levels as allowed must load, so a limit that is
// off by one fails here.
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
    // Ends the test if the scene loaded, as the lines below read the exception's texts.
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    // Counting from 0, N0 to N(limit - 1) fill the allowed levels, so the first node too deep
    // carries the limit itself as its number.
    EXPECT_EQ(outcome.description, "Nodes nested deeper than " + std::to_string(Tarn::MAX_NODE_DEPTH) +
                                       " levels: N" + std::to_string(Tarn::MAX_NODE_DEPTH));
    TarnBadInput::ExpectGoodSceneStillLoads();
}

/// Boned entities, each hung on the bone of the one before it.
std::string NestedBoneAttachments(size_t depth)
{
    // The innermost attachment stays empty, so the depth counts attachments and entities alike:
    // with depth 2, E0 hangs on the node, E1 on E0's bone, and nothing on E1's.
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

// The entity named in the error is the one whose own attachment goes too deep: E0 to E(limit - 1)
// hold the allowed ones.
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
    // The count is passed as text, so that a test can write numbers an int could not hold.
    return "<scene formatVersion=\"1.0\"><instancedGeometries><instancedGeometry name=\"Copies\" batchCount=\"" +
           batchCount + "\"><entities><entity meshFile=\"TestCube.mesh\"/></entities></instancedGeometry>"
                        "</instancedGeometries></scene>";
}

TEST(GeneratedInput, InstancedGeometryCopiesAreBoundedByWhatTheEngineCanHold)
{
    // The largest unsigned 32-bit number, the first beyond a signed one, and a far smaller count
    // that must be refused all the same. The first two would show a count that wraps or turns
    // negative on its way to the check.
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

TEST(GeneratedInput, AnAnimationOfMoreTracksThanTheEngineNumbersIsRefused)
{
    std::string text = "<scene formatVersion=\"1.0\"><nodes><node name=\"N\"><animations>";
    // Runs up to and including the limit, which makes one element too many. All share one name on
    // one node, and so count as tracks of the same animation.
    for (size_t track = 0; track <= Tarn::MAX_ANIMATION_TRACKS; ++track)
        text += "<animation name=\"Spin\" length=\"1\"/>";
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadText(text + "</animations></node></nodes></scene>");
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    EXPECT_EQ(outcome.description, "Too many animation elements named Spin (at most " +
                                       std::to_string(Tarn::MAX_ANIMATION_TRACKS) + ")");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, RenderTexturesBeyondWhatMemoryHoldsAreRefusedBeforeAnyIsMade)
{
    // Each alone is of an allowed size; together they would take 16 GB.
    std::string text = "<scene formatVersion=\"1.0\"><renderTextures>";
    for (int texture = 0; texture < 16; ++texture)
        text += "<renderTexture name=\"Huge" + std::to_string(texture) +
                "\" width=\"16384\" height=\"16384\" pixelFormat=\"A8R8G8B8\"/>";
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadText(text + "</renderTextures></scene>");
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    // A texture takes 16384 x 16384 x 4 bytes, which is 1024 MB. Huge0 alone just reaches the
    // limit and is allowed, so Huge1 is the first to go over.
    EXPECT_EQ(outcome.description, "Render textures would take more than 1024 MB together: Huge1");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

/// A folder of its own for a scene and the model files it names, made for one test.
class GeneratedFiles
{
public:
    // Process id and test name keep apart tests that run at the same time. Make it inside a
    // running test: outside one, GoogleTest has no current test to take the name from.
    GeneratedFiles()
        : folder(std::filesystem::temp_directory_path() /
                 ("tarn_generated_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(folder);
    }
    // Also runs when a failed ASSERT leaves the test early, so no files stay behind.
    ~GeneratedFiles() { std::filesystem::remove_all(folder); }

    // Gives the full path, ready for LoadFile. The stream is a temporary that closes at the end of
    // its statement, so the file is complete on return.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

private:
    std::filesystem::path folder;
};

// The tests name the model without a folder and write it beside the scene, so loading relies on
// the name being looked up from the scene's folder.
std::string SceneOfModel(const std::string& modelFile)
{
    return "<scene formatVersion=\"1.0\"><nodes><node name=\"Holder\" modelFile=\"" + modelFile +
           "\"/></nodes></scene>";
}

// Reaches both depth limits through a model file instead of the scene's own text. A model file has
// a node as its root, without the scene and nodes elements around it.
TEST(GeneratedInput, ModelFilesWithDeepNodesOrBoneAttachmentsAreRefused)
{
    const GeneratedFiles files;
    std::string nodes;
    for (size_t level = 0; level < 100000; ++level)
        nodes += "<node name=\"M" + std::to_string(level) + "\">";
    for (size_t level = 0; level < 100000; ++level)
        nodes += "</node>";
    // Written before the scene is loaded, since the loader opens the model while it reads the
    // scene.
    files.Write("deep_nodes.model", nodes);
    TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadFile(files.Write("nodes.scene", SceneOfModel("deep_nodes.model")));
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.description, "Nodes nested deeper than " + std::to_string(Tarn::MAX_NODE_DEPTH) + " levels: M" +
                                       std::to_string(Tarn::MAX_NODE_DEPTH));

    const std::string attachments = NestedBoneAttachments(20000);
    const std::string begin = "<node name=\"Holder\">";
    const size_t from = attachments.find(begin);
    const size_t to = attachments.rfind("</node>");
    // Cuts the Holder node out of the scene text to serve as the model's root. The 7 is the length
    // of the closing node tag, which has to be part of the piece.
    files.Write("deep_bones.model", attachments.substr(from, to + 7 - from));
    outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadFile(files.Write("bones.scene", SceneOfModel("deep_bones.model")));
    ASSERT_FALSE(outcome.loaded);
    // Shows that the refusal came while the model was read, which the description alone would not
    // tell.
    EXPECT_EQ(outcome.source, "TarnModel::LoadBoneAttachment");
    EXPECT_EQ(outcome.description, "Bone attachments nested deeper than " +
                                       std::to_string(Tarn::MAX_BONE_ATTACHMENT_DEPTH) + " levels: E" +
                                       std::to_string(Tarn::MAX_BONE_ATTACHMENT_DEPTH));
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, ModelFilesNestedBeyondTheLimitAreRefused)
{
    const GeneratedFiles files;
    // One file more than may be nested: with a limit of 32 the chain runs from m0 to m32, which is
    // 33 files.
    const int chainLength = Tarn::MAX_MODEL_NESTING_DEPTH + 1;
    for (int model = 0; model < chainLength; ++model)
    {
        // Each model's inner node names the next file; the last names none, so the chain ends by
        // itself and only its length can be refused.
        const std::string inner =
            model + 1 < chainLength ? " modelFile=\"m" + std::to_string(model + 1) + ".model\"" : std::string();
        files.Write("m" + std::to_string(model) + ".model", "<node name=\"N" + std::to_string(model) + "\"><node" +
                                                               inner + "/></node>");
    }
    const TarnFuzz::LoadOutcome outcome =
        TarnFuzz::SceneInputRunner::Instance().LoadFile(files.Write("chain.scene", SceneOfModel("m0.model")));
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    const std::string start = "Model files nested deeper than " + std::to_string(Tarn::MAX_MODEL_NESTING_DEPTH) +
                              " levels: m0.model -> m1.model -> ";
    // Written out for a limit of 32, unlike the start, so a new limit needs new numbers here.
    const std::string end = " -> m31.model -> m32.model";
    EXPECT_EQ(outcome.description.substr(0, start.size()), start);
    // Without this, a shorter description would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GT(outcome.description.size(), end.size());
    EXPECT_EQ(outcome.description.substr(outcome.description.size() - end.size()), end);
    TarnBadInput::ExpectGoodSceneStillLoads();
}

/// The element opened depth times and closed as often.
std::string Nested(const std::string& open, const std::string& close, size_t depth)
{
    // All levels are alike, so the closing tags need no reverse order: depth 2 gives open, open,
    // close, close.
    std::string text;
    for (size_t level = 0; level < depth; ++level)
        text += open;
    for (size_t level = 0; level < depth; ++level)
        text += close;
    return text;
}

TEST(GeneratedInput, AHundredThousandNestedUnknownElementsGiveOneWarning)
{
    // Nothing inside an element that is not read is looked at.
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\">" + Nested("<odd>", "</odd>", 100000) + "</scene>");
    EXPECT_TRUE(outcome.loaded) << outcome.description;
    // The scene tag takes 27 characters, so the first odd element starts at column 28. Comparing
    // the whole list also proves that the 99,999 elements inside it add no warning.
    EXPECT_EQ(outcome.warnings, std::vector<std::string>{"unknown element \"odd\" at <scene text>:1:28 (scene/odd)"});
    TarnBadInput::ExpectGoodSceneStillLoads();
}

TEST(GeneratedInput, AHundredThousandNestedNodesEachWithAnUnknownAttributeGiveBoundedWarnings)
{
    // The walk goes down every level that is read, warning on each, and ends at the cap.
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes>" + Nested("<node odd=\"1\">", "</node>", 100000) + "</nodes></scene>");
    // The nodes are nested too deep to load, yet the warnings gathered must still come with the
    // outcome.
    EXPECT_FALSE(outcome.loaded);
    // The cap plus one closing line that says the rest are left out. It must hold before front and
    // back are read, which an empty list does not allow.
    ASSERT_EQ(outcome.warnings.size(), Tarn::WarningCollector::MAX_WARNINGS + 1);
    // The scene and nodes tags take 27 + 7 = 34 characters, so the first node starts at column 35.
    EXPECT_EQ(outcome.warnings.front(), "unknown attribute \"odd\" at <scene text>:1:35 (scene/nodes/node)");
    EXPECT_EQ(outcome.warnings.back(), "more than " + std::to_string(Tarn::WarningCollector::MAX_WARNINGS) +
                                           " warnings; the rest are left out");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

const size_t HUNDRED_MB = 100 * 1024 * 1024;

TEST(GeneratedInput, AHundredMegabyteNodeNameLoads)
{
    const std::string name(HUNDRED_MB, 'n');
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes><node name=\"" + name + "\"/></nodes></scene>");
    // The description is cut here, as an error that quoted the name could fill the test's log with
    // 100 MB.
    EXPECT_TRUE(outcome.loaded) << outcome.description.substr(0, 200);
    TarnBadInput::ExpectGoodSceneStillLoads();
}

// The value is made of digits throughout, so it is refused for its size and not for a stray
// character.
TEST(GeneratedInput, AHundredMegabyteNumberIsRefused)
{
    const std::string digits(HUNDRED_MB, '9');
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes><node name=\"Far\"><position x=\"" + digits +
        "\"/></node></nodes></scene>");
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.typeName, "InvalidParametersException");
    // The error quotes only the start of the value and ends it with an ellipsis, given here as its
    // UTF-8 bytes.
    EXPECT_EQ(outcome.description, "Invalid number in attribute \"x\": " + digits.substr(0, Tarn::MESSAGE_VALUE_LENGTH) +
                                       "\xE2\x80\xA6");
    // The position element starts after 27 + 7 + 17 = 51 characters, the last 17 being the node's
    // tag.
    EXPECT_EQ(outcome.location, "<scene text>:1:52 (scene/nodes/node[name=Far]/position)");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

// Does for a word what the test above does for a number: the cut must also apply where an unknown
// light type is quoted.
TEST(GeneratedInput, ATenMegabyteWordIsCutInItsError)
{
    // 10 << 20 is 10,485,760 letters of one byte each, so the cut cannot fall inside a character.
    const std::string word(10 << 20, 'w');
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(
        "<scene formatVersion=\"1.0\"><nodes><node name=\"Case\"><light name=\"Lamp\" type=\"" + word +
        "\"/></node></nodes></scene>");
    ASSERT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.description,
              "Invalid light type specified: " + word.substr(0, Tarn::MESSAGE_VALUE_LENGTH) + "\xE2\x80\xA6");
    TarnBadInput::ExpectGoodSceneStillLoads();
}

} // namespace
