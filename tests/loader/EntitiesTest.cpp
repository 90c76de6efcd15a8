// Entities: names, defaults, what the file sets, materials, the record a callback may change,
// missing resources, and the objects and attachment points hung on bones.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <OgreBone.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>
#include <OgreTagPoint.h>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Takes whole node elements, so a test can use several nodes and choose the names that unnamed
// entities inherit. Tests of good input pass the result to LoadSceneText and look at the engine
// objects; tests of refused input pass it to LoadError and compare the message.
std::string NodesXml(const std::string& nodes)
{
    return SceneXml("<nodes>" + nodes + "</nodes>");
}

/// The description of the exception a load of the text raises, or "no error".
template <typename ExceptionType = Ogre::Exception>
std::string LoadError(const std::string& xml, Ogre::SceneManager** sceneManager = nullptr)
{
    // The scene lives only for this call, while the scene manager is still there for the caller to
    // look at afterwards.
    Tarn::TarnScene scene;
    Ogre::SceneManager* fresh = TarnTest::FreshSceneManager();
    // Handed out before the load starts, so the caller has it even when the load throws and can
    // check what was left behind.
    if (sceneManager)
        *sceneManager = fresh;
    try
    {
        TarnTest::LoadSceneTextInto(scene, fresh, xml);
    }
    catch (const ExceptionType& e)
    {
        // Only the type named by the template argument is caught. Any other exception leaves the
        // function and fails the test, so naming a type also checks the kind of error.
        return e.getDescription();
    }
    // Matches none of the messages the tests expect, so a load that wrongly succeeds fails the
    // comparison.
    return "no error";
}

// Looks at the first subentity only. The result is a reference rather than a copy, so it should be
// used while the entity exists.
const Ogre::String& MaterialOf(const Ogre::Entity* entity)
{
    return entity->getSubEntity(0)->getMaterialName();
}

// Gives nothing but a mesh, so the values checked are what an entity has when the file is silent,
// starting with the name "Box" taken from the node.
TEST(EntitiesTest, PlainEntityTakesTheNodesNameAndTheDefaults)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(NodesXml("<node name=\"Box\"><entity meshFile=\"TestCube.mesh\" /></node>"));
    Ogre::Entity* entity = loaded.sceneManager->getEntity("Box");
    EXPECT_EQ(entity->getParentSceneNode(), loaded.sceneManager->getSceneNode("Box"));
    // The scene lists the objects it loaded by name, and the inherited name is the key.
    EXPECT_EQ(loaded.scene->GetLoadedObjects().at("Box"), entity);
    EXPECT_TRUE(entity->getVisible());
    EXPECT_TRUE(entity->getCastShadows());
    EXPECT_EQ(entity->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
    // In Ogre a rendering distance of 0 means no limit.
    EXPECT_EQ(entity->getRenderingDistance(), 0);
    // The extra data record is there even though the element has no id and no user data. It also
    // holds receiveShadows, which Ogre sets on materials rather than on entities.
    const Tarn::Types::ObjectExtraData* extraData = loaded.scene->GetObjectExtraData(entity);
    ASSERT_NE(extraData, nullptr);
    EXPECT_TRUE(extraData->receiveShadows);
    // The record points back to the object it belongs to.
    EXPECT_EQ(extraData->object, entity);
}

// Both entities fall back to the node's name, so the second asks for "Box" again and is refused.
// The type ItemIdentityException is part of the check.
TEST(EntitiesTest, SecondUnnamedEntityOfANodeIsADuplicate)
{
    Ogre::SceneManager* sceneManager = nullptr;
    EXPECT_EQ(LoadError<Ogre::ItemIdentityException>(
                  NodesXml("<node name=\"Box\"><entity meshFile=\"TestCube.mesh\" />"
                           "<entity meshFile=\"TestCube.mesh\" /></node>"),
                  &sceneManager),
              "Duplicate object name: Box");
    // The first entity was made before the error and stays: the failed load does not take it back,
    // and no second one was added.
    EXPECT_EQ(sceneManager->getMovableObjects("Entity").size(), 1u);
}

// Sets values that differ from the defaults checked above, so an attribute that was dropped on the
// way would show.
TEST(EntitiesTest, AttributesAndChildrenReachTheEntity)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodesXml("<node name=\"N\"><entity name=\"Box\" meshFile=\"TestCube.mesh\" queryFlags=\"6\" "
                 "visibilityFlags=\"0\" visible=\"false\" castShadows=\"false\" renderQueue=\"main+5\" "
                 "renderingDistance=\"20\" id=\"box-1\" receiveShadows=\"false\">"
                 "<userData>payload</userData>"
                 "<customParameters><customParameter id=\"3\" x=\"1\" y=\"2\" z=\"3\" w=\"4\" /></customParameters>"
                 "</entity></node>"));
    Ogre::Entity* entity = loaded.sceneManager->getEntity("Box");
    EXPECT_EQ(entity->getQueryFlags(), 6u);
    // A visibilityFlags of 0 means "not set": the entity keeps Ogre's default mask instead of
    // becoming invisible to every viewport.
    EXPECT_EQ(entity->getVisibilityFlags(), Ogre::MovableObject::getDefaultVisibilityFlags());
    EXPECT_FALSE(entity->getVisible());
    EXPECT_FALSE(entity->getCastShadows());
    // A queue may be written as a name with an offset: main is 50, so "main+5" gives 55.
    EXPECT_EQ(entity->getRenderQueueGroup(), 55);
    EXPECT_EQ(entity->getRenderingDistance(), 20);
    // The parameter id 3 is the index it is stored under on the subentity, and x, y, z, w keep
    // their order.
    EXPECT_EQ(entity->getSubEntity(0)->getCustomParameter(3), Ogre::Vector4(1, 2, 3, 4));
    const Tarn::Types::ObjectExtraData* extraData = loaded.scene->GetObjectExtraData(entity);
    ASSERT_NE(extraData, nullptr);
    // The id, the user text and receiveShadows are read back from the extra data record, not from
    // the entity.
    EXPECT_EQ(extraData->id, "box-1");
    EXPECT_EQ(extraData->userData, "payload");
    EXPECT_FALSE(extraData->receiveShadows);
}

// Three nodes for three cases: "Listed" has a name for the subentity, which beats the entity's
// Test/Red; "Empty" has an entry without a name, so Test/Red stays; "Longer" has two entries and
// no entity material, and its first entry is still applied.
TEST(EntitiesTest, ListedSubentityMaterialsOverrideTheEntityMaterial)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(NodesXml(
        "<node name=\"Listed\"><entity meshFile=\"TestCube.mesh\" materialFile=\"Test/Red\">"
        "<subentities><subentity index=\"0\" materialName=\"Test/Blue\" /></subentities></entity></node>"
        "<node name=\"Empty\"><entity meshFile=\"TestCube.mesh\" materialFile=\"Test/Red\">"
        "<subentities><subentity index=\"0\" /></subentities></entity></node>"
        "<node name=\"Longer\"><entity meshFile=\"TestCube.mesh\"><subentities>"
        "<subentity index=\"0\" materialName=\"Test/Blue\" /><subentity index=\"1\" materialName=\"Test/Red\" />"
        "</subentities></entity></node>"));
    EXPECT_EQ(MaterialOf(loaded.sceneManager->getEntity("Listed")), "Test/Blue");
    EXPECT_EQ(MaterialOf(loaded.sceneManager->getEntity("Empty")), "Test/Red");
    EXPECT_EQ(MaterialOf(loaded.sceneManager->getEntity("Longer")), "Test/Blue");
}

// The list has three entries, so -1 lies below and 7 beyond it. Both stand before the good entry,
// so Test/Blue also shows that reading goes on after them.
TEST(EntitiesTest, SubentityIndicesOutsideTheListAreIgnored)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(NodesXml(
        "<node name=\"Box\"><entity meshFile=\"TestCube.mesh\"><subentities>"
        "<subentity index=\"-1\" materialName=\"Test/Red\" /><subentity index=\"7\" materialName=\"Test/Red\" />"
        "<subentity index=\"0\" materialName=\"Test/Blue\" /></subentities></entity></node>"));
    EXPECT_EQ(MaterialOf(loaded.sceneManager->getEntity("Box")), "Test/Blue");
}

/// Keeps what the reader filled in and changes the record before the entity is made.
class EntityRecordProbe : public Tarn::TarnSceneLoadCallback
{
public:
    // Copies the values first and changes the record afterwards, so the fields show what the
    // reader filled in while the engine gets the changed material and queue.
    void EntityLoading(Tarn::TarnScene*, Tarn::Types::EntityParameters& parameters) override
    {
        name = parameters.name;
        meshFile = parameters.meshFile;
        resourceGroupName = parameters.resourceGroupName;
        vertexBufferUsage = parameters.vertexBufferUsage;
        indexBufferUsage = parameters.indexBufferUsage;
        vertexBufferShadowed = parameters.vertexBufferShadowed;
        indexBufferShadowed = parameters.indexBufferShadowed;
        // Keeps only whether the pointer was set, so the probe holds nothing that belongs to the
        // record.
        hasExtraData = parameters.extraData != nullptr;
        // Replaces the file's Test/Red, and the queue 60 below differs from the default main
        // queue, so both changes can be seen on the finished entity.
        parameters.materialFile = "Test/Blue";
        parameters.renderQueue = 60;
    }
    void MeshCreated(Tarn::TarnScene*, Ogre::Mesh*) override { ++meshesCreated; }

    Ogre::String name;
    Ogre::String meshFile;
    Ogre::String resourceGroupName;
    // These starting values are the opposite of what the test expects for the buffers and the
    // extra data. If EntityLoading were not called, or left one out, the check of that field would
    // fail.
    Ogre::HardwareBuffer::Usage vertexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC;
    Ogre::HardwareBuffer::Usage indexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC;
    bool vertexBufferShadowed = true;
    bool indexBufferShadowed = false;
    bool hasExtraData = false;
    int meshesCreated = 0;
};

// The probe is passed after the load options, here 0, and must outlive the load; it is declared
// first for that reason.
TEST(EntitiesTest, CallbackSeesAndMayChangeTheRecordBeforeCreation)
{
    EntityRecordProbe probe;
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodesXml("<node name=\"Box\"><entity meshFile=\"TestCube.mesh\" materialFile=\"Test/Red\">"
                 "<vertexBuffer usage=\"dynamic\" useShadow=\"false\" /><indexBuffer usage=\"writeOnly\" />"
                 "</entity></node>"),
        0, &probe);
    // The name is already filled in from the node when the callback runs, although the element has
    // none.
    EXPECT_EQ(probe.name, "Box");
    EXPECT_EQ(probe.meshFile, "TestCube.mesh");
    EXPECT_EQ(probe.resourceGroupName, TarnTest::TEST_GROUP);
    EXPECT_EQ(probe.vertexBufferUsage, Ogre::HardwareBuffer::HBU_DYNAMIC);
    EXPECT_FALSE(probe.vertexBufferShadowed);
    EXPECT_EQ(probe.indexBufferUsage, Ogre::HardwareBuffer::HBU_WRITE_ONLY);
    // The indexBuffer element does not mention useShadow, and the shadow copy is then on. The
    // vertex buffer turns it off explicitly.
    EXPECT_TRUE(probe.indexBufferShadowed);
    EXPECT_TRUE(probe.hasExtraData);
    // The test mesh exists before the load, so it is not announced as created.
    EXPECT_EQ(probe.meshesCreated, 0);

    Ogre::Entity* entity = loaded.sceneManager->getEntity("Box");
    // The file asks for Test/Red, so Test/Blue shows the entity was made from the record after the
    // callback had changed it.
    EXPECT_EQ(MaterialOf(entity), "Test/Blue");
    EXPECT_EQ(entity->getRenderQueueGroup(), 60);
}

// Unlike a missing material, a missing mesh ends the load. The message is searched rather than
// compared whole, so only the mesh name in it is fixed by this test.
TEST(EntitiesTest, MissingMeshIsAnErrorNamingIt)
{
    Ogre::SceneManager* sceneManager = nullptr;
    const std::string error = LoadError<Ogre::FileNotFoundException>(
        NodesXml("<node name=\"Box\"><entity meshFile=\"NoSuchMesh.mesh\" /></node>"), &sceneManager);
    EXPECT_NE(error.find("NoSuchMesh.mesh"), std::string::npos) << error;
    // Nothing half made is left under the entity's name.
    EXPECT_FALSE(sceneManager->hasEntity("Box"));
}

// The empty element still gets the name "Box" from its node, so the message can say which entity
// is meant.
TEST(EntitiesTest, EntityWithoutMeshIsRefusedByName)
{
    EXPECT_EQ(LoadError<Ogre::InvalidParametersException>(NodesXml("<node name=\"Box\"><entity /></node>")),
              "Entity 'Box' names no meshFile");
}

// The node "After" follows the faulty entity in the text, so finding it shows that reading went
// on. The entity itself is made as well.
TEST(EntitiesTest, MissingMaterialOnlyWarnsAndTheLoadGoesOn)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodesXml("<node name=\"Box\"><entity meshFile=\"TestCube.mesh\" materialFile=\"No/Such/Material\" /></node>"
                 "<node name=\"After\" />"));
    EXPECT_TRUE(loaded.sceneManager->hasEntity("Box"));
    EXPECT_TRUE(loaded.sceneManager->hasSceneNode("After"));
}

/// A boned entity under node "Body"; the fragment goes inside its "boneAttachments".
std::string BonedXml(const std::string& attachments)
{
    // The entity has no name and so becomes "Body" like its node. ArmOf and the tests that use
    // this text look it up by that name.
    return NodesXml("<node name=\"Body\"><entity meshFile=\"TestBoned.mesh\"><boneAttachments>" + attachments +
                    "</boneAttachments></entity></node>");
}

// Goes through the skeleton of this one entity. In Ogre each entity with a skeleton has its own
// instance, so objects hung on this bone belong to "Body" and not to another entity with the same
// mesh.
Ogre::Bone* ArmOf(Ogre::SceneManager* sceneManager)
{
    return sceneManager->getEntity("Body")->getSkeleton()->getBone("Arm");
}

// The order of the children counts: position and scale apply from where they stand. "Before" comes
// ahead of them and stays at the bone's origin, "After" takes the offset (1, 2, 3) and the scale
// 2.
TEST(EntitiesTest, BoneAttachmentOffsetsApplyOnlyToLaterObjects)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        BonedXml("<boneAttachment bone=\"Arm\"><light name=\"Before\" />"
                 "<position x=\"1\" y=\"2\" z=\"3\" /><scale x=\"2\" y=\"2\" z=\"2\" />"
                 "<light name=\"After\" /><entity meshFile=\"TestCube.mesh\" /></boneAttachment>"));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::Bone* arm = ArmOf(sceneManager);
    const Ogre::Node* before = sceneManager->getLight("Before")->getParentNode();
    const Ogre::Node* after = sceneManager->getLight("After")->getParentNode();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // Both lights name the same bone but hang on different tag points; a shared one could not hold
    // two offsets.
    EXPECT_NE(before, after);
    // The chain is object, tag point, bone, so the bone is the parent of the object's parent node.
    EXPECT_EQ(before->getParent(), arm);
    EXPECT_EQ(after->getParent(), arm);
    EXPECT_EQ(before->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(after->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(after->getScale(), Ogre::Vector3(2, 2, 2));
    // An unnamed object on a bone has no node to take a name from: it gets a name of its own.
    const Ogre::Entity* unnamed = nullptr;
    // The generated name is not known here, so the entity is found by passing over the three known
    // names.
    for (const auto& entry : loaded.scene->GetLoadedObjects())
        if (entry.first != "Body" && entry.first != "Before" && entry.first != "After")
            unnamed = dynamic_cast<const Ogre::Entity*>(entry.second);
    // Also catches a leftover object of another kind, for which the dynamic_cast gives null.
    ASSERT_NE(unnamed, nullptr);
    EXPECT_FALSE(unnamed->getName().empty());
    EXPECT_EQ(unnamed->getParentNode()->getParent(), arm);
    // The entity is in its node before the objects on its bones are made.
    EXPECT_EQ(sceneManager->getEntity("Body")->getParentSceneNode(), sceneManager->getSceneNode("Body"));
}

// The two lights hang on different bones, so the names have to differ across attachments and not
// just within one.
TEST(EntitiesTest, UnnamedObjectsOnBonesGetNamesOfTheirOwn)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        BonedXml("<boneAttachment bone=\"Arm\"><light /></boneAttachment><boneAttachment bone=\"Root\"><light />"
                 "</boneAttachment>"));
    // The body and two lights. The objects are keyed by name, so lights that shared one could not
    // both be counted.
    EXPECT_EQ(loaded.scene->GetLoadedObjects().size(), 3u);
    EXPECT_EQ(loaded.scene->GetLoadedObjects().count(""), 0u);
}

// Even without objects, each of the two elements leaves a tag point on the bone, so code can hang
// things there later.
TEST(EntitiesTest, BoneAttachmentWithoutObjectsIsABareTagPoint)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(BonedXml("<boneAttachment bone=\"Arm\"><position x=\"0\" y=\"3\" z=\"0\" />"
                               "<rotation axisX=\"0\" axisY=\"1\" axisZ=\"0\" angle=\"1\" /></boneAttachment>"
                               "<boneAttachment bone=\"Arm\" />"));
    Ogre::Bone* arm = ArmOf(loaded.sceneManager);
    // Arm has no child bones of its own, as the count of 0 in the next test shows, so both
    // children are tag points.
    ASSERT_EQ(arm->numChildren(), 2u);
    const Ogre::Node* placed = arm->getChild(0);
    EXPECT_EQ(placed->getPosition(), Ogre::Vector3(0, 3, 0));
    // The angle is read as radians: 1 is about 57.3 degrees around the y axis. The comparison
    // allows for rounding.
    EXPECT_TRUE(placed->getOrientation().equals(
        Ogre::Quaternion(Ogre::Radian(1), Ogre::Vector3::UNIT_Y), Ogre::Radian(1e-4f)));
    // The second element has no offset and does not inherit the one given to the first.
    EXPECT_EQ(arm->getChild(1)->getPosition(), Ogre::Vector3::ZERO);
    // The tag points are there but nothing hangs on them, so the entity reports no attached
    // objects.
    EXPECT_EQ(loaded.sceneManager->getEntity("Body")->getAttachedObjects().size(), 0u);
}

// The light is made and can be found by name, but with no bone given it is attached to nothing.
// The second element has neither bone nor objects and leaves no trace.
TEST(EntitiesTest, BoneAttachmentWithoutBoneAttachesNothing)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(BonedXml("<boneAttachment><light name=\"Loose\" /></boneAttachment><boneAttachment />"));
    EXPECT_FALSE(loaded.sceneManager->getLight("Loose")->isAttached());
    EXPECT_EQ(ArmOf(loaded.sceneManager)->numChildren(), 0u);
}

// An entity on a bone may have bone attachments itself: "Hand" hangs on the arm of "Body", and
// "Finger" on the root of "Hand".
TEST(EntitiesTest, BoneAttachmentsNest)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        BonedXml("<boneAttachment bone=\"Arm\"><entity name=\"Hand\" meshFile=\"TestBoned.mesh\"><boneAttachments>"
                 "<boneAttachment bone=\"Root\"><light name=\"Finger\" /></boneAttachment>"
                 "</boneAttachments></entity></boneAttachment>"));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::Entity* hand = sceneManager->getEntity("Hand");
    EXPECT_EQ(hand->getParentNode()->getParent(), ArmOf(sceneManager));
    // The bone is taken from the hand's own skeleton. Both entities use TestBoned.mesh, and "Body"
    // has a Root bone as well, which would be the wrong parent.
    EXPECT_EQ(sceneManager->getLight("Finger")->getParentNode()->getParent(), hand->getSkeleton()->getBone("Root"));
}

// Two ways to fail: a mesh without any skeleton, and a skeleton without the bone named. The
// message tells them apart.
TEST(EntitiesTest, RefusesBonesTheEntityCannotOffer)
{
    struct Case
    {
        const char* mesh;
        const char* bone;
        const char* error;
    };
    const Case cases[] = {
        {"TestCube.mesh", "Arm", "Entity 'Body' has no skeleton to attach bone 'Arm' to"},
        {"TestBoned.mesh", "Leg", "Entity 'Body' has no bone named 'Leg'"},
    };
    for (const Case& c : cases)
    {
        Ogre::SceneManager* sceneManager = nullptr;
        // No exception type is given, so any Ogre exception is accepted and the message alone
        // decides.
        const std::string error = LoadError(
            NodesXml(std::string("<node name=\"Body\"><entity meshFile=\"") + c.mesh +
                     "\"><boneAttachments><boneAttachment bone=\"" + c.bone +
                     "\"><light name=\"Lamp\" /></boneAttachment></boneAttachments></entity></node>"),
            &sceneManager);
        EXPECT_EQ(error, c.error);
        // Refused before the object meant for the bone is made.
        EXPECT_FALSE(sceneManager->hasLight("Lamp")) << c.bone;
    }
}

// The second entity leaves the attribute out, which gives average blending, so "Cumulative" on the
// first is known to come from the file.
TEST(EntitiesTest, BlendModeReachesTheSkeleton)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodesXml("<node name=\"Cumulative\"><entity meshFile=\"TestBoned.mesh\" skeletonAnimationBlendMode=\"Cumulative\" /></node>"
                 "<node name=\"Average\"><entity meshFile=\"TestBoned.mesh\" /></node>"));
    EXPECT_EQ(loaded.sceneManager->getEntity("Cumulative")->getSkeleton()->getBlendMode(), Ogre::ANIMBLEND_CUMULATIVE);
    EXPECT_EQ(loaded.sceneManager->getEntity("Average")->getSkeleton()->getBlendMode(), Ogre::ANIMBLEND_AVERAGE);
}

} // namespace
