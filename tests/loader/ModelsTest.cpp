// Model files and their instances: records read once, nodes and objects named after the scene
// node that asks for the model, the instance callback relayed to the scene, nested models and
// the refusal of a model that contains itself.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnModel.h"
#include "Tarn/TarnScene.h"

#include <algorithm>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

class ModelsTest : public ::testing::Test
{
protected:
    /// Model files are opened from the resource group only: the test group gets their folder.
    static void SetUpTestSuite()
    {
        // ModelSelfInclusionTest inherits this set-up, so it runs for more than one suite in the
        // same process. The flag is shared between them and keeps the folder from being added
        // again.
        static bool added = false;
        if (added)
            return;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(TarnTest::TestDataPath("models"), "FileSystem",
                                                                       TarnTest::TEST_GROUP);
        added = true;
    }
};

// Builds a childless node that asks for a model. The strings go into the XML unescaped, so they
// must not contain quotes, "<" or "&".
std::string ModelNode(const std::string& name, const std::string& modelFile)
{
    return "<node name=\"" + name + "\" modelFile=\"" + modelFile + "\" />";
}

std::string AssemblyScene(const std::string& nodes)
{
    return SceneXml("<nodes>" + nodes + "</nodes>");
}

// For values that went through transform arithmetic, where rounding can leave them slightly off.
// Values that are merely stored are compared with EXPECT_EQ instead.
void ExpectVectorNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-4f)) << actual << " expected " << expected;
}

/// Counts how often the engine opens a file of the given name while it is installed.
class OpenCounter : public Ogre::ResourceLoadingListener
{
public:
    // The engine holds a single loading listener, so installing this one replaces whatever was set
    // before, and two counters cannot count at the same time.
    explicit OpenCounter(const Ogre::String& fileName_) : fileName(fileName_)
    {
        Ogre::ResourceGroupManager::getSingleton().setLoadingListener(this);
    }
    // Sets the listener to null and does not restore an earlier one. The engine keeps a plain
    // pointer, so without this it would call into a destroyed object.
    ~OpenCounter() override { Ogre::ResourceGroupManager::getSingleton().setLoadingListener(nullptr); }

    // An empty stream tells the engine to open the resource in its usual way, so the counter
    // watches loads without changing them.
    Ogre::DataStreamPtr resourceLoading(const Ogre::String&, const Ogre::String&, Ogre::Resource*) override
    {
        return Ogre::DataStreamPtr();
    }
    void resourceStreamOpened(const Ogre::String& name, const Ogre::String&, Ogre::Resource*,
                              Ogre::DataStreamPtr&) override
    {
        // The name is compared exactly, so meshes and other files opened during the same load do
        // not count.
        if (name == fileName)
            ++opened;
    }
    bool resourceCollision(Ogre::Resource*, Ogre::ResourceManager*) override { return true; }

    // Read by the test after the load, while the counter is still installed.
    int opened = 0;

private:
    Ogre::String fileName;
};

// Names in an instance are the scene node's name followed directly by the model's own name, with
// no separator: node "A" and model node "Arm" give "AArm".
TEST_F(ModelsTest, TwoNodesUsingOneModelGiveNamesWithTheirOwnPrefixes)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        AssemblyScene(ModelNode("A", "models_assembly.model") + ModelNode("B", "models_assembly.model")));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    for (const char* prefix : {"A", "B"})
    {
        // Makes a string of the loop's character pointer, so that the additions below join text.
        const Ogre::String p(prefix);
        EXPECT_TRUE(sceneManager->hasSceneNode(p + "Arm")) << p;
        EXPECT_TRUE(sceneManager->hasEntity(p + "Shell")) << p;
        EXPECT_TRUE(sceneManager->hasLight(p + "Lamp")) << p;
        EXPECT_TRUE(sceneManager->hasCamera(p + "View")) << p;
        EXPECT_TRUE(sceneManager->hasAnimation(p + "spin")) << p;
    }
    // The model's own top node is the receiving node, not a node of its own name.
    EXPECT_FALSE(sceneManager->hasSceneNode("ABody"));
}

// Three instances of one model share a scene manager, which refuses two nodes of the same name.
// Reaching the checks at all already shows that the generated names differ, including those under
// the unnamed scene node.
TEST_F(ModelsTest, UnnamedNodesOfAModelGetNamesOfTheirOwnInEveryInstance)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        AssemblyScene(ModelNode("A", "models_unnamed.model") + ModelNode("B", "models_unnamed.model") +
                      "<node modelFile=\"models_unnamed.model\" />"));
    for (const char* instance : {"A", "B"})
    {
        const Ogre::SceneNode* holder = loaded.sceneManager->getSceneNode(instance);
        // The tree is the scene node, one instance node below it, and the model's unnamed node
        // below that. The child counts are asserted because getChild(0) needs a child to be there.
        ASSERT_EQ(holder->numChildren(), 1u);
        const Ogre::Node* top = holder->getChild(0);
        ASSERT_EQ(top->numChildren(), 1u);
        EXPECT_FALSE(top->getChild(0)->getName().empty());
        // The position comes from the model file and shows that the child found is the model's
        // node.
        EXPECT_EQ(top->getChild(0)->getPosition(), Ogre::Vector3(1, 0, 0));
    }
}

// Three nodes are involved: the scene node "A", the instance node under it that stands for the
// model's top node, and the model's child "AArm".
TEST_F(ModelsTest, TopNodeTransformIsNotAppliedUnderASceneNodeButAChildTransformIs)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(
        "<node name=\"A\" modelFile=\"models_assembly.model\"><position x=\"0\" y=\"0\" z=\"10\" /></node>"));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::SceneNode* node = sceneManager->getSceneNode("A");
    // The instance node is reached through the entity that hangs on it, which saves the test from
    // assuming a name for it.
    Ogre::SceneNode* instanceNode = sceneManager->getEntity("AShell")->getParentSceneNode();
    EXPECT_EQ(instanceNode->getParentSceneNode(), node);
    // The instance node sits at the origin of "A", so the placement of the instance comes from the
    // scene node alone.
    EXPECT_EQ(instanceNode->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(sceneManager->getSceneNode("AArm")->getPosition(), Ogre::Vector3(0, 1, 0));
    // The scene node gives (0, 0, 10), the instance node adds nothing and the arm adds (0, 1, 0),
    // which makes (0, 1, 10).
    ExpectVectorNear(sceneManager->getSceneNode("AArm")->_getDerivedPosition(), Ogre::Vector3(0, 1, 10));
}

TEST_F(ModelsTest, ModelLightWithASceneCallbackIsReportedAndRegisteredInOrder)
{
    // The trace callback writes its lines here, so the vector is declared first and outlives it.
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const TarnTest::LoadedScene loaded =
        LoadSceneText(AssemblyScene(ModelNode("A", "models_assembly.model")), 0, &trace);
    // The extra data is announced before the light itself, and the general movable object report
    // comes last. The three lines must follow each other with nothing in between.
    const std::vector<std::string> expected{"ObjectExtraDataCreated ALamp", "LightCreated ALamp",
                                            "MovableObjectCreated ALamp"};
    const auto first = std::find(lines.begin(), lines.end(), expected[0]);
    // If the first line was never written, the distance is 0 and the test stops here, before three
    // elements would be read from the end of the vector.
    ASSERT_GE(lines.end() - first, 3);
    EXPECT_EQ(std::vector<std::string>(first, first + 3), expected);

    Ogre::Light* lamp = loaded.sceneManager->getLight("ALamp");
    ASSERT_NE(loaded.scene->GetObjectExtraData(lamp), nullptr);
    // The record must point back at the very light it is registered under.
    EXPECT_EQ(loaded.scene->GetObjectExtraData(lamp)->object, lamp);
    // Model nodes are announced like the scene's own; the receiving node is not.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NodeCreated AArm"), lines.end());
    // The model's child node gets both reports, the one when it is made and the one when it is
    // finished.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NodeLoaded AArm"), lines.end());
}

// The counterpart of the test above: the same scene without a callback, so the missing
// registration follows from the missing callback alone.
TEST_F(ModelsTest, ModelLightWithoutASceneCallbackIsNotRegistered)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("A", "models_assembly.model")));
    Ogre::Light* lamp = loaded.sceneManager->getLight("ALamp");
    EXPECT_EQ(loaded.scene->GetObjectExtraData(lamp), nullptr);
    // The getter would return null for a stored null as well, so the map is asked too, to show
    // that there is no entry at all.
    EXPECT_EQ(loaded.scene->GetObjectExtraDataMap().count(lamp), 0u);
    // Lights of model instances are not the scene's own lights.
    EXPECT_EQ(loaded.scene->GetLoadedObjects().count("ALamp"), 0u);
}

TEST_F(ModelsTest, LightsOfModelInstancesLeaveTheDefaultLightToBeMade)
{
    // The model's light is in the scene manager and the default light is still made, so the
    // decision does not rest on whether the manager holds a light.
    const TarnTest::LoadedScene loaded =
        LoadSceneText(AssemblyScene(ModelNode("A", "models_assembly.model")), Tarn::TarnScene::DEFAULT_LIGHTING);
    EXPECT_TRUE(loaded.sceneManager->hasLight("ALamp"));
    EXPECT_TRUE(loaded.sceneManager->hasLight("__defaultDirectionalLight"));
}

TEST_F(ModelsTest, ModelCameraKeepsLookingAlongNegativeZWhateverItsRotation)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("A", "models_assembly.model")));
    const Ogre::Camera* camera = loaded.sceneManager->getCamera("AView");
    // The direction is computed from an orientation, hence the comparison with a tolerance.
    ExpectVectorNear(Tarn::DeprecatedEngineCalls::GetCameraDirection(camera), Ogre::Vector3::NEGATIVE_UNIT_Z);
}

TEST_F(ModelsTest, ModelSpotlightWithoutARangeGetsFortyAndThirtyDegrees)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("A", "models_assembly.model")));
    const Ogre::Light* lamp = loaded.sceneManager->getLight("ALamp");
    EXPECT_EQ(lamp->getType(), Ogre::Light::LT_SPOTLIGHT);
    // The engine keeps angles as radians, so converting back to degrees is not exact and the check
    // allows a small difference.
    EXPECT_NEAR(lamp->getSpotlightInnerAngle().valueDegrees(), 40, 1e-3);
    EXPECT_NEAR(lamp->getSpotlightOuterAngle().valueDegrees(), 30, 1e-3);
    // Model lights cast no shadows unless their element says so.
    EXPECT_FALSE(lamp->getCastShadows());
}

// The mesh and the entity of the plane are both made under the prefixed name "FlatFloor", the mesh
// in the group given to the load. What is not made is the scene's record of a movable plane.
TEST_F(ModelsTest, ModelPlaneMakesNoMovablePlane)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("Flat", "models_plane.model")));
    EXPECT_TRUE(loaded.sceneManager->hasEntity("FlatFloor"));
    EXPECT_TRUE(Ogre::MeshManager::getSingleton().resourceExists("FlatFloor", TarnTest::TEST_GROUP));
    EXPECT_EQ(loaded.scene->GetMovablePlane("FlatFloor"), nullptr);
    // Checks the whole collection as well, so a plane registered under another name would be
    // noticed.
    EXPECT_TRUE(loaded.scene->GetMovablePlanes().empty());
}

// The scene takes the very name that the instance will form, "A" plus "spin", so the instance
// finds an animation that it did not make.
TEST_F(ModelsTest, ModelAnimationAlreadyPresentAddsNoTrackButTheNodeStillStartsAtIdentity)
{
    // The scene's node "Early" makes the animation "Aspin" before the instance named A asks for it.
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(
        "<node name=\"Early\"><animations><animation name=\"Aspin\" length=\"1\"><keyframe time=\"0\" />"
        "</animation></animations></node>" +
        ModelNode("A", "models_assembly.model")));
    Ogre::Animation* animation = loaded.sceneManager->getAnimation("Aspin");
    // The one track belongs to the node "Early", as the next check confirms, so the instance added
    // none.
    EXPECT_EQ(animation->getNumNodeTracks(), 1u);
    // The argument of getNodeTrack is the track's handle, not a position in a list.
    EXPECT_EQ(animation->getNodeTrack(1)->getAssociatedNode(), loaded.sceneManager->getSceneNode("Early"));
    // The initial state is reset to identity for a node with an animation element even when no
    // track comes of it.
    EXPECT_EQ(loaded.sceneManager->getSceneNode("ASpinner")->getInitialPosition(), Ogre::Vector3::ZERO);
}

// The two states are set the opposite way round, "swing" disabled and looping, "once" enabled and
// not looping, so flags that were swapped or shared between the animations would show.
TEST_F(ModelsTest, ModelAnimationStatesTakeTheirOwnEnableAndLoop)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("P", "models_paused.model")));
    const Ogre::AnimationState* swing = loaded.sceneManager->getAnimationState("Pswing");
    EXPECT_FALSE(swing->getEnabled());
    EXPECT_TRUE(swing->getLoop());
    const Ogre::AnimationState* once = loaded.sceneManager->getAnimationState("Ponce");
    EXPECT_TRUE(once->getEnabled());
    EXPECT_FALSE(once->getLoop());
}

// Loads the same text twice with only the option changed, so the missing state in the second load
// can come from nothing else.
TEST_F(ModelsTest, ModelAnimationGetsAStateUnlessTheSceneSaysWithoutStates)
{
    const std::string xml = AssemblyScene(ModelNode("A", "models_assembly.model"));
    const TarnTest::LoadedScene withStates = LoadSceneText(xml);
    ASSERT_TRUE(withStates.sceneManager->hasAnimationState("Aspin"));
    EXPECT_TRUE(withStates.sceneManager->getAnimationState("Aspin")->getEnabled());
    // Instance states are the engine's, not the scene's own list.
    EXPECT_EQ(withStates.scene->GetAnimationState("Aspin"), nullptr);

    const TarnTest::LoadedScene withoutStates = LoadSceneText(xml, Tarn::TarnScene::WITHOUT_ANIMATION_STATES);
    // The option leaves out the state and not the animation, which a program can still use with
    // states of its own.
    EXPECT_TRUE(withoutStates.sceneManager->hasAnimation("Aspin"));
    EXPECT_FALSE(withoutStates.sceneManager->hasAnimationState("Aspin"));
}

TEST_F(ModelsTest, ModelFileIsReadOnceForTenNodes)
{
    std::string nodes;
    // Makes the nodes "N0" to "N9", each asking for the same model.
    for (int i = 0; i < 10; ++i)
        nodes += ModelNode("N" + std::to_string(i), "models_wheel.model");
    // Must be installed before the load and stay in scope until the count has been read.
    OpenCounter counter("models_wheel.model");
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(nodes));
    // One opening for ten nodes means that the later instances are made from records already in
    // memory.
    EXPECT_EQ(counter.opened, 1);
    EXPECT_EQ(loaded.scene->GetModels().size(), 1u);
    // The last node is checked, to show that reading the file once still gave the tenth node its
    // instance.
    EXPECT_TRUE(loaded.sceneManager->hasEntity("N9Tyre"));
}

// Prefixes add up along the nesting: the scene node "Car", the axle model's node "Left" and the
// nested model's entity "Tyre" give "CarLeftTyre".
TEST_F(ModelsTest, NestedModelsAreNamedAfterTheNodeThatHoldsThem)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(AssemblyScene(ModelNode("Car", "models_axle.model")));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::Entity* left = sceneManager->getEntity("CarLeftTyre");
    Ogre::Entity* right = sceneManager->getEntity("CarRightTyre");
    // Inside a model the nested instance hangs directly on the node that asks for it. Under a
    // scene node, by contrast, an instance gets a node of its own in between.
    EXPECT_EQ(left->getParentSceneNode(), sceneManager->getSceneNode("CarLeft"));
    ExpectVectorNear(right->getParentSceneNode()->_getDerivedPosition(), Ogre::Vector3(1, 0, 0));
    // The axle model and the one nested model make two, although the nested one is used on both
    // sides.
    EXPECT_EQ(loaded.scene->GetModels().size(), 2u);
}

// A model file that leads back to itself, with the path of inclusion the error must spell out.
struct SelfInclusionCase
{
    // Used as the test name suffix, so letters, digits and underscores only.
    const char* name;
    const char* modelFile;
    // Starts with the file the scene asks for and ends with the file that closes the circle,
    // joined by " -> ".
    const char* chain;
};

// Takes the resource folder set-up from ModelsTest and the parameter from WithParamInterface.
// Deriving from TestWithParam instead would bring in a second testing::Test base.
class ModelSelfInclusionTest : public ModelsTest, public ::testing::WithParamInterface<SelfInclusionCase>
{
};

TEST_P(ModelSelfInclusionTest, ModelThatIncludesItselfIsRefused)
{
    try
    {
        // Besides the message, this checks that the load comes to an end and does not recurse
        // through the models without limit.
        LoadSceneText(AssemblyScene(ModelNode("Loop", GetParam().modelFile)));
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::InvalidStateException& error)
    {
        // Only the exact exception type is caught. Anything else thrown by the load goes on to
        // googletest and fails the test.
        EXPECT_EQ(error.getDescription(), Ogre::String("Model file includes itself: ") + GetParam().chain);
    }
}

// In the second case ping asks for pong and pong asks for ping again, so the repeat is noticed at
// the second step and the chain lists three names.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelSelfInclusionTest,
    ::testing::Values(SelfInclusionCase{"Directly", "models_self.model", "models_self.model -> models_self.model"},
                      SelfInclusionCase{"ThroughAnother", "models_ping.model",
                                        "models_ping.model -> models_pong.model -> models_ping.model"}),
    [](const ::testing::TestParamInfo<SelfInclusionCase>& info) { return std::string(info.param.name); });

TEST_F(ModelsTest, MissingModelFileFailsTheLoad)
{
    try
    {
        // No KEEP_GOING is set, so the missing model must end the load with the engine's
        // file-not-found type and the loader's own text.
        LoadSceneText(AssemblyScene(ModelNode("Lost", "models_missing.model")));
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::FileNotFoundException& error)
    {
        EXPECT_EQ(error.getDescription(), "Could not open XML file: models_missing.model");
    }
}

TEST_F(ModelsTest, ModelRecordsKeepTheModelFileDefaults)
{
    // The model is loaded without any scene here, so the checks look at the records as read from
    // the file, before an instance is made.
    Tarn::TarnModel model;
    model.Load("models_records.model", TarnTest::TEST_GROUP);
    const Tarn::Types::NodeParameters& root = model.GetRootNode();
    EXPECT_EQ(root.name, "Root");
    // The top node keeps the model file it names. Loading the record does not follow that
    // reference.
    EXPECT_EQ(root.modelFile, "fallback.model");
    EXPECT_EQ(root.extraData, nullptr);

    // "modelInstance" children are not nodes of a model file.
    ASSERT_EQ(root.childNodes.size(), 3u);
    EXPECT_EQ(root.childNodes[0].name, "First");
    // The pointer is null for a node without extra data, as the root and "Third" show, so it is
    // asserted before its fields are read.
    ASSERT_NE(root.childNodes[0].extraData, nullptr);
    EXPECT_EQ(root.childNodes[0].extraData->id, "first-id");
    ASSERT_NE(root.childNodes[1].extraData, nullptr);
    EXPECT_EQ(root.childNodes[1].extraData->userData, "hello");
    EXPECT_EQ(root.childNodes[2].name, "Third");
    EXPECT_EQ(root.childNodes[2].extraData, nullptr);

    // The casts below are unchecked and depend on the order in the model file: the light first,
    // the entity second.
    ASSERT_EQ(root.objects.size(), 2u);
    const auto& light = static_cast<const Tarn::Types::LightParameters&>(*root.objects[0]);
    EXPECT_FALSE(light.castShadows);
    const auto& entity = static_cast<const Tarn::Types::EntityParameters&>(*root.objects[1]);
    EXPECT_FALSE(entity.extraData->receiveShadows);
    // The group passed to Load is not written into the entity's record, which stays empty until
    // something else decides on a group.
    EXPECT_TRUE(entity.resourceGroupName.empty());

    // A later object child replaces an earlier one; the offsets apply whatever their place.
    ASSERT_EQ(entity.boneAttachments.size(), 1u);
    const Tarn::Types::BoneAttachmentParameters& hook = entity.boneAttachments[0];
    EXPECT_EQ(hook.boneName, "Arm");
    ASSERT_NE(hook.object, nullptr);
    // The attached object's type is read from the base record, so no cast is needed to tell what
    // it is.
    EXPECT_EQ(hook.object->objectType, Tarn::Types::ObjectType::LIGHT);
    EXPECT_EQ(hook.object->name, "Last");
    EXPECT_EQ(hook.position, Ogre::Vector3(1, 2, 3));
}

TEST_F(ModelsTest, BoneAttachmentOfAModelEntityHangsOnTheBone)
{
    // This load serves to provide a filled scene manager for the instance. The entity in it is not
    // used by the checks.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes><node name=\"Box\"><entity name=\"Hidden\" meshFile=\"TestCube.mesh\" /></node></nodes>"));
    Tarn::TarnModel model;
    model.Load("models_records.model", TarnTest::TEST_GROUP);
    // Without a scene the instance makes no nested model and reports to nobody.
    Ogre::SceneNode* top = model.CreateInstance(loaded.sceneManager, "I", nullptr, 0, nullptr, TarnTest::TEST_GROUP,
                                                nullptr, nullptr);
    // An instance made this way gets a top node named after the model's own, prefix "I" plus
    // "Root", unlike an instance under a scene node, where the model's top name is not used.
    EXPECT_EQ(top->getName(), "IRoot");
    EXPECT_EQ(top->getParentSceneNode(), loaded.sceneManager->getRootSceneNode());
    Ogre::Light* last = loaded.sceneManager->getLight("ILast");
    EXPECT_TRUE(last->isAttached());
    // The engine attaches an object to a bone through a tag point that is a child of the bone. The
    // light's parent node is that tag point, so the bone is one step further up.
    EXPECT_EQ(last->getParentNode()->getParent(), loaded.sceneManager->getEntity("IBoned")->getSkeleton()->getBone("Arm"));
    EXPECT_FALSE(loaded.sceneManager->hasEntity("IFirst"));
}

} // namespace
