// Billboard sets and planes through real loads.
#include "TarnTestEnvironment.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMeshManager.h>
#include <OgreMovablePlane.h>
#include <OgreSubMesh.h>

namespace {

using Tarn::TarnScene;
using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

std::string NodeXml(const std::string& objects)
{
    // The one node, Holder, is the parent of whatever objects are passed in, and tests look it up
    // by that name. The attributes use single quotes so that they need no escaping in C++ strings.
    return SceneXml("<nodes><node name='Holder'>" + objects + "</node></nodes>");
}

// Writes down the notifications of one load in the order they arrive, each with the object's name,
// so a test can compare the whole sequence at once. It can also step in: with normalFromCallback
// set, it changes the plane while it is being loaded.
class ObjectRecorder : public Tarn::TarnSceneLoadCallback
{
public:
    void BillboardSetCreated(TarnScene*, Ogre::BillboardSet* set) override
    {
        calls.push_back("BillboardSetCreated " + set->getName());
    }
    // Comes before the mesh and entity are made. The parameters arrive by non-const reference, so
    // what is written here is what the loader goes on with; that is how a plane without a normal
    // in its XML can still load.
    void PlaneLoading(TarnScene*, Tarn::Types::PlaneParameters& plane) override
    {
        calls.push_back("PlaneLoading " + plane.name);
        if (normalFromCallback)
            plane.normal = Ogre::Vector3::UNIT_Y;
    }
    void PlaneCreated(TarnScene*, const Ogre::Plane& plane, Ogre::Entity* entity) override
    {
        // The entity carries the plane's name, so this line pairs with the "PlaneLoading" line of
        // the same plane.
        calls.push_back("PlaneCreated " + entity->getName());
        // Kept as a copy so that the test can compare it once the load is over.
        createdPlane = plane;
    }

    // Off by default, so the recorder only watches unless a test asks for more.
    bool normalFromCallback = false;
    std::vector<std::string> calls;
    Ogre::Plane createdPlane;
};

/// Plane meshes stay with the mesh manager; each test removes the ones it made.
void RemoveMesh(const std::string& name)
{
    // The mesh manager is one for the whole process, while scene managers are made anew for the
    // tests. A mesh left behind would keep its name taken, and a later plane of that name would be
    // refused.
    Ogre::MeshManager::getSingleton().remove(name, TarnTest::TEST_GROUP);
}

// --- Billboard sets -------------------------------------------------------------------------

TEST(BillboardSets, DefaultsOfSetAndBillboards)
{
    // Declared before the load because the loader calls it through a plain pointer while it runs.
    ObjectRecorder recorder;
    const auto loaded = LoadSceneText(NodeXml("<billboardSet><billboard/><billboard width='2'/></billboardSet>"), 0,
                                      &recorder);
    // Without a name the set takes its node's name.
    ASSERT_TRUE(loaded.sceneManager->hasBillboardSet("Holder"));
    Ogre::BillboardSet* set = loaded.sceneManager->getBillboardSet("Holder");
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"BillboardSetCreated Holder"});
    EXPECT_EQ(set->getParentSceneNode(), loaded.sceneManager->getSceneNode("Holder"));
    // The fallback name is also the key under which the scene lists the set.
    EXPECT_EQ(loaded.scene->GetLoadedObjects().at("Holder"), set);
    EXPECT_FLOAT_EQ(set->getDefaultWidth(), 10);
    EXPECT_FLOAT_EQ(set->getDefaultHeight(), 10);
    EXPECT_EQ(set->getBillboardType(), Ogre::BBT_POINT);
    EXPECT_EQ(set->getBillboardOrigin(), Ogre::BBO_CENTER);
    EXPECT_EQ(set->getBillboardRotationType(), Ogre::BBR_VERTEX);
    // 20 is the engine's own starting size for the pool, and the pool may grow beyond it.
    EXPECT_EQ(set->getPoolSize(), 20u);
    EXPECT_TRUE(set->getAutoextend());
    EXPECT_FALSE(set->getCullIndividually());
    EXPECT_FALSE(set->getSortingEnabled());
    EXPECT_FALSE(set->getUseAccurateFacing());
    EXPECT_EQ(set->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);

    // Asserted because the billboards are fetched by index below. They keep the order of their
    // elements: 0 is the plain one, 1 the one with only a width.
    ASSERT_EQ(set->getNumBillboards(), 2);
    const Ogre::Billboard* plain = set->getBillboard(0);
    EXPECT_EQ(plain->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(plain->getColour(), Ogre::ColourValue::White);
    EXPECT_EQ(plain->getRotation(), Ogre::Radian(0));
    EXPECT_FALSE(plain->hasOwnDimensions());
    EXPECT_FALSE(plain->isUseTexcoordRect());
    // One dimension alone keeps the set's default size.
    EXPECT_FALSE(set->getBillboard(1)->hasOwnDimensions());
}

TEST(BillboardSets, AttributesAndChildrenReachTheEngine)
{
    // Nearly every value here differs from the defaults checked above, so an attribute that is
    // dropped on the way to the engine shows up as a failed comparison.
    const auto loaded = LoadSceneText(NodeXml(
        "<billboardSet name='Sparks' material='Test/Red' width='3' height='4' type='orientedCommon'"
        " origin='bottomLeft' rotationType='texcoord' poolSize='30' autoExtendPool='false' cullIndividual='true'"
        " sort='true' accurateFacing='true' renderQueue='overlay' renderingDistance='90' id='sparks-id'>"
        "<commonDirection x='0' y='0' z='1'/><commonUpVector x='1' y='0' z='0'/>"
        "<billboard width='2' height='6' rotation='0.5'><position x='1' y='2' z='3'/>"
        "<colourDiffuse r='0' g='1' b='0'/><texCoordRectangle left='0' top='0' right='0.5' bottom='0.25'/></billboard>"
        "<customParameters><customParameter id='3' x='1' y='2' z='3' w='4'/></customParameters>"
        "<userData>spark data</userData></billboardSet>"));
    Ogre::BillboardSet* set = loaded.sceneManager->getBillboardSet("Sparks");
    EXPECT_EQ(set->getMaterialName(), "Test/Red");
    // 3 x 4 is the size for billboards without one of their own. The single billboard brings 2 x
    // 6, which is checked separately below and must not leak into the set.
    EXPECT_FLOAT_EQ(set->getDefaultWidth(), 3);
    EXPECT_FLOAT_EQ(set->getDefaultHeight(), 4);
    EXPECT_EQ(set->getBillboardType(), Ogre::BBT_ORIENTED_COMMON);
    EXPECT_EQ(set->getBillboardOrigin(), Ogre::BBO_BOTTOM_LEFT);
    EXPECT_EQ(set->getBillboardRotationType(), Ogre::BBR_TEXCOORD);
    EXPECT_EQ(set->getPoolSize(), 30u);
    EXPECT_FALSE(set->getAutoextend());
    EXPECT_TRUE(set->getCullIndividually());
    EXPECT_TRUE(set->getSortingEnabled());
    EXPECT_TRUE(set->getUseAccurateFacing());
    EXPECT_EQ(set->getRenderQueueGroup(), Ogre::RENDER_QUEUE_OVERLAY);
    EXPECT_FLOAT_EQ(set->getRenderingDistance(), 90);
    EXPECT_EQ(set->getCommonDirection(), Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(set->getCommonUpVector(), Ogre::Vector3::UNIT_X);
    // The engine throws when asked for a custom parameter that was not set, so its presence is
    // asserted first. The id attribute is the index, and x, y, z and w fill the vector in that
    // order.
    ASSERT_TRUE(set->hasCustomParameter(3));
    EXPECT_EQ(set->getCustomParameter(3), Ogre::Vector4(1, 2, 3, 4));

    const Ogre::Billboard* billboard = set->getBillboard(0);
    EXPECT_EQ(billboard->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(billboard->getColour(), Ogre::ColourValue::Green);
    EXPECT_FLOAT_EQ(billboard->getRotation().valueRadians(), 0.5f);
    // Here both width and height are given, which is what it takes for a billboard to get its own
    // size; with the width alone it would stay at the set's default.
    ASSERT_TRUE(billboard->hasOwnDimensions());
    EXPECT_FLOAT_EQ(billboard->getOwnWidth(), 2);
    EXPECT_FLOAT_EQ(billboard->getOwnHeight(), 6);
    ASSERT_TRUE(billboard->isUseTexcoordRect());
    // The rectangle's order is left, top, right, bottom, so this is the left half and the top
    // quarter of the texture.
    EXPECT_EQ(billboard->getTexcoordRect(), Ogre::FloatRect(0, 0, 0.5f, 0.25f));

    // The id and user data are not stored in the engine's object; the scene keeps them and finds
    // them by the object's pointer.
    const Tarn::Types::ObjectExtraData* extraData = loaded.scene->GetObjectExtraData(set);
    ASSERT_NE(extraData, nullptr);
    EXPECT_EQ(extraData->id, "sparks-id");
    EXPECT_EQ(extraData->userData, "spark data");
}

TEST(BillboardSets, RotationChildWinsOverTheAttribute)
{
    // The first billboard has both forms, 0.5 as an attribute and 1.25 as a child, and ends at
    // 1.25. The second has only a child, written as an angle about x. A billboard holds a single
    // angle, so 0.75 arrives without its axis.
    const auto loaded = LoadSceneText(NodeXml("<billboardSet name='Turned'>"
                                              "<billboard rotation='0.5'><rotation axisX='0' axisY='0' axisZ='1'"
                                              " angle='1.25'/></billboard>"
                                              "<billboard><rotation angleX='0.75'/></billboard></billboardSet>"));
    const Ogre::BillboardSet* set = loaded.sceneManager->getBillboardSet("Turned");
    EXPECT_NEAR(set->getBillboard(0)->getRotation().valueRadians(), 1.25f, 1e-5f);
    EXPECT_NEAR(set->getBillboard(1)->getRotation().valueRadians(), 0.75f, 1e-5f);
}

TEST(BillboardSets, AZeroSizedTexCoordRectangleKeepsTheEngineCoordinates)
{
    // Left and right are both 0.5, so the rectangle has no width although it is 1 high. One empty
    // side is enough for it to be ignored, and the billboard keeps the coordinates the engine
    // gives it.
    const auto loaded = LoadSceneText(NodeXml("<billboardSet name='Flat'><billboard>"
                                              "<texCoordRectangle left='0.5' top='0' right='0.5' bottom='1'/>"
                                              "</billboard></billboardSet>"));
    EXPECT_FALSE(loaded.sceneManager->getBillboardSet("Flat")->getBillboard(0)->isUseTexcoordRect());
}

TEST(BillboardSets, BadWordsAreRefusedBeforeTheSetIsMade)
{
    // One bad attribute and the message it must lead to. Each case spoils a single attribute, so
    // the message shows which check refused it.
    struct Case
    {
        const char* attribute;
        const char* message;
    };
    const Case cases[] = {
        {"type='sideways'", "Invalid billboard type specified: sideways"},
        {"origin='middle'", "Invalid billboard origin specified: middle"},
        {"rotationType='spin'", "Invalid billboard rotation type specified: spin"},
        {"renderQueue='nowhere'", "Invalid render queue specified: nowhere"},
    };
    for (const Case& c : cases)
    {
        // Every case loads a set called Bad, so each needs its own scene and manager; otherwise a
        // set left by one case would disturb the checks of the next.
        TarnScene scene;
        Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
        try
        {
            TarnTest::LoadSceneTextInto(scene, sceneManager,
                                        NodeXml(std::string("<billboardSet name='Bad' ") + c.attribute + "/>"));
            // ADD_FAILURE records the failure and lets the loop go on, whereas FAIL would leave
            // the test and skip the remaining cases.
            ADD_FAILURE() << c.attribute;
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_NE(e.getDescription().find(c.message), std::string::npos) << e.getDescription();
        }
        // The set must be missing from the engine and from the scene's list of objects: all words
        // are checked before anything is created.
        EXPECT_FALSE(sceneManager->hasBillboardSet("Bad")) << c.attribute;
        EXPECT_EQ(scene.GetLoadedObjects().count("Bad"), 0u);
    }
}

TEST(BillboardSets, AFullPoolThatMayNotGrowIsAnError)
{
    // The engine never shrinks a pool, so a set that may not grow holds its 20 first billboards.
    std::string billboards;
    // 21 is one more than the 20 the pool holds. The poolSize of 1 does not lower that limit, so
    // 20 billboards fit and the last one is the error.
    for (int i = 0; i < 21; ++i)
        billboards += "<billboard/>";
    try
    {
        LoadSceneText(NodeXml("<billboardSet name='Small' poolSize='1' autoExtendPool='false'>" + billboards +
                              "</billboardSet>"));
        FAIL() << "the load should fail";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        // The set's name is part of the message, so a failing scene file with many sets can be
        // traced to the right one.
        EXPECT_NE(e.getDescription().find("Billboard pool is full and may not grow: Small"), std::string::npos);
    }
}

// --- Planes ---------------------------------------------------------------------------------

TEST(Planes, MeshEntityAndMovablePlane)
{
    ObjectRecorder recorder;
    const auto loaded = LoadSceneText(
        NodeXml("<plane name='Floor' width='20' height='8' xSegments='2' ySegments='3' material='Test/Blue'"
                " castShadows='false' renderQueue='main+2' renderingDistance='300' id='floor-id'"
                " receiveShadows='false'><normal x='0' y='1' z='0'/><upVector x='0' y='0' z='-1'/>"
                "<userDataReference id='floorRef'/></plane>"),
        0, &recorder);
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    // The order matters: a callback can change the parameters only because PlaneLoading comes
    // before the mesh and entity exist.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"PlaneLoading Floor", "PlaneCreated Floor"}));

    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("Floor", TarnTest::TEST_GROUP);
    ASSERT_TRUE(mesh);
    // The engine pads mesh bounds a little.
    EXPECT_NEAR(mesh->getBounds().getSize().x, 20, 0.5f);
    // The normal points along y and the up vector along -z, so the width of 20 runs along x and
    // the height of 8 along z.
    EXPECT_NEAR(mesh->getBounds().getSize().z, 8, 0.2f);
    // (2 + 1) x (3 + 1) vertices.
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 12u);

    ASSERT_TRUE(sceneManager->hasEntity("Floor"));
    Ogre::Entity* entity = sceneManager->getEntity("Floor");
    Ogre::SceneNode* holder = sceneManager->getSceneNode("Holder");
    EXPECT_EQ(entity->getMesh(), mesh);
    EXPECT_EQ(entity->getParentSceneNode(), holder);
    EXPECT_EQ(entity->getSubEntity(0)->getMaterialName(), "Test/Blue");
    EXPECT_FALSE(entity->getCastShadows());
    // The queue is written as a named group plus an offset: 'main+2' lies two places after the
    // main group.
    EXPECT_EQ(entity->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN + 2);
    EXPECT_FLOAT_EQ(entity->getRenderingDistance(), 300);
    EXPECT_EQ(loaded.scene->GetLoadedObjects().at("Floor"), entity);
    const Tarn::Types::ObjectExtraData* extraData = loaded.scene->GetObjectExtraData(entity);
    ASSERT_NE(extraData, nullptr);
    EXPECT_EQ(extraData->id, "floor-id");
    EXPECT_EQ(extraData->userDataReference, "floorRef");
    EXPECT_FALSE(extraData->receiveShadows);

    // The scene finds the movable plane by the name of the plane object, while the engine object
    // itself is called "Floor_movable", which keeps it apart from the entity "Floor".
    Ogre::MovablePlane* movable = loaded.scene->GetMovablePlane("Floor");
    ASSERT_NE(movable, nullptr);
    EXPECT_EQ(movable->getName(), "Floor_movable");
    // Hanging on the same node as the entity, the movable plane follows it when the node moves.
    EXPECT_EQ(movable->getParentSceneNode(), holder);
    EXPECT_EQ(movable->normal, Ogre::Vector3::UNIT_Y);
    // The movable plane is reachable through GetMovablePlane only; the list of loaded objects
    // holds the entity alone.
    EXPECT_EQ(loaded.scene->GetLoadedObjects().count("Floor_movable"), 0u);
    EXPECT_EQ(recorder.createdPlane.normal, Ogre::Vector3::UNIT_Y);
    RemoveMesh("Floor");
}

TEST(Planes, AttributeDefaults)
{
    const auto loaded = LoadSceneText(NodeXml("<plane name='Plain'><normal x='0' y='0' z='1'/>"
                                              "<upVector x='0' y='1' z='0'/></plane>"));
    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("Plain", TarnTest::TEST_GROUP);
    ASSERT_TRUE(mesh);
    // One segment each way, one texture coordinate set, a 10 x 10 plane through the origin.
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 4u);
    // The three elements are position, normal and the one set of texture coordinates; a second set
    // would make it four.
    EXPECT_EQ(mesh->sharedVertexData->vertexDeclaration->findElementsBySource(0).size(), 3u);
    // The normal is along z and the up vector along y here, so the plane spans x and y.
    EXPECT_NEAR(mesh->getBounds().getSize().x, 10, 0.25f);
    EXPECT_NEAR(mesh->getBounds().getSize().y, 10, 0.25f);
    const Ogre::Entity* entity = loaded.sceneManager->getEntity("Plain");
    EXPECT_TRUE(entity->getCastShadows());
    EXPECT_EQ(entity->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
    // The extra data exists although the plane has no id and no user data, because receiveShadows
    // is kept there for each plane.
    EXPECT_TRUE(loaded.scene->GetObjectExtraData(entity)->receiveShadows);
    RemoveMesh("Plain");
}

TEST(Planes, MovablePlaneIsTheSurfaceOfTheMesh)
{
    const auto loaded = LoadSceneText(
        NodeXml("<plane name='Raised' distance='2'><normal x='0' y='1' z='0'/></plane>"));
    // The distance counts along the normal, so the surface is y = 2. The point (3, 2, -1) lies on
    // it and has distance 0, whatever its x and z; (0, 5, 0) lies 3 above it, on the side the
    // normal points to.
    const Ogre::MovablePlane* movable = loaded.scene->GetMovablePlane("Raised");
    ASSERT_NE(movable, nullptr);
    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("Raised", TarnTest::TEST_GROUP);
    // The mesh lies at height 2, and so does the plane a reflection would use.
    EXPECT_FLOAT_EQ(mesh->getBounds().getCenter().y, 2);
    EXPECT_FLOAT_EQ(movable->getDistance(Ogre::Vector3(3, 2, -1)), 0);
    EXPECT_EQ(movable->getSide(Ogre::Vector3(0, 5, 0)), Ogre::Plane::POSITIVE_SIDE);
    RemoveMesh("Raised");
}

TEST(Planes, ASecondPlaneOfTheSameMovableNameGetsNoMovablePlane)
{
    // A reflection that names no plane object leaves a free plane of that name behind ...
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // The render texture names the object Twin, and no such plane exists yet, so a plane is made
    // from renderPlane, with its normal along x.
    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        SceneXml("<renderTextures><renderTexture name='TwinReflection' width='16' height='16' camera='TwinCam'"
                 " renderObjectName='Twin'><renderPlane x='1' y='0' z='0' d='0'/></renderTexture></renderTextures>"
                 "<camera name='TwinCam'/>"));
    Ogre::MovablePlane* first = scene.GetMovablePlane("Twin");
    ASSERT_NE(first, nullptr);
    // ... so a plane object of that name, loaded later into the same scene, gets none of its own.
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                NodeXml("<plane name='Twin'><normal x='0' y='1' z='0'/></plane>"));
    // The same object with its old normal: the second load neither replaces the plane nor turns it
    // to its own y normal.
    EXPECT_EQ(scene.GetMovablePlane("Twin"), first);
    EXPECT_EQ(first->normal, Ogre::Vector3::UNIT_X);
    Ogre::SceneNode* holder = sceneManager->getSceneNode("Holder");
    EXPECT_EQ(sceneManager->getEntity("Twin")->getParentSceneNode(), holder);
    // Only the entity hangs on the node. With a movable plane of its own it would be two objects.
    EXPECT_EQ(holder->numAttachedObjects(), 1u);
    // The plane made for the reflection belongs to no node, and loading the plane object does not
    // attach it to one.
    EXPECT_EQ(first->getParentSceneNode(), nullptr);
    RemoveMesh("Twin");
}

TEST(Planes, MovablePlaneCanBeSwitchedOff)
{
    const auto loaded =
        LoadSceneText(NodeXml("<plane name='Bare' movablePlane='false'><normal x='0' y='1' z='0'/></plane>"));
    // Asking for a movable plane that was not made gives null rather than an exception, and the
    // node carries the entity alone.
    EXPECT_EQ(loaded.scene->GetMovablePlane("Bare"), nullptr);
    EXPECT_EQ(loaded.sceneManager->getSceneNode("Holder")->numAttachedObjects(), 1u);
    RemoveMesh("Bare");
}

TEST(Planes, APlaneWithoutANormalIsRefused)
{
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    try
    {
        TarnTest::LoadSceneTextInto(scene, sceneManager, NodeXml("<plane name='Flat'/>"));
        FAIL() << "the load should fail";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_NE(e.getDescription().find("Plane without a normal: Flat"), std::string::npos) << e.getDescription();
        // The source names the loader's own function, so the refusal comes from its check and not
        // from the engine failing on a plane without a direction.
        EXPECT_EQ(e.getSource(), "TarnScene::LoadPlane");
    }
    // Mesh, entity and movable plane are made one after the other, so all three are checked: the
    // refusal has to come before the first of them.
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("Flat", TarnTest::TEST_GROUP));
    EXPECT_FALSE(sceneManager->hasEntity("Flat"));
    EXPECT_EQ(scene.GetMovablePlane("Flat"), nullptr);
}

TEST(Planes, SegmentCountsBelowOneAreRefused)
{
    // Zero and a negative number are both tried, one on each axis, so both attributes and both
    // kinds of bad count are covered.
    for (const char* segments : {"xSegments='0'", "ySegments='-2'"})
    {
        TarnScene scene;
        Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
        // The normal has to be given here, because a plane without one is refused with the same
        // exception type and the test would pass for the wrong reason.
        EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, sceneManager,
                                                 NodeXml(std::string("<plane name='Unlaid' ") + segments +
                                                         "><normal y='1'/></plane>")),
                     Ogre::InvalidParametersException)
            << segments;
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("Unlaid", TarnTest::TEST_GROUP));
    }
}

TEST(Planes, AMeshNameInUseIsRefused)
{
    // Takes the name before the load, in the group the tests load into. No entity of that name
    // exists, so the clash can only be over the mesh.
    Ogre::MeshManager::getSingleton().createManual("TakenPlane", TarnTest::TEST_GROUP);
    try
    {
        LoadSceneText(NodeXml("<plane name='TakenPlane'><normal y='1'/></plane>"));
        FAIL() << "the load should fail";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_NE(e.getDescription().find("Mesh with the name TakenPlane already exists."), std::string::npos);
    }
    // Removes the mesh made by hand above; the refused plane added none of its own.
    RemoveMesh("TakenPlane");
}

TEST(Planes, TheCallbackMaySupplyTheNormal)
{
    // The element has no normal at all, which is refused in the test without a callback. Here
    // PlaneLoading supplies one in time, so the check for a missing normal has to run after that
    // call.
    ObjectRecorder recorder;
    recorder.normalFromCallback = true;
    const auto loaded = LoadSceneText(NodeXml("<plane name='Given'/>"), 0, &recorder);
    EXPECT_TRUE(loaded.sceneManager->hasEntity("Given"));
    // The normal set by the callback reaches the finished plane, not just the check.
    EXPECT_EQ(loaded.scene->GetMovablePlane("Given")->normal, Ogre::Vector3::UNIT_Y);
    RemoveMesh("Given");
}

TEST(Planes, DuplicateNameIsRefusedBeforeAnythingIsMade)
{
    // The two planes sit on different nodes, so a plane's name has to be unique in the whole scene
    // and not just within its node.
    EXPECT_THROW(LoadSceneText(SceneXml("<nodes><node name='A'><plane name='Same'><normal y='1'/></plane></node>"
                                        "<node name='B'><plane name='Same'><normal y='1'/></plane></node></nodes>")),
                 Ogre::ItemIdentityException);
    RemoveMesh("Same");
}

} // namespace
