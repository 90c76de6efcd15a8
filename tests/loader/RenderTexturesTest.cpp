// Render textures through real loads, and one driven update of their targets.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreMovablePlane.h>
#include <OgreRenderTexture.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

namespace {

using Tarn::TarnScene;
using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

// Whatever is passed as rest lands after the closing renderTextures tag. Tests put cameras and
// nodes there, so a texture names objects that the file defines only later, and the loader must
// still find them.
std::string RenderTexturesXml(const std::string& textures, const std::string& rest = "")
{
    return SceneXml("<renderTextures>" + textures + "</renderTextures>" + rest);
}

/// Entities on nodes of their own, named like their nodes with "Node" added.
std::string EntityNodes(std::initializer_list<const char*> names)
{
    std::string nodes = "<nodes>";
    for (const char* name : names)
        nodes += std::string("<node name='") + name + "Node'><entity name='" + name + "' meshFile='" +
                 TarnTest::CUBE_MESH + "'/></node>";
    return nodes + "</nodes>";
}

// Returns the target of mip level 0. A 2D texture has just face 0; a cubic one has faces 0 to 5,
// each with its own target. The texture's buffer owns the target, so the pointer is good only
// while the texture exists.
Ogre::RenderTarget* FaceTarget(const Tarn::TarnRenderTextureInfo& info, size_t face = 0)
{
    return info.texture->getBuffer(face, 0)->getRenderTarget();
}

// Writes each callback as its name plus the texture's name into one list, so a test can compare
// the order across callbacks and textures with a single check.
class RenderTextureRecorder : public Tarn::TarnSceneLoadCallback
{
public:
    void RenderTextureLoading(TarnScene*, Tarn::TarnRenderTextureInfo& info) override
    {
        calls.push_back("RenderTextureLoading " + info.name);
    }
    Ogre::Camera* RenderTextureCameraNeeded(TarnScene*, Tarn::TarnRenderTextureInfo& info) override
    {
        calls.push_back("RenderTextureCameraNeeded " + info.name);
        // Null unless a test sets it, which tells the loader that no camera is on offer.
        return camera;
    }
    void RenderTextureCreated(TarnScene*, Tarn::TarnRenderTextureInfo& info) override
    {
        calls.push_back("RenderTextureCreated " + info.name);
    }

    // Borrowed: the scene manager that created the camera keeps ownership, so it must outlive the
    // load.
    Ogre::Camera* camera = nullptr;
    std::vector<std::string> calls;
};

/// Looks at the scene while a target is being updated, after the scene prepared it.
class UpdateObserver : public Ogre::RenderTargetListener
{
public:
    // The objects are held as plain pointers and must outlive the updates observed. An empty list
    // is fine when a test only needs to drive an update.
    explicit UpdateObserver(std::initializer_list<Ogre::MovableObject*> objects_) : objects(objects_) {}

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent&) override
    {
        // Counted so that a test can tell a real observation from a listener that was not called,
        // which would leave the other members at their defaults.
        ++updates;
        // Results of an earlier update are dropped, so index i always belongs to objects[i] in the
        // latest update.
        visibleDuringUpdate.clear();
        for (const Ogre::MovableObject* object : objects)
            visibleDuringUpdate.push_back(object->isVisible());
        // Has to be read here, since the scheme is expected to be back to its former value once
        // the update is over.
        schemeDuringUpdate = Ogre::MaterialManager::getSingleton().getActiveScheme();
    }

    std::vector<Ogre::MovableObject*> objects;
    std::vector<bool> visibleDuringUpdate;
    Ogre::String schemeDuringUpdate;
    int updates = 0;
};

/// Runs one update of the target with the observer listening after the scene.
void UpdateWhileObserving(Ogre::RenderTarget* target, UpdateObserver& observer)
{
    // Ogre calls listeners in the order they were added. The scene added its own during the load,
    // so by the time this one runs the scene has already switched visibility and scheme.
    target->addListener(&observer);
    // Draws at once, without a render loop; false leaves out the buffer swap.
    target->update(false);
    // The observer usually lives on the test's stack. Left registered, it would be called through
    // a dangling pointer at a later update of the target.
    target->removeListener(&observer);
}

// Effects are stored in a multimap keyed by type, so counting the key answers whether at least one
// projective effect is set.
bool HasProjectiveEffect(const Ogre::TextureUnitState* textureUnit)
{
    return textureUnit->getEffects().count(Ogre::TextureUnitState::ET_PROJECTIVE_TEXTURE) > 0;
}

// --- Loading --------------------------------------------------------------------------------

TEST(RenderTextures, RecordFromTheFileAndTheTextureItNames)
{
    RenderTextureRecorder recorder;
    // The first texture sets nearly everything and the second almost nothing, so one load covers
    // both reading and defaults. The element names anyName and second show that children of
    // renderTextures are accepted whatever they are called.
    const auto loaded = LoadSceneText(
        SceneXml("<environment><colourBackground r='0.5' g='0' b='0'/></environment>"
                 "<renderTextures><anyName name='RecordTexture' width='64' height='32' pixelFormat='R8G8B8'"
                 " clearEveryFrame='false' autoUpdate='false' hideRenderObject='false' scheme='Mirror'>"
                 "<materials><material name='Test/Textured' technique='0' pass='1' textureUnit='2'/>"
                 "<material name='Test/Red'/></materials>"
                 "<hiddenObjects><hiddenObject name='A'/><hiddenObject name='B'/></hiddenObjects>"
                 "<exclusiveObjects><exclusiveObject name='C'/></exclusiveObjects>"
                 "<renderPlane x='0' y='1' z='0' d='3'/></anyName>"
                 "<second name='DefaultTexture'><backgroundColor r='0' g='0' b='1'/></second></renderTextures>"),
        0, &recorder);
    const auto& textures = loaded.scene->GetRenderTextures();
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(textures.size(), 2u);
    const Tarn::TarnRenderTextureInfo& info = *textures[0];
    EXPECT_EQ(info.name, "RecordTexture");
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 32);
    EXPECT_EQ(info.pixelFormat, Ogre::PF_R8G8B8);
    EXPECT_EQ(info.textureType, Ogre::TEX_TYPE_2D);
    EXPECT_FALSE(info.clearEveryFrame);
    EXPECT_FALSE(info.autoUpdate);
    EXPECT_FALSE(info.hideRenderObject);
    EXPECT_EQ(info.scheme, "Mirror");
    // This texture has no backgroundColor element, so it takes the environment's 0.5 red; alpha
    // becomes 1 although the XML gives none.
    EXPECT_EQ(info.backgroundColour, Ogre::ColourValue(0.5f, 0, 0, 1));
    EXPECT_EQ(info.resourceGroupName, TarnTest::TEST_GROUP);
    ASSERT_EQ(info.materials.size(), 2u);
    EXPECT_EQ(info.materials[0].name, "Test/Textured");
    EXPECT_EQ(info.materials[0].pass, 1);
    EXPECT_EQ(info.materials[0].textureUnit, 2);
    EXPECT_EQ(info.materials[1].name, "Test/Red");
    // An omitted technique reads as index 0.
    EXPECT_EQ(info.materials[1].technique, 0);
    // No entities called A, B or C exist in this scene. The record keeps the names as written, and
    // the load does not fail over them.
    EXPECT_EQ(info.hiddenObjects, (std::vector<Ogre::String>{"A", "B"}));
    EXPECT_EQ(info.exclusiveObjects, std::vector<Ogre::String>{"C"});
    EXPECT_EQ(info.renderPlane.normal, Ogre::Vector3::UNIT_Y);
    EXPECT_FLOAT_EQ(info.renderPlane.d, 3);

    ASSERT_TRUE(info.texture);
    EXPECT_EQ(info.texture->getName(), "RecordTexture");
    EXPECT_EQ(info.texture->getWidth(), 64u);
    // The flag has to reach the engine's target as well as the record, or the engine would go on
    // drawing the texture every frame.
    EXPECT_FALSE(FaceTarget(info)->isAutoUpdated());

    // Defaults: the scene's background colour unless the texture has its own; 32-bit format.
    const Tarn::TarnRenderTextureInfo& plain = *textures[1];
    // The second texture gives no width, so 512 is the default.
    EXPECT_EQ(plain.width, 512);
    EXPECT_EQ(plain.pixelFormat, Ogre::PF_A8R8G8B8);
    EXPECT_EQ(plain.backgroundColour, Ogre::ColourValue::Blue);
    EXPECT_TRUE(FaceTarget(plain)->isAutoUpdated());
    // Both textures are read before either is created: the two Loading calls come first, then
    // CameraNeeded and Created in pairs, in file order. A callback may therefore still change a
    // record in Loading before its texture exists. The camera is asked for because neither texture
    // names one.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"RenderTextureLoading RecordTexture", "RenderTextureLoading DefaultTexture",
                                        "RenderTextureCameraNeeded RecordTexture", "RenderTextureCreated RecordTexture",
                                        "RenderTextureCameraNeeded DefaultTexture",
                                        "RenderTextureCreated DefaultTexture"}));
}

TEST(RenderTextures, WithoutEnvironmentTheBackgroundIsBlack)
{
    // With no environment element there is no scene colour to inherit, so the fallback is the
    // engine's opaque black.
    const auto loaded = LoadSceneText(RenderTexturesXml("<renderTexture name='BlackTexture' width='8' height='8'/>"));
    EXPECT_EQ(loaded.scene->GetRenderTextures().at(0)->backgroundColour, Ogre::ColourValue::Black);
}

TEST(RenderTextures, A2DTextureWithoutCameraHasNoViewportButIsCreated)
{
    RenderTextureRecorder recorder;
    // Both sources of a camera fail here: no camera is called Nobody, and the recorder's camera is
    // null.
    const auto loaded = LoadSceneText(
        RenderTexturesXml("<renderTexture name='NoCameraTexture' width='16' height='16' camera='Nobody'/>"), 0,
        &recorder);
    const Tarn::TarnRenderTextureInfo& info = *loaded.scene->GetRenderTextures().at(0);
    ASSERT_TRUE(info.texture);
    EXPECT_EQ(info.renderCamera, nullptr);
    // Code that walks the viewports must expect null entries, as a texture can be complete without
    // having one.
    EXPECT_EQ(info.viewports[0], nullptr);
    EXPECT_EQ(FaceTarget(info)->getNumViewports(), 0);
    // Created is still reported last, so a listener gets the texture even when nothing will be
    // drawn into it.
    EXPECT_EQ(recorder.calls.back(), "RenderTextureCreated NoCameraTexture");
}

TEST(RenderTextures, ACameraFromTheCallbackIsUsed)
{
    RenderTextureRecorder recorder;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // The camera has to exist before the load starts, because the callback hands it over in the
    // middle of it. That is why this test prepares its own scene manager instead of using
    // LoadSceneText.
    recorder.camera = sceneManager->createCamera("CallbackCamera");
    TarnScene scene;
    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        RenderTexturesXml("<renderTexture name='CallbackCameraTexture' width='16' height='16' scheme='Extra'/>"), 0,
        &recorder);
    const Tarn::TarnRenderTextureInfo& info = *scene.GetRenderTextures().at(0);
    EXPECT_EQ(info.renderCamera, recorder.camera);
    ASSERT_NE(info.viewports[0], nullptr);
    EXPECT_EQ(info.viewports[0]->getCamera(), recorder.camera);
    // The scheme attribute ends up on the viewport, from where Ogre applies it while drawing.
    EXPECT_EQ(info.viewports[0]->getMaterialScheme(), "Extra");
    // Overlays (the viewer's menu) drawn into the texture would cover what the camera sees.
    EXPECT_FALSE(info.viewports[0]->getOverlaysEnabled());
    // The texture does not set clearEveryFrame, so this is the default: colour and depth are
    // cleared, stencil is not.
    EXPECT_EQ(info.viewports[0]->getClearBuffers(), static_cast<unsigned int>(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH));
}

TEST(RenderTextures, NegativeSizesAreRefused)
{
    // Only the width is negative, so one bad dimension is enough. Ogre takes sizes as unsigned
    // numbers, in which -4 would turn into 4294967292.
    EXPECT_THROW(LoadSceneText(RenderTexturesXml("<renderTexture name='NegativeTexture' width='-4'/>")),
                 Ogre::InvalidParametersException);
}

TEST(RenderTextures, ADuplicateTextureNameIsTheEnginesError)
{
    // Takes the name in the same group with a texture that has a size and format, unlike the bare
    // resource in the next test, which may be replaced.
    Ogre::TextureManager::getSingleton().createManual("TakenTexture", TarnTest::TEST_GROUP, Ogre::TEX_TYPE_2D, 4, 4,
                                                      0, Ogre::PF_A8R8G8B8);
    // Declared outside the throwing expression so that its state can be looked at after the failed
    // load.
    TarnScene scene;
    EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(),
                                             RenderTexturesXml("<renderTexture name='TakenTexture'/>")),
                 Ogre::Exception);
    // The record is added before the engine is asked for the texture, and it stays after the
    // failure with a null texture. Whoever walks the list after a failed load must check for that.
    ASSERT_EQ(scene.GetRenderTextures().size(), 1u);
    EXPECT_FALSE(scene.GetRenderTextures()[0]->texture);
}

TEST(RenderTextures, AnEmptyTextureAMaterialNamedMakesWay)
{
    // What a material script leaves behind when it names the render texture.
    const Ogre::TexturePtr placeholder =
        Ogre::TextureManager::getSingleton().create("NamedByMaterialTexture", TarnTest::TEST_GROUP);
    const auto loaded = LoadSceneText(RenderTexturesXml("<renderTexture name='NamedByMaterialTexture' width='8'"
                                                        " height='8'/>"));
    const Ogre::TexturePtr& texture = loaded.scene->GetRenderTextures().at(0)->texture;
    ASSERT_TRUE(texture);
    // The test still holds the placeholder, so its address cannot be reused, and unequal pointers
    // really mean a new texture.
    EXPECT_NE(texture, placeholder);
    // A lookup by name and group must now reach the render texture, otherwise materials would go
    // on finding the empty one.
    EXPECT_EQ(Ogre::TextureManager::getSingleton().getByName("NamedByMaterialTexture", TarnTest::TEST_GROUP), texture);
    EXPECT_EQ(texture->getUsage() & Ogre::TU_RENDERTARGET, Ogre::TU_RENDERTARGET);
}

// --- Cube maps ------------------------------------------------------------------------------

TEST(RenderTextures, CubeFaceCamerasWithoutCameraCountOnAcrossCubeMaps)
{
    // No camera is named and no callback is passed, so the loader has to make six cameras for each
    // cube map by itself.
    const auto loaded = LoadSceneText(
        RenderTexturesXml("<renderTexture name='CubeA' width='8' height='8' textureType='cubic'/>"
                          "<renderTexture name='CubeB' width='8' height='8' textureType='cubic'/>"));
    const auto& textures = loaded.scene->GetRenderTextures();
    ASSERT_EQ(textures.size(), 2u);
    // The counter belongs to the process: read where it stood from the first face's name.
    const Ogre::String firstName = textures[0]->cubeFaceCameras[0]->getName();
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    ASSERT_EQ(firstName.rfind("CubeFaceCamera", 0), 0u);
    // What remains looks like "12_0"; parsing takes the leading digits and stops at the
    // underscore, giving 12.
    const int start = Ogre::StringConverter::parseInt(firstName.substr(std::strlen("CubeFaceCamera")));
    for (size_t map = 0; map < 2; ++map)
        for (int face = 0; face < 6; ++face)
        {
            const Ogre::Camera* camera = textures[map]->cubeFaceCameras[face];
            ASSERT_NE(camera, nullptr);
            // The number runs on across maps while the suffix is the face. With a start of 12, the
            // first map has 12_0 to 17_5 and the second 18_0 to 23_5, so no two cameras in the
            // scene manager share a name.
            EXPECT_EQ(camera->getName(), "CubeFaceCamera" + std::to_string(start + 6 * map + face) + "_" +
                                             std::to_string(face));
            EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.1f);
            EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 10000);
            // Without a render object there is nothing to centre the cube on, so the cameras stay
            // at the origin.
            EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetCameraPosition(camera), Ogre::Vector3::ZERO);
            EXPECT_FALSE(textures[map]->viewports[face]->getOverlaysEnabled());
            EXPECT_EQ(textures[map]->viewports[face]->getCamera(), camera);
        }
}

TEST(RenderTextures, CubeMapOfACameraAtItsRenderObject)
{
    // Camera and render object stand at different places on purpose: the face cameras must copy
    // the clipping distances from Cam but take their position from BallNode.
    const auto loaded = LoadSceneText(RenderTexturesXml(
        "<renderTexture name='CameraCube' width='8' height='8' textureType='cubic' camera='Cam'"
        " renderObjectName='Ball'><materials><material name='RenderTextureTest/Cube'/>"
        "<material name='RenderTextureTest/Cube' pass='5'/></materials></renderTexture>",
        "<nodes><node name='CamNode'><position x='1' y='2' z='3'/><camera name='Cam'><clipping near='0.5' far='80'/>"
        "</camera></node><node name='BallNode'><position x='-4' y='0' z='0'/><entity name='Ball' meshFile='" +
            std::string(TarnTest::CUBE_MESH) + "'/></node></nodes>"));
    const Tarn::TarnRenderTextureInfo& info = *loaded.scene->GetRenderTextures().at(0);
    EXPECT_EQ(info.renderObjectNode, loaded.sceneManager->getSceneNode("BallNode"));
    // Cosine and sine of 45 degrees, the parts of a quaternion for a quarter turn. Components run
    // w, x, y, z and an Ogre camera looks along -Z, so the first entry, -90 degrees about Y, faces
    // +X. The rest face -X, +Y, -Y, -Z and +Z.
    const Ogre::Real h = 0.707107f;
    const Ogre::Quaternion orientations[6] = {{h, 0, -h, 0}, {-h, 0, -h, 0}, {h, h, 0, 0},
                                              {h, -h, 0, 0}, {1, 0, 0, 0},   {0, 0, -1, 0}};
    for (int face = 0; face < 6; ++face)
    {
        const Ogre::Camera* camera = info.cubeFaceCameras[face];
        ASSERT_NE(camera, nullptr);
        // With a source camera the names derive from it and the face, and the process-wide counter
        // plays no part.
        EXPECT_EQ(camera->getName(), "Cam_CubeFaceCamera" + std::to_string(face));
        EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.5f);
        EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 80);
        // A square view of 90 degrees for each face lets the six images meet at the cube's edges
        // without gaps or overlap.
        EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1);
        EXPECT_FLOAT_EQ(camera->getFOVy().valueDegrees(), 90);
        EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetCameraPosition(camera), Ogre::Vector3(-4, 0, 0));
        // The tolerance absorbs the six-digit rounding of h. The comparison is by rotation angle,
        // so a quaternion and its negative count as equal.
        EXPECT_TRUE(Tarn::DeprecatedEngineCalls::GetCameraOrientation(camera).equals(orientations[face],
                                                                                     Ogre::Radian(1e-3f)));
        // The face cameras hang on no node, so moving the render object does not carry them along;
        // the scene has to move them itself.
        EXPECT_EQ(camera->getParentSceneNode(), nullptr);
    }
    // The entry with a pass that does not exist is skipped; the first one gets the cube map.
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("RenderTextureTest/Cube");
    const Ogre::TextureUnitState* textureUnit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    // A cube map is looked up by reflection direction, so the unit gets an environment map effect,
    // where a flat mirror gets a projective one.
    EXPECT_TRUE(textureUnit->getEffects().count(Ogre::TextureUnitState::ET_ENVIRONMENT_MAP));
    EXPECT_EQ(textureUnit->_getTexturePtr(), info.texture);

    // The cube follows its render object at each update.
    loaded.sceneManager->getSceneNode("BallNode")->setPosition(7, 0, 0);
    UpdateObserver observer({});
    // Face 2 is updated, yet the check below reads the camera of face 5: an update of one face
    // moves the cameras of other faces too.
    UpdateWhileObserving(FaceTarget(info, 2), observer);
    EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetCameraPosition(info.cubeFaceCameras[5]), Ogre::Vector3(7, 0, 0));
}

// --- Reflections and visibility around updates ----------------------------------------------

TEST(RenderTextures, HiddenAndExclusiveObjectsAroundAnUpdate)
{
    // The name Missing matches no entity. It must neither stop the load nor leave a null in the
    // node list checked below.
    const auto loaded = LoadSceneText(RenderTexturesXml(
        "<renderTexture name='VisibilityTexture' width='16' height='16' camera='Eye' scheme='Inside'>"
        "<hiddenObjects><hiddenObject name='Hidden'/><hiddenObject name='Missing'/></hiddenObjects>"
        "<exclusiveObjects><exclusiveObject name='Exclusive'/></exclusiveObjects></renderTexture>",
        "<camera name='Eye'/>" + EntityNodes({"Hidden", "Exclusive", "Bystander"})));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::Entity* hidden = sceneManager->getEntity("Hidden");
    Ogre::Entity* exclusive = sceneManager->getEntity("Exclusive");
    Ogre::Entity* bystander = sceneManager->getEntity("Bystander");
    const Tarn::TarnRenderTextureInfo& info = *loaded.scene->GetRenderTextures().at(0);
    EXPECT_EQ(info.hiddenObjectNodes, std::vector<Ogre::SceneNode*>{sceneManager->getSceneNode("HiddenNode")});
    EXPECT_EQ(info.exclusiveObjectNodes, std::vector<Ogre::SceneNode*>{sceneManager->getSceneNode("ExclusiveNode")});

    // Both lists are hidden once loading ends, until the texture's first update.
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_FALSE(exclusive->isVisible());
    EXPECT_TRUE(bystander->isVisible());

    // Kept to show further down that the update puts the active scheme back.
    const Ogre::String schemeBefore = Ogre::MaterialManager::getSingleton().getActiveScheme();
    UpdateObserver observer({hidden, exclusive, bystander});
    UpdateWhileObserving(FaceTarget(info), observer);
    ASSERT_EQ(observer.updates, 1);
    // In the order given to the observer: Hidden is out of the picture, while Exclusive and
    // Bystander are in it.
    EXPECT_EQ(observer.visibleDuringUpdate, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(observer.schemeDuringUpdate, "Inside");

    // Afterwards the hidden object shows in the main view and the exclusive one does not.
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_FALSE(exclusive->isVisible());
    EXPECT_TRUE(bystander->isVisible());
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getActiveScheme(), schemeBefore);
}

TEST(RenderTextures, ObjectNamesTakeTheObjectPrefix)
{
    TarnScene scene;
    // The flag limits the prefix to object names, so the camera becomes p_Eye while node names
    // stay as written.
    scene.SetNamePrefix("p_", TarnScene::OBJECT_NAME_PREFIX);
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        RenderTexturesXml("<renderTexture name='PrefixTexture' width='16' height='16' camera='Eye'>"
                          "<hiddenObjects><hiddenObject name='Hidden'/></hiddenObjects></renderTexture>",
                          "<camera name='Eye'/>" + EntityNodes({"Hidden"})));
    const Tarn::TarnRenderTextureInfo& info = *scene.GetRenderTextures().at(0);
    // The texture still says camera='Eye', so references inside renderTextures must get the same
    // prefix as the objects they point to.
    EXPECT_EQ(info.renderCamera, sceneManager->getCamera("p_Eye"));
    // The unprefixed name in the hidden list finds its entity, and the node is still called
    // HiddenNode.
    EXPECT_EQ(info.hiddenObjectNodes, std::vector<Ogre::SceneNode*>{sceneManager->getSceneNode("HiddenNode")});
}

TEST(RenderTextures, ReflectionInAPlaneObject)
{
    // The load must get past all four material entries, including one that names no existing
    // material; the first is the one checked below.
    const auto loaded = LoadSceneText(RenderTexturesXml(
        "<renderTexture name='MirrorTexture' width='32' height='32' camera='MirrorCam' renderObjectName='Mirror'>"
        "<materials><material name='RenderTextureTest/Mirror'/><material name='No/Such/Material'/>"
        "<material name='RenderTextureTest/Mirror' technique='3'/>"
        "<material name='RenderTextureTest/Mirror' textureUnit='1'/></materials></renderTexture>",
        "<camera name='MirrorCam'/><nodes><node name='MirrorNode'><position y='-1'/>"
        "<plane name='Mirror'><normal x='0' y='1' z='0'/></plane></node></nodes>"));
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    const Tarn::TarnRenderTextureInfo& info = *loaded.scene->GetRenderTextures().at(0);
    Ogre::MovablePlane* mirror = loaded.scene->GetMovablePlane("Mirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(info.reflectionPlane, mirror);
    EXPECT_EQ(info.renderObjectNode, sceneManager->getSceneNode("MirrorNode"));
    Ogre::Camera* camera = sceneManager->getCamera("MirrorCam");
    EXPECT_TRUE(camera->isReflected());
    EXPECT_EQ(camera->getReflectionPlane().normal, Ogre::Vector3::UNIT_Y);
    // Ogre planes satisfy normal · point + d = 0. The node puts the plane at y = -1 with its
    // normal up, so -1 + d = 0 and d is 1. The camera therefore uses the plane's place in the
    // world, not its local definition.
    EXPECT_FLOAT_EQ(camera->getReflectionPlane().d, 1);
    // The reflected camera looks from behind the mirror; clipping at the plane keeps what lies on
    // the far side out of the reflection.
    EXPECT_TRUE(camera->isCustomNearClipPlaneEnabled());
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("RenderTextureTest/Mirror");
    const Ogre::TextureUnitState* textureUnit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    EXPECT_TRUE(HasProjectiveEffect(textureUnit));
    EXPECT_EQ(textureUnit->_getTexturePtr(), info.texture);

    // The plane object's node is hidden while the texture is drawn.
    Ogre::Entity* mirrorEntity = sceneManager->getEntity("Mirror");
    UpdateObserver observer({mirrorEntity});
    UpdateWhileObserving(FaceTarget(info), observer);
    EXPECT_EQ(observer.visibleDuringUpdate, std::vector<bool>{false});
    // The hiding lasts only for the texture's own update, so the mirror is there again in the main
    // view.
    EXPECT_TRUE(mirrorEntity->isVisible());
    // The plane's mesh belongs to the global mesh manager and is not tied to this test's scene.
    // Removing it frees the name for later tests.
    Ogre::MeshManager::getSingleton().remove("Mirror", TarnTest::TEST_GROUP);
}

TEST(RenderTextures, ReflectionInAFreePlane)
{
    // Nothing in the scene is called Pond, so the loader has to build a plane from the renderPlane
    // element.
    const auto loaded = LoadSceneText(RenderTexturesXml(
        "<renderTexture name='FreeMirrorTexture' width='32' height='32' camera='FreeCam' renderObjectName='Pond'>"
        "<renderPlane x='0' y='0' z='1' d='2'/></renderTexture>",
        "<camera name='FreeCam'/>"));
    const Tarn::TarnRenderTextureInfo& info = *loaded.scene->GetRenderTextures().at(0);
    Ogre::MovablePlane* plane = loaded.scene->GetMovablePlane("Pond");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(info.reflectionPlane, plane);
    // The scene finds the plane under the plain name, while the engine object carries a suffix.
    EXPECT_EQ(plane->getName(), "Pond_movable");
    EXPECT_EQ(plane->normal, Ogre::Vector3::UNIT_Z);
    // Taken from the file unchanged, as no node moves it: with the normal along Z, a d of 2 puts
    // the plane at z = -2.
    EXPECT_FLOAT_EQ(plane->d, 2);
    EXPECT_EQ(plane->getParentNode(), nullptr);
    // A free plane leaves this null, so there is no node to hide around updates, and code using it
    // must allow for that.
    EXPECT_EQ(info.renderObjectNode, nullptr);
    EXPECT_TRUE(loaded.sceneManager->getCamera("FreeCam")->isReflected());
}

// --- Loads and teardown ---------------------------------------------------------------------

TEST(RenderTextures, ASecondLoadFinishesOnlyItsOwnTextures)
{
    RenderTextureRecorder recorder;
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                RenderTexturesXml("<renderTexture name='FirstLoadTexture' width='8' height='8'/>"), 0,
                                &recorder);
    // Drops the first load's calls, so whatever is recorded from here on comes from the second
    // load.
    recorder.calls.clear();
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                RenderTexturesXml("<renderTexture name='SecondLoadTexture' width='8' height='8'/>"),
                                0, &recorder);
    // Records add up over loads into the same scene object; the second load does not replace the
    // first.
    EXPECT_EQ(scene.GetRenderTextures().size(), 2u);
    // The first texture must not be announced or created again. Its name is already taken in the
    // engine, so a second creation would fail like the duplicate name above.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"RenderTextureLoading SecondLoadTexture",
                                        "RenderTextureCameraNeeded SecondLoadTexture",
                                        "RenderTextureCreated SecondLoadTexture"}));
}

TEST(RenderTextures, TeardownUnregistersTheSceneAndDropsTheViewports)
{
    // Both pointers are declared outside the block because they are used after the loaded scene is
    // gone. The engine's managers own what they point to, not the scene object.
    Ogre::RenderTarget* target = nullptr;
    Ogre::Entity* hidden = nullptr;
    {
        const auto loaded = LoadSceneText(RenderTexturesXml(
            "<renderTexture name='TeardownTexture' width='16' height='16' camera='Eye'>"
            "<hiddenObjects><hiddenObject name='Hidden'/></hiddenObjects></renderTexture>",
            "<camera name='Eye'/>" + EntityNodes({"Hidden"})));
        target = FaceTarget(*loaded.scene->GetRenderTextures().at(0));
        hidden = loaded.sceneManager->getEntity("Hidden");
        // Shows there was a viewport to drop, so the zero after the block means something.
        EXPECT_EQ(target->getNumViewports(), 1);
    }
    // The texture stays with the engine; the scene no longer takes part in its updates.
    EXPECT_EQ(target->getNumViewports(), 0);
    // If the scene were still registered as a listener, this update would call into a destroyed
    // object.
    target->update(false);
    // The entity was hidden when loading ended, and an update in which the scene took part would
    // have shown it afterwards. Still being hidden proves that the scene stayed out of this one.
    EXPECT_FALSE(hidden->isVisible());
}

} // namespace
