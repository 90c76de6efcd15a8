// Object names and the duplicate check, extra data registration, progress and the queries.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <algorithm>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Loads the XML into a fresh scene manager under the given object name prefix and hands back the
// text of the duplicate name exception, or "no error" when the load runs through. Other exception
// types are not caught here, so they end the calling test as a failure.
std::string DuplicateError(const std::string& xml, const std::string& prefix = "")
{
    Tarn::TarnScene scene;
    scene.SetNamePrefix(prefix, Tarn::TarnScene::OBJECT_NAME_PREFIX);
    try
    {
        TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), xml);
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        // The source tells the loader's own check from an identity exception the engine throws
        // itself. An ASSERT would not compile here, as the function returns a value.
        EXPECT_EQ(e.getSource(), "TarnScene::GetNewObjectName");
        return e.getDescription();
    }
    return "no error";
}

TEST(RegistryTest, UnnamedObjectsTakeThePrefixAndTheNodeName)
{
    // Objects without a node to take a name from get names of their own.
    EXPECT_EQ(DuplicateError(SceneXml("<light /><light />")), "no error");
    // The prefix alone cannot be the name: both lights would then be "p_" and collide.
    EXPECT_EQ(DuplicateError(SceneXml("<light /><light />"), "p_"), "no error");
    // Light and camera both fall back to "p_" + "N". The clash is reported although the two are of
    // different types, so names are unique across object types.
    EXPECT_EQ(DuplicateError(SceneXml("<nodes><node name=\"N\"><light /><camera /></node></nodes>"), "p_"),
              "Duplicate object name: p_N");

    Tarn::TarnScene scene;
    scene.SetNamePrefix("obj_", Tarn::TarnScene::OBJECT_NAME_PREFIX);
    scene.SetNamePrefix("node_", Tarn::TarnScene::NODE_NAME_PREFIX);
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(scene, sceneManager, SceneXml("<nodes><node name=\"N\"><light /></node></nodes>"));
    // The prefixes stack: node "N" becomes "node_N" first, and the unnamed light puts "obj_"
    // before that finished name.
    EXPECT_TRUE(sceneManager->hasLight("obj_node_N"));
    EXPECT_EQ(scene.GetLoadedObjects().count("obj_node_N"), 1u);
    // By default the lookup takes the name as the file has it; with true it takes the full name,
    // prefix included. Mixing the two, as in the last check, finds nothing.
    EXPECT_EQ(scene.GetSceneNode("N"), sceneManager->getSceneNode("node_N"));
    EXPECT_EQ(scene.GetSceneNode("node_N", true), sceneManager->getSceneNode("node_N"));
    EXPECT_EQ(scene.GetSceneNode("node_N"), nullptr);
}

TEST(RegistryTest, RegistersExtraDataOfObjectsAndNodesWithContent)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes><node name=\"WithId\" id=\"7\" /><node name=\"Plain\"><light name=\"L\" id=\"9\">"
                 "<userData>hello</userData></light></node></nodes>"),
        0, &trace);
    const Tarn::TarnScene& scene = *loaded.scene;
    const Tarn::Types::ObjectExtraData* nodeData = scene.GetNodeExtraData(loaded.sceneManager->getSceneNode("WithId"));
    // ASSERT rather than EXPECT, so that the test stops before a null record is read.
    ASSERT_NE(nodeData, nullptr);
    EXPECT_EQ(nodeData->id, "7");
    EXPECT_EQ(scene.GetNodeExtraData(loaded.sceneManager->getSceneNode("Plain")), nullptr);
    const Tarn::Types::ObjectExtraData* lightData = scene.GetObjectExtraData(loaded.sceneManager->getLight("L"));
    ASSERT_NE(lightData, nullptr);
    EXPECT_EQ(lightData->id, "9");
    EXPECT_EQ(lightData->userData, "hello");
    // One line for node "WithId" and one for light "L"; "Plain" has neither id nor user data and
    // adds none. rfind from position 0 serves as a "starts with" test.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("ObjectExtraDataCreated", 0) == 0; }),
              2);
}

TEST(RegistryTest, ExtraDataIsFoundWhileTheLoadGoesOn)
{
    // A callback asks for what the load registered so far, its own node's record included.
    struct Asking : Tarn::TarnSceneLoadCallback
    {
        std::vector<std::string> answers;
        void NodeLoaded(Tarn::TarnScene* scene, Ogre::SceneNode* node) override
        {
            Ogre::SceneManager* sceneManager = node->getCreator();
            std::string answer = node->getName() + ":";
            for (const char* light : {"LA", "LB"})
            {
                // hasLight comes first because getLight throws for an unknown name, and "LB" does
                // not exist yet when node "A" finishes.
                const Tarn::Types::ObjectExtraData* data =
                    sceneManager->hasLight(light) ? scene->GetObjectExtraData(sceneManager->getLight(light)) : nullptr;
                answer += std::string(" ") + light + "=" + (data ? data->id : "none");
            }
            const Tarn::Types::ObjectExtraData* own = scene->GetNodeExtraData(node);
            answer += " node=" + (own ? own->id : std::string("none"));
            // Counts object records only: at "B" it is 2, for LA and LB, while the node's own
            // record is in the map for nodes.
            answer += " objects=" + std::to_string(scene->GetObjectExtraDataMap().size());
            answers.push_back(answer);
        }
    } asking;
    LoadSceneText(SceneXml("<nodes><node name=\"A\"><light name=\"LA\" id=\"1\" /></node>"
                           "<node name=\"B\" id=\"2\"><light name=\"LB\" id=\"3\" /></node></nodes>"),
                  0, &asking);
    EXPECT_EQ(asking.answers, (std::vector<std::string>{"A: LA=1 LB=none node=none objects=1",
                                                        "B: LA=1 LB=3 node=2 objects=2"}));
}

TEST(RegistryTest, ALaterEmptyUserDataReplacesAnEarlierOne)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes><node name=\"N\"><userData>first</userData><userData/></node>"
                 "<node name=\"M\"><light name=\"L\"><userData>first</userData><userData/></light></node></nodes>"
                 "<externals><item name=\"I\"><userData>first</userData><userData/></item></externals>"));
    EXPECT_EQ(loaded.scene->GetNodeExtraData(loaded.sceneManager->getSceneNode("N")), nullptr)
        << "a node left with no id and no user data registers nothing";
    // Unlike the node, the light keeps its record when the text ends up empty.
    EXPECT_EQ(loaded.scene->GetObjectExtraData(loaded.sceneManager->getLight("L"))->userData, "");
    EXPECT_EQ(loaded.scene->GetExternalItems().at(0).userData, "");
}

TEST(RegistryTest, RecordsWithoutObjectOrNodeAreDropped)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    Tarn::TarnScene scene;
    TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), SceneXml(""), 0, &trace);
    // Drops the lines of the load itself, so that the check below sees only what the direct
    // registration reports.
    lines.clear();
    scene.RegisterObjectExtraData(std::make_shared<Tarn::Types::ObjectExtraData>());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(scene.GetObjectExtraDataMap().empty());
    EXPECT_TRUE(scene.GetNodeExtraDataMap().empty());
}

TEST(RegistryTest, ProgressCountsFinishedNodesAndRestartsPerNodesElement)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    // The nested node counts like the others: four nodes give steps of 1/4, then the second
    // element starts over with two steps of 1/2.
    LoadSceneText(SceneXml("<nodes><node><node /></node><node /><node /></nodes><nodes><node /><node /></nodes>"), 0,
                  &trace);
    std::vector<std::string> progress;
    for (const std::string& line : lines)
        if (line.rfind("LoadProgressed", 0) == 0)
            progress.push_back(line);
    const std::vector<std::string> expected = {"LoadProgressed 0.25", "LoadProgressed 0.5", "LoadProgressed 0.75",
                                               "LoadProgressed 1",    "LoadProgressed 0.5", "LoadProgressed 1"};
    EXPECT_EQ(progress, expected);
}

TEST(RegistryTest, ProgressCalculatorAveragesItsChildren)
{
    Tarn::ProgressCalculator total;
    Tarn::ProgressCalculator* first = total.AddCalculator("first");
    Tarn::ProgressCalculator* second = total.AddCalculator("second");
    // No range is set yet, so this step yields no progress, and it is not carried over into the
    // range set below.
    first->Advance(1);
    EXPECT_FLOAT_EQ(total.GetProgress(), 0);
    first->SetRange(4);
    second->SetRange(2);
    first->Advance(2);
    // Five steps in a range of 2 count as a full 1, not 2.5: (2/4 + 1) / 2 = 0.75.
    second->Advance(5);
    EXPECT_FLOAT_EQ(total.GetProgress(), 0.75f);
    // Setting a range starts that calculator again from zero, even with the same value: (0 + 1) /
    // 2 = 0.5.
    first->SetRange(4);
    EXPECT_FLOAT_EQ(total.GetProgress(), 0.5f);
}

} // namespace
