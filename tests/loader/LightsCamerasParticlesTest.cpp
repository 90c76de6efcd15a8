// Lights, cameras and particle systems: defaults, what the file sets, the order of the values
// that compete, and what an invalid word leaves behind.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnScene.h"

#include <OgreParticleSystem.h>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Places lights, cameras or particle systems inside a single node, loads the text and compares the
// resulting engine objects with the expected defaults and settings. NodeXml names that node N, and
// an object without a name takes the name of its node, which is why many tests look up N. Tests of
// rejected input that inspect the outcome create the scene manager themselves, so that it can
// still be examined after the load has thrown. Positions and directions of lights and cameras are
// read through DeprecatedEngineCalls.
std::string NodeXml(const std::string& objects)
{
    return SceneXml("<nodes><node name=\"N\">" + objects + "</node></nodes>");
}

// Directions are computed from rotations and carry rounding errors, so they are compared within
// 1e-4 and not exactly.
void ExpectVectorNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-4f)) << actual << " expected " << expected;
}

TEST(LightsTest, PlainLightIsAShadowCastingPointLight)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml("<light />"));
    Ogre::Light* light = loaded.sceneManager->getLight("N");
    EXPECT_EQ(light->getType(), Ogre::Light::LT_POINT);
    EXPECT_TRUE(light->getCastShadows());
    EXPECT_EQ(light->getPowerScale(), 1);
    EXPECT_EQ(light->getParentSceneNode(), loaded.sceneManager->getSceneNode("N"));
}

TEST(LightsTest, AttributesAndChildrenReachTheLight)
{
    // The type is written with a capital here and in lower case in the spotlight cases below, and
    // both spellings have to be accepted.
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml(
        "<light name=\"Sun\" type=\"Directional\" castShadows=\"false\" power=\"2.5\" visible=\"false\">"
        "<colourDiffuse r=\"1\" g=\"0.5\" b=\"0\" /><colourSpecular r=\"0\" g=\"0\" b=\"1\" a=\"0.5\" />"
        "<position x=\"1\" y=\"2\" z=\"3\" /><normal x=\"0\" y=\"-1\" z=\"0\" /></light>"));
    Ogre::Light* light = loaded.sceneManager->getLight("Sun");
    EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_FALSE(light->getCastShadows());
    EXPECT_EQ(light->getPowerScale(), 2.5f);
    EXPECT_FALSE(light->getVisible());
    // The file gives no alpha for the diffuse colour, so 1 is expected, the value ColourValue
    // takes when none is passed. The specular colour does name its alpha, 0.5.
    EXPECT_EQ(light->getDiffuseColour(), Ogre::ColourValue(1, 0.5f, 0));
    EXPECT_EQ(light->getSpecularColour(), Ogre::ColourValue(0, 0, 1, 0.5f));
    EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetLightPosition(light), Ogre::Vector3(1, 2, 3));
    ExpectVectorNear(Tarn::DeprecatedEngineCalls::GetLightDirection(light), Ogre::Vector3::NEGATIVE_UNIT_Y);
}

TEST(LightsTest, InvalidTypeStopsTheLoadBeforeTheLightIsMade)
{
    // Both objects are created outside the try block, because their state after the exception is
    // what the test is about.
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    try
    {
        // One light is invalid and the other follows at the top level, so the checks cover both
        // the rejected object and the rest of the file.
        TarnTest::LoadSceneTextInto(scene, sceneManager,
                                    NodeXml("<light name=\"Bad\" type=\"laser\" />") +
                                        "<light name=\"Later\" />");
        FAIL() << "the load went on";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_EQ(e.getDescription(), "Invalid light type specified: laser");
    }
    EXPECT_FALSE(sceneManager->hasLight("Bad"));
    EXPECT_FALSE(sceneManager->hasLight("Later"));
    // The rejected light must not leave an entry in the scene's own records either, or they would
    // name an object that was never made.
    EXPECT_EQ(scene.GetLoadedObjects().count("Bad"), 0u);
    EXPECT_TRUE(scene.GetObjectExtraDataMap().empty());
    EXPECT_FALSE(sceneManager->hasLight("Later"));
}

TEST(LightsTest, SpotlightRangeAppliesOnlyToSpotsInRadians)
{
    struct Case
    {
        const char* type;
        // Pasted as it stands into the lightRange element, so each row chooses which attributes
        // are present.
        const char* range;
        Ogre::Radian inner;
        Ogre::Radian outer;
        Ogre::Real falloff;
    };
    // The engine's own cone: inner 30 degrees, outer 40 degrees, falloff 1.
    const Ogre::Radian engineInner = Ogre::Degree(30);
    const Ogre::Radian engineOuter = Ogre::Degree(40);
    // The second row names only the falloff and must keep the engine's angles. The point and
    // directional rows supply values that must have no effect. An inner value of 0.5 means 0.5
    // radians, about 28.6 degrees; read as degrees it would come out near 0.0087 radians and fail
    // the first row.
    const Case cases[] = {
        {"spot", "inner=\"0.5\" outer=\"1.2\" falloff=\"2\"", Ogre::Radian(0.5f), Ogre::Radian(1.2f), 2},
        {"spot", "falloff=\"3\"", engineInner, engineOuter, 3},
        {"point", "inner=\"0.5\" outer=\"1.2\" falloff=\"2\"", engineInner, engineOuter, 1},
        {"directional", "inner=\"0.5\"", engineInner, engineOuter, 1},
    };
    for (const Case& c : cases)
    {
        // Each row loads a scene of its own, so no value can carry over from the row before.
        const TarnTest::LoadedScene loaded = LoadSceneText(
            NodeXml(std::string("<light type=\"") + c.type + "\"><lightRange " + c.range + " /></light>"));
        const Ogre::Light* light = loaded.sceneManager->getLight("N");
        EXPECT_FLOAT_EQ(light->getSpotlightInnerAngle().valueRadians(), c.inner.valueRadians()) << c.type << c.range;
        EXPECT_FLOAT_EQ(light->getSpotlightOuterAngle().valueRadians(), c.outer.valueRadians()) << c.type << c.range;
        EXPECT_FLOAT_EQ(light->getSpotlightFalloff(), c.falloff) << c.type << c.range;
    }
}

TEST(LightsTest, AttenuationKeepsTheFactorsItDoesNotName)
{
    // The second element names only the range. The factors set by the first must survive it, so
    // absent attributes have to fall back on the light's current values and not on fixed defaults.
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml(
        "<light name=\"A\"><lightAttenuation constant=\"0.5\" linear=\"0.25\" quadric=\"0.125\" />"
        "<lightAttenuation range=\"40\" /></light>"));
    const Ogre::Light* light = loaded.sceneManager->getLight("A");
    EXPECT_EQ(light->getAttenuationRange(), 40);
    // These fractions are powers of two and are stored exactly, so a strict comparison is sound.
    EXPECT_EQ(light->getAttenuationConstant(), 0.5f);
    EXPECT_EQ(light->getAttenuationLinear(), 0.25f);
    EXPECT_EQ(light->getAttenuationQuadric(), 0.125f);
}

TEST(LightsTest, LightOnABoneConsumesDefaultLighting)
{
    // The light is reached only through an entity's bone attachment, not as a direct child of the
    // node.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodeXml("<entity meshFile=\"TestBoned.mesh\"><boneAttachments><boneAttachment bone=\"Arm\">"
                "<light name=\"OnBone\" /></boneAttachment></boneAttachments></entity>"),
        Tarn::TarnScene::DEFAULT_LIGHTING);
    EXPECT_TRUE(loaded.sceneManager->hasLight("OnBone"));
    // The load clears the option bit once the scene has a light of its own. That is how the later
    // step knows not to add a default light, and the count of 1 below confirms it.
    EXPECT_EQ(loaded.scene->GetLoadOptions() & Tarn::TarnScene::DEFAULT_LIGHTING, 0u);
    EXPECT_EQ(loaded.sceneManager->getMovableObjects("Light").size(), 1u);
}

TEST(CamerasTest, PlainCameraDefaults)
{
    // Only the near distance is given, so the far distance checked below shows the default that
    // remains.
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml("<camera><clipping near=\"0.5\" /></camera>"));
    const Ogre::Camera* camera = loaded.sceneManager->getCamera("N");
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), Ogre::Math::HALF_PI);
    // The default is exactly 1.33. The tolerance of this comparison is far too small to accept
    // 4/3.
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.33f);
    EXPECT_EQ(camera->getProjectionType(), Ogre::PT_PERSPECTIVE);
    EXPECT_EQ(camera->getNearClipDistance(), 0.5f);
    EXPECT_EQ(camera->getFarClipDistance(), 100000);
    EXPECT_EQ(camera->getParentSceneNode(), loaded.sceneManager->getSceneNode("N"));
}

TEST(CamerasTest, OrthographicCameraGetsItsWindow)
{
    // The second camera also asks for aspect ratio 3, which conflicts with its 20 by 10 window.
    // The engine derives the window's width from height times aspect ratio: 10 * 2 gives the
    // expected 20, while a ratio of 3 applied last would give 30. The window therefore has to be
    // set after the ratio.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodeXml("<camera name=\"Plain\" projectionType=\"orthographic\" />"
                "<camera name=\"Sized\" projectionType=\"orthographic\" orthoWidth=\"20\" orthoHeight=\"10\" "
                "fov=\"0.5\" aspectRatio=\"3\" />"));
    const Ogre::Camera* plain = loaded.sceneManager->getCamera("Plain");
    EXPECT_EQ(plain->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(plain->getOrthoWindowWidth(), 50);
    EXPECT_FLOAT_EQ(plain->getOrthoWindowHeight(), 50);
    const Ogre::Camera* sized = loaded.sceneManager->getCamera("Sized");
    EXPECT_FLOAT_EQ(sized->getOrthoWindowWidth(), 20);
    EXPECT_FLOAT_EQ(sized->getOrthoWindowHeight(), 10);
    EXPECT_FLOAT_EQ(sized->getFOVy().valueRadians(), 0.5f);
}

TEST(CamerasTest, LaterPlacementChildrenWin)
{
    // Both cameras have the same normal and the same quarter turn, only in opposite order. Each of
    // the two replaces the orientation instead of adding to it, so the results point opposite
    // ways: +X when the normal comes last, -X when the rotation does.
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml(
        "<camera name=\"NormalLast\"><position x=\"1\" y=\"2\" z=\"3\" />"
        "<rotation axisX=\"0\" axisY=\"1\" axisZ=\"0\" angle=\"1.5707963\" /><normal x=\"1\" y=\"0\" z=\"0\" /></camera>"
        "<camera name=\"RotationLast\"><normal x=\"1\" y=\"0\" z=\"0\" />"
        "<rotation axisX=\"0\" axisY=\"1\" axisZ=\"0\" angle=\"1.5707963\" /></camera>"));
    const Ogre::Camera* normalLast = loaded.sceneManager->getCamera("NormalLast");
    EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetCameraPosition(normalLast), Ogre::Vector3(1, 2, 3));
    ExpectVectorNear(Tarn::DeprecatedEngineCalls::GetCameraDirection(normalLast), Ogre::Vector3::UNIT_X);
    // A quarter turn about Y sends the view axis (-Z) to -X.
    ExpectVectorNear(Tarn::DeprecatedEngineCalls::GetCameraDirection(loaded.sceneManager->getCamera("RotationLast")),
                     Ogre::Vector3::NEGATIVE_UNIT_X);
}

TEST(CamerasTest, LookAndTrackTargetsWaitForTheWholeFile)
{
    // Both cameras stand before the node they refer to, so the target does not exist yet when they
    // are read. The reference has to be kept and resolved after the nodes are made.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<camera name=\"Looking\"><lookTarget nodeName=\"Target\" /></camera>"
                 "<camera name=\"Tracking\"><trackTarget nodeName=\"Target\"><offset x=\"0\" y=\"1\" z=\"0\" />"
                 "</trackTarget></camera>"
                 "<nodes><node name=\"Target\"><position x=\"0\" y=\"0\" z=\"10\" /></node></nodes>"));
    // The target is at z = 10 and an untouched camera looks along -Z, so a target that was never
    // resolved would give the opposite direction.
    ExpectVectorNear(Tarn::DeprecatedEngineCalls::GetCameraDirection(loaded.sceneManager->getCamera("Looking")),
                     Ogre::Vector3::UNIT_Z);
    EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetCameraAutoTrackTarget(loaded.sceneManager->getCamera("Tracking")),
              loaded.sceneManager->getSceneNode("Target"));
    // A camera at the top level is made but hangs on nothing.
    EXPECT_FALSE(loaded.sceneManager->getCamera("Looking")->isAttached());
}

TEST(CamerasTest, InvalidProjectionTypeStopsTheLoadBeforeTheCameraIsMade)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Tarn::TarnScene scene;
    EXPECT_THROW(TarnTest::LoadSceneTextInto(scene, sceneManager, NodeXml("<camera projectionType=\"fisheye\" />")),
                 Ogre::InvalidParametersException);
    // The camera has no name, so N is the name it would have received from its node.
    EXPECT_FALSE(sceneManager->hasCamera("N"));
}

TEST(ParticleSystemsTest, MadeFromATemplate)
{
    // The file attribute holds the name of a particle template, not a path on disk.
    const TarnTest::LoadedScene loaded = LoadSceneText(NodeXml(
        "<particleSystem file=\"Test/Sparks\" id=\"sparks\" />"
        "<particleSystem name=\"Late\" file=\"Test/Sparks\" renderQueue=\"overlay\" renderingDistance=\"30\" />"));
    Ogre::ParticleSystem* plain = loaded.sceneManager->getParticleSystem("N");
    EXPECT_EQ(plain->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
    EXPECT_EQ(plain->getParentSceneNode(), loaded.sceneManager->getSceneNode("N"));
    // The scene text sets no quota, so this value can only come from the template and shows that
    // it was applied.
    EXPECT_EQ(plain->getParticleQuota(), 10u);
    // Stops the test before the next line dereferences the pointer.
    ASSERT_NE(loaded.scene->GetObjectExtraData(plain), nullptr);
    EXPECT_EQ(loaded.scene->GetObjectExtraData(plain)->id, "sparks");
    Ogre::ParticleSystem* late = loaded.sceneManager->getParticleSystem("Late");
    EXPECT_EQ(late->getRenderQueueGroup(), Ogre::RENDER_QUEUE_OVERLAY);
    EXPECT_EQ(late->getRenderingDistance(), 30);
}

TEST(ParticleSystemsTest, UnknownTemplateIsTheEnginesError)
{
    try
    {
        LoadSceneText(NodeXml("<particleSystem file=\"No/Such/Template\" />"));
        FAIL() << "the load went on";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        // The wording belongs to the engine, so only the template's name is looked for.
        EXPECT_NE(e.getDescription().find("No/Such/Template"), std::string::npos) << e.getDescription();
    }
}

} // namespace
