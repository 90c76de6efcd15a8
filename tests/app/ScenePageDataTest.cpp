// The scene page is told about names read from files: they must arrive as text, whatever they
// hold.
#include "ScenePageData.h"

#include <gtest/gtest.h>

namespace {

// The bytes handed in, and the literal expected back, including its own quotes.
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

TEST(ScenePageData, SceneCarriesItsTreeAnimationsAndCameras)
{
    OgreBites::PageScene scene;
    scene.file = "chess.scene";
    scene.nodes = 3;
    // The counts of lights and cameras are left at 0. The camera count stays 0 although one camera
    // name is listed, while the animation count of 1 follows the list.
    scene.entities = 2;
    scene.tree = {{"Board", {{"Pawn", {}}}}};
    scene.animations = {{"open", 2.5f}};
    scene.cameraNames = {"Top"};
    EXPECT_EQ(OgreBites::sceneArgument(scene),
              "{\"file\":\"chess.scene\",\"counts\":{\"nodes\":3,\"entities\":2,\"lights\":0,\"cameras\":0,"
              "\"animations\":1},\"nodes\":[{\"name\":\"Board\",\"children\":[{\"name\":\"Pawn\",\"children\":[]}]}],"
              "\"animations\":[{\"name\":\"open\",\"length\":2.5}],\"cameras\":[\"Top\"]}");
}

TEST(ScenePageData, CallsAreSafeBeforeThePageDefinesThem)
{
    // typeof does not throw for an undeclared name, so the call does nothing until the page has
    // defined the function.
    EXPECT_EQ(OgreBites::pageCall("setSelection", OgreBites::selectionArgument("", true)),
              "if (typeof setSelection === 'function') setSelection(null);");
}

} // namespace
