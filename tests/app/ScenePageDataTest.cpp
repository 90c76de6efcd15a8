// The scene page is told about names read from files: they must arrive as text, whatever they
// hold.
#include "ScenePageData.h"

#include <gtest/gtest.h>

namespace {

// The literal includes the enclosing quotes, since jsonString returns them as part of its result.
struct StringCase
{
    const char* text;
    const char* literal;
};

class JsonStrings : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStrings, AreLiteralsThatCannotEndTheScriptOrTheString)
{
    EXPECT_EQ(OgreBites::jsonString(GetParam().text), GetParam().literal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStrings,
    testing::Values(StringCase{"Pawn.001", "\"Pawn.001\""},
                    StringCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                    StringCase{"</script><img src=x onerror=alert(1)>",
                               "\"\\u003c/script\\u003e\\u003cimg src=x onerror=alert(1)\\u003e\""},
                    StringCase{"line\nbreak\ttab\x01", "\"line\\nbreak\\ttab\\u0001\""},
                    StringCase{"Gr\xc3\xbcn", "\"Gr\xc3\xbcn\""},
                    // Latin-1 bytes from an old exporter are not UTF-8.
                    StringCase{"Gr\xfcn", "\"Gr\\ufffdn\""},
                    StringCase{"\xe2\x82", "\"\\ufffd\\ufffd\""},
                    StringCase{"", "\"\""}));

// The node, entity, light and camera counts come from their own fields, not from the lists: the
// tree holds two nodes, yet the text says 3. The animation count is not set here and matches the
// list's one entry. 2.5 is exact in binary, so the float prints without stray digits.
TEST(ScenePageData, SceneCarriesItsTreeAnimationsAndCameras)
{
    OgreBites::PageScene scene;
    scene.file = "chess.scene";
    // Every count a number of its own, so that two swapped counts show.
    scene.nodes = 3;
    scene.entities = 2;
    scene.lights = 4;
    scene.cameras = 5;
    scene.tree = {{"Board", {{"Pawn", {}}}}};
    scene.animations = {{"open", 2.5f}};
    scene.cameraNames = {"Top"};
    EXPECT_EQ(OgreBites::sceneArgument(scene),
              "{\"file\":\"chess.scene\",\"counts\":{\"nodes\":3,\"entities\":2,\"lights\":4,\"cameras\":5,"
              "\"animations\":1},\"nodes\":[{\"name\":\"Board\",\"children\":[{\"name\":\"Pawn\",\"children\":[]}]}],"
              "\"animations\":[{\"name\":\"open\",\"length\":2.5}],\"cameras\":[\"Top\"]}");
}

TEST(ScenePageData, ANodeThatLostSomethingSaysSo)
{
    OgreBites::PageScene scene;
    // The third value sets the flag; nodes that leave it out, as in the test above, get no lost
    // key.
    scene.tree = {{"Board", {}, true}};
    EXPECT_NE(OgreBites::sceneArgument(scene).find("{\"name\":\"Board\",\"children\":[],\"lost\":true}"),
              std::string::npos)
        << OgreBites::sceneArgument(scene);
    EXPECT_EQ(OgreBites::noticeArgument({"no <b>", "a.scene:2:3"}),
              "{\"text\":\"no \\u003cb\\u003e\",\"place\":\"a.scene:2:3\"}");
}

struct PathCase
{
    const char* path;
    std::vector<std::string> names;
};

class NodeNamesOnPaths : public testing::TestWithParam<PathCase> {};

TEST_P(NodeNamesOnPaths, AreTheNamedNodesInnermostFirst)
{
    EXPECT_EQ(OgreBites::nodeNamesOnPath(GetParam().path), GetParam().names) << GetParam().path;
}

// Names on other elements are left out: entity[name=x] adds nothing, and inner, on a modelNode, is
// skipped while M stays. The index gives each case a unique name of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeNamesOnPaths,
    testing::Values(PathCase{"scene/nodes/node[name=pieces]/node[name=knight.b.1]/entity[name=knight.b.1]",
                             {"knight.b.1", "pieces"}},
                    PathCase{"scene/nodes/node[name=Arm]", {"Arm"}},
                    // An unnamed node in between, and a name that holds brackets itself.
                    PathCase{"scene/nodes/node[name=a[1]]/node/node[name=b]/light", {"b", "a[1]"}},
                    PathCase{"scene/nodes/node/entity[name=x]", {}},
                    PathCase{"scene/nodes/node[name=M]/modelInstance/modelNode[name=inner]/entity", {"M"}},
                    PathCase{"", {}}),
    [](const testing::TestParamInfo<PathCase>& info) { return "Path" + std::to_string(info.index); });

// In JavaScript, typeof on an undeclared name does not throw, so the call is skipped until the
// function exists.
TEST(ScenePageData, CallsAreSafeBeforeThePageDefinesThem)
{
    EXPECT_EQ(OgreBites::pageCall("setSelection", OgreBites::selectionArgument("")),
              "if (typeof setSelection === 'function') setSelection(null);");
}

TEST(ScenePageData, TheUpAxisSaysWhichAndWhetherTheFileChoseIt)
{
    EXPECT_EQ(OgreBites::upAxisArgument(true, false), R"({"up":"z","fromFile":false})");
    EXPECT_EQ(OgreBites::upAxisArgument(false, true), R"({"up":"y","fromFile":true})");
}

} // namespace
