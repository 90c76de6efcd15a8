// The node hierarchy: transforms, visibility, initial states, look and track targets, the order
// in which nodes are finished, and model instances.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnModel.h"
#include "Tarn/TarnScene.h"

#include <set>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

/// The world direction a node's local axis points along.
Ogre::Vector3 WorldAxis(const Ogre::SceneNode* node, const Ogre::Vector3& localAxis)
{
    // The derived orientation includes the rotation of all parents, so the result is a world
    // direction even for a nested node.
    return node->_getDerivedOrientation() * localAxis;
}

// Allows for rounding in derived positions and rotated axes. Plain stored vectors are compared
// exactly in these tests.
void ExpectVectorNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-4f)) << actual << " expected " << expected;
}

// The transform stands directly in "nodes" and not in a "node", so it applies to the node that the
// scene is loaded under, here the root.
TEST(NodesTest, NodesTransformMovesTheNodeTheLoadWasGiven)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes><position x=\"1\" y=\"2\" z=\"3\" /><scale x=\"2\" y=\"2\" z=\"2\" />"
                 "<node name=\"Child\"><position x=\"1\" y=\"0\" z=\"0\" /></node></nodes>"));
    Ogre::SceneNode* root = loaded.sceneManager->getRootSceneNode();
    EXPECT_EQ(root->getPosition(), Ogre::Vector3(1, 2, 3));
    // The initial state is set along with the transform, so resetting the node later returns it to
    // the loaded place and not to the origin.
    EXPECT_EQ(root->getInitialPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(root->getInitialScale(), Ogre::Vector3(2, 2, 2));
    Ogre::SceneNode* child = loaded.sceneManager->getSceneNode("Child");
    EXPECT_EQ(child->getParentSceneNode(), root);
    // The parent's scale applies to the child's position before the parent's own is added: 1 + 2 *
    // 1 = 3 for x, while y and z stay at 2 and 3.
    ExpectVectorNear(child->_getDerivedPosition(), Ogre::Vector3(3, 2, 3));
}

// The entities have no names and take those of their nodes, which is why they can be fetched as
// "Parent" or "Child".
TEST(NodesTest, TreeHiddenParentOverridesAVisibleChild)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes><node name=\"Parent\" visibility=\"treehidden\"><entity meshFile=\"TestCube.mesh\" />"
        "<node name=\"Child\" visibility=\"visible\"><entity meshFile=\"TestCube.mesh\" /></node></node>"
        "<node name=\"Shown\" visibility=\"hidden\"><entity meshFile=\"TestCube.mesh\" />"
        "<node name=\"ShownChild\"><entity meshFile=\"TestCube.mesh\" /></node></node></nodes>"));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    EXPECT_FALSE(sceneManager->getEntity("Parent")->getVisible());
    // The child says "visible" itself and is still hidden, so "treehidden" wins over what is set
    // further down.
    EXPECT_FALSE(sceneManager->getEntity("Child")->getVisible());
    // Plain "hidden" does not cascade.
    EXPECT_FALSE(sceneManager->getEntity("Shown")->getVisible());
    // This child sets no visibility of its own and stays visible under a parent that is merely
    // hidden.
    EXPECT_TRUE(sceneManager->getEntity("ShownChild")->getVisible());
}

TEST(NodesTest, AnimatedNodeKeepsItsTransformOverAnIdentityInitialState)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes><node name=\"Moving\"><position x=\"1\" y=\"2\" z=\"3\" /><scale x=\"2\" y=\"2\" z=\"2\" />"
        "<animations><animation name=\"anim\" length=\"1\"><keyframe time=\"0\" /></animation></animations></node>"
        "<node name=\"Still\"><position x=\"4\" y=\"5\" z=\"6\" /></node></nodes>"));
    Ogre::SceneNode* moving = loaded.sceneManager->getSceneNode("Moving");
    // The node itself must keep the loaded transform. Resetting the initial state to identity must
    // not move it.
    EXPECT_EQ(moving->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(moving->getScale(), Ogre::Vector3(2, 2, 2));
    // The engine applies node tracks on top of the initial state. With identity there, the
    // keyframes give the whole transform and the loaded position is not added to them.
    EXPECT_EQ(moving->getInitialPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(moving->getInitialScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(moving->getInitialOrientation(), Ogre::Quaternion::IDENTITY);

    Ogre::SceneNode* still = loaded.sceneManager->getSceneNode("Still");
    // A node without an animation keeps its loaded transform as the initial state, which shows
    // that the identity above is due to the animation.
    EXPECT_EQ(still->getInitialPosition(), Ogre::Vector3(4, 5, 6));
}

TEST(NodesTest, LookTargetsAimAtANodeOrAtAPoint)
{
    // "Target" comes later in the file and sits at world (10, 0, 0) through its parent.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes>"
        "<node name=\"AtNode\"><lookTarget nodeName=\"Target\" relativeTo=\"local\" /></node>"
        "<node name=\"AtPoint\"><position x=\"0\" y=\"0\" z=\"-5\" />"
        "<lookTarget nodeName=\"Target\" relativeTo=\"world\"><position x=\"0\" y=\"10\" z=\"-5\" />"
        "<localDirection x=\"1\" y=\"0\" z=\"0\" /></lookTarget></node>"
        "<node name=\"AtNothing\"><lookTarget nodeName=\"Missing\" /></node>"
        "<node name=\"Holder\"><position x=\"10\" y=\"0\" z=\"0\" /><node name=\"Target\" /></node>"
        "</nodes>"));
    // "AtPoint" stands at (0, 0, -5) and its point is (0, 10, -5) in world space, so the direction
    // is straight up, and its local x axis must point along y. Taken relative to "Target" at x =
    // 10, the same point would lie off to the side.
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    // Without a position the target node's world position counts, whatever "relativeTo" says.
    ExpectVectorNear(WorldAxis(sceneManager->getSceneNode("AtNode"), Ogre::Vector3::NEGATIVE_UNIT_Z),
                     Ogre::Vector3::UNIT_X);
    // With a position, "relativeTo" and the local direction apply.
    ExpectVectorNear(WorldAxis(sceneManager->getSceneNode("AtPoint"), Ogre::Vector3::UNIT_X), Ogre::Vector3::UNIT_Y);
    // A target that does not exist leaves the orientation alone and does not end the load.
    EXPECT_EQ(sceneManager->getSceneNode("AtNothing")->getOrientation(), Ogre::Quaternion::IDENTITY);
}

// "Follower" stands before "Leader" in the file, so the name cannot be resolved while the follower
// is being read and has to wait until the other nodes exist.
TEST(NodesTest, TrackTargetsResolveNodesThatComeLater)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes>"
        "<node name=\"Follower\"><trackTarget nodeName=\"Leader\"><offset x=\"0\" y=\"1\" z=\"0\" />"
        "<localDirection x=\"0\" y=\"0\" z=\"1\" /></trackTarget></node>"
        "<node name=\"Lost\"><trackTarget nodeName=\"Missing\" /></node>"
        "<node name=\"Leader\"><position x=\"5\" y=\"0\" z=\"0\" /></node>"
        "</nodes>"));
    Ogre::SceneNode* follower = loaded.sceneManager->getSceneNode("Follower");
    EXPECT_EQ(follower->getAutoTrackTarget(), loaded.sceneManager->getSceneNode("Leader"));
    // The offset and the local direction must survive that delay along with the target's name.
    EXPECT_EQ(follower->getAutoTrackOffset(), Ogre::Vector3(0, 1, 0));
    EXPECT_EQ(follower->getAutoTrackLocalDirection(), Ogre::Vector3::UNIT_Z);
    // An unknown name leaves the node without a track target, and the load still succeeds.
    EXPECT_EQ(loaded.sceneManager->getSceneNode("Lost")->getAutoTrackTarget(), nullptr);
}

TEST(NodesTest, NodesAreFinishedAfterTheirChildren)
{
    // Declared before the callback that writes into it.
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    LoadSceneText(SceneXml("<nodes><node name=\"Outer\"><node name=\"Inner\"><light name=\"Lamp\" /></node>"
                           "</node></nodes>"),
                  0, &trace);
    // Drops the first two lines and the last one, which do not belong to the nodes. This needs at
    // least three lines in the trace.
    const std::vector<std::string> nodeLines(lines.begin() + 2, lines.end() - 1);
    // Two nodes are counted, so finishing "Inner" gives 1 / 2 = 0.5 and finishing "Outer" gives 2
    // / 2 = 1. Each progress line follows the node's own "NodeLoaded".
    const std::vector<std::string> expected = {
        "NodeCreated Outer", "NodeCreated Inner",   "ObjectExtraDataCreated Lamp", "LightCreated Lamp",
        "NodeLoaded Inner",  "LoadProgressed 0.5", "NodeLoaded Outer",            "LoadProgressed 1"};
    EXPECT_EQ(nodeLines, expected) << ::testing::PrintToString(lines);
}

TEST(NodesTest, ProgressCountsTheNodesThatAreMade)
{
    // A "node" in user data or inside an element that is not read is never made; past the
    // thousand warnings a load keeps, names are no longer looked at but nodes still counted.
    std::string unknownAttributes;
    // Runs from 0 to 1000 inclusive, which makes 1001 unknown attributes, one more than the
    // thousand warnings that are kept.
    for (int attribute = 0; attribute <= 1000; ++attribute)
        unknownAttributes += " odd" + std::to_string(attribute) + "=\"1\"";
    // Four "node" elements, of which "Made" and "Inner" are made. If "Data" and "Dropped" were
    // counted too, the progress would stop at 2 / 4 = 0.5.
    const std::string unreadNodes = "<node name=\"Made\"><userData><node name=\"Data\" /></userData>"
                                    "<node name=\"Inner\" /></node><group><node name=\"Dropped\" /></group>";
    // The second text puts the noisy node first, so the warnings are used up before the unread
    // nodes are met.
    for (const std::string& nodes :
         {unreadNodes, "<node name=\"Noisy\"" + unknownAttributes + " />" + unreadNodes})
    {
        std::vector<std::string> lines;
        TarnTools::TraceCallback trace(lines);
        LoadSceneText(SceneXml("<nodes>" + nodes + "</nodes>"), 0, &trace);
        std::vector<std::string> progress;
        // rfind with position 0 looks for the text at the very start of the line only, which makes
        // it a prefix test.
        for (const std::string& line : lines)
            if (line.rfind("LoadProgressed", 0) == 0)
                progress.push_back(line);
        // Stops the test if no progress was reported, as back() must not be called on an empty
        // vector.
        ASSERT_FALSE(progress.empty()) << nodes.size();
        EXPECT_EQ(progress.back(), "LoadProgressed 1") << ::testing::PrintToString(progress);
    }
}

TEST(NodesTest, UnnamedSiblingsLoadButNamesMustBeUnique)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml("<nodes><node /><node /></nodes>"));
    EXPECT_EQ(loaded.sceneManager->getRootSceneNode()->numChildren(), 3u); // the test camera's node too
    // Names that are given have to be unique in the scene manager, and the engine's own exception
    // type comes through unchanged.
    EXPECT_THROW(LoadSceneText(SceneXml("<nodes><node name=\"Twin\" /><node name=\"Twin\" /></nodes>")),
                 Ogre::ItemIdentityException);
}

TEST(NodesTest, TargetsWithoutANodeNameAreSkippedOrAimAtTheirPoint)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes><node name=\"Eye\"><lookTarget><position x=\"1\" y=\"0\" z=\"0\" /></lookTarget></node>"
                 "<node name=\"Blind\"><lookTarget /><trackTarget /></node>"
                 "<node name=\"Holder\"><camera name=\"Cam\"><trackTarget /><lookTarget /></camera></node></nodes>"));
    // The node is at the origin and the point at (1, 0, 0), so the default local direction,
    // negative z, has to turn to positive x.
    ExpectVectorNear(WorldAxis(loaded.sceneManager->getSceneNode("Eye"), Ogre::Vector3::NEGATIVE_UNIT_Z),
                     Ogre::Vector3::UNIT_X);
    // With neither a name nor a position there is nothing to aim at, so both targets are skipped
    // and the node stays as it was. The camera in "Holder" takes the same path and must merely
    // load.
    EXPECT_EQ(loaded.sceneManager->getSceneNode("Blind")->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(loaded.sceneManager->getSceneNode("Blind")->getAutoTrackTarget(), nullptr);
    // An empty name must not find a node, or a target without a name would aim at whatever was
    // stored under it.
    EXPECT_EQ(loaded.scene->GetSceneNode(""), nullptr);
}

TEST(NodesTest, UnnamedNodesAndTheirUnnamedObjectsGetUniqueNames)
{
    Tarn::TarnScene scene;
    // Set before the load, since the names are formed while the nodes are made.
    scene.SetNamePrefix("p_", Tarn::TarnScene::NODE_NAME_PREFIX);
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                SceneXml("<nodes><node><light /></node><node><light /></node>"
                                         "<node><plane><normal x=\"0\" y=\"1\" z=\"0\" /></plane></node></nodes>"));
    std::set<Ogre::String> names;
    for (const auto& entry : scene.GetLoadedObjects())
    {
        EXPECT_FALSE(entry.first.empty());
        names.insert(entry.first);
        const Ogre::SceneNode* node = entry.second->getParentSceneNode();
        // An object that is not attached has no parent node, so this guards the name comparison
        // below.
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(entry.first, node->getName()); // an unnamed object takes its node's name
    }
    // Two lights and the plane make three entries, so none of the unnamed objects was lost to a
    // clash of names.
    EXPECT_EQ(names.size(), 3u);
}

// Covers both ways to name the model: "LampA" gives "modelFile" and "modelName", "LampB" only
// "modelName".
TEST(NodesTest, ModelInstancesHangUnderAnExtraChildAndAreReadOnce)
{
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        SceneXml("<nodes><node name=\"LampA\" modelFile=\"nodes_lamp.model\" modelName=\"ignored.model\">"
                 "<position x=\"0\" y=\"0\" z=\"3\" /></node>"
                 "<node name=\"LampB\" modelName=\"nodes_lamp.model\" /></nodes>"));
    // A single record means that "modelFile" won over "modelName" for "LampA" and that both nodes
    // share what was read.
    EXPECT_EQ(scene.GetModels().size(), 1u);
    EXPECT_EQ(scene.GetModels().count("nodes_lamp.model"), 1u);

    Ogre::SceneNode* lamp = sceneManager->getSceneNode("LampA");
    Ogre::SceneNode* bulb = sceneManager->getSceneNode("LampABulb");
    // The bulb's parent is the extra child under "LampA", not "LampA" itself.
    Ogre::SceneNode* instanceNode = bulb->getParentSceneNode();
    EXPECT_EQ(instanceNode->getParentSceneNode(), lamp);
    // The model's top-node transform is not applied to the node that receives it.
    EXPECT_EQ(instanceNode->getPosition(), Ogre::Vector3::ZERO);
    // "LampA" adds (0, 0, 3) and the bulb's own position (0, 1, 0), with nothing from the node in
    // between.
    ExpectVectorNear(bulb->_getDerivedPosition(), Ogre::Vector3(0, 1, 3));
    // The second node's instance exists too, named "LampB" plus "BulbLight", so the fallback to
    // "modelName" works.
    EXPECT_TRUE(sceneManager->hasLight("LampBBulbLight"));
}

} // namespace
