// The "environment" element through real loads: fog, clipping, colours, skies, shadows, and the
// default light of scenes without lights.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"

#include <OgreShadowCameraSetupFocused.h>
#include <OgreShadowCameraSetupLiSPSM.h>
#include <OgreShadowCameraSetupPSSM.h>
#include <OgreShadowCameraSetupPlaneOptimal.h>

#include <typeinfo>

namespace {

using Tarn::TarnScene;
using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

// Puts the given elements inside one environment element. A test that needs an up axis writes its
// scene element by hand, because SceneXml takes no such choice from here. Most tests load the
// result through LoadSceneText and then compare three places: the record the callback saw, the
// values the scene keeps and the state of the engine.
std::string EnvironmentXml(const std::string& body)
{
    return SceneXml("<environment>" + body + "</environment>");
}

/// Notes the environment notifications and changes the records the way a caller might.
class EnvironmentRecorder : public Tarn::TarnSceneLoadCallback
{
public:
    // The copy is taken before the change, so skyBox holds what the file said while the engine
    // gets 777. The three methods below work the same way.
    void SkyBoxLoading(TarnScene*, Tarn::Types::SkyBoxParameters& sky) override
    {
        calls.push_back("SkyBoxLoading");
        skyBox = sky;
        if (changeRecords)
            sky.distance = 777;
    }
    void SkyDomeLoading(TarnScene*, Tarn::Types::SkyDomeParameters& sky) override
    {
        calls.push_back("SkyDomeLoading");
        skyDome = sky;
        if (changeRecords)
            sky.curvature = 33;
    }
    void SkyPlaneLoading(TarnScene*, Tarn::Types::SkyPlaneParameters& sky) override
    {
        calls.push_back("SkyPlaneLoading");
        skyPlane = sky;
        if (changeRecords)
            sky.scale = 250;
    }
    // Called for texture shadows only: the tests with no shadows and with stencil shadows expect
    // no call.
    void ShadowsLoading(TarnScene*, Tarn::Types::ShadowParameters& parameters) override
    {
        calls.push_back("ShadowsLoading");
        shadows = parameters;
        if (changeRecords)
        {
            parameters.textureSize = 256;
            // A format set here is used in place of the one the loader would choose.
            parameters.pixelFormat = Ogre::PF_R8G8B8;
        }
    }

    // Off by default, so the recorder just listens; a test turns it on before the load to see
    // whether changes reach the engine.
    bool changeRecords = false;
    // Names in the order of the calls, so a test can check the order, or that nothing was called
    // at all.
    std::vector<std::string> calls;
    Tarn::Types::SkyBoxParameters skyBox;
    Tarn::Types::SkyDomeParameters skyDome;
    Tarn::Types::SkyPlaneParameters skyPlane;
    Tarn::Types::ShadowParameters shadows;
};

/// Takes a capability away from the running render system for the life of the guard.
class WithoutCapability
{
public:
    // Changes the render system that all tests share, so the guard has to go out of scope before
    // another test relies on the capability.
    explicit WithoutCapability(Ogre::Capabilities capability_) : capability(capability_)
    {
        Capabilities()->unsetCapability(capability);
    }
    // Sets the capability without looking at its earlier state, so the guard is meant for
    // capabilities the render system had before.
    ~WithoutCapability() { Capabilities()->setCapability(capability); }
    // A copy would give the capability back at its own end, while the first guard still stood.
    WithoutCapability(const WithoutCapability&) = delete;
    WithoutCapability& operator=(const WithoutCapability&) = delete;

private:
    // Asked for at each use from the running render system, so the constructor and the destructor
    // change the same live object.
    static Ogre::RenderSystemCapabilities* Capabilities()
    {
        return TarnTest::EngineEnvironment::Root()->getRenderSystem()->getMutableCapabilities();
    }
    Ogre::Capabilities capability;
};

// Looks at the first texture only. With an empty list at() throws, which fails the test instead of
// reading past the end.
const Ogre::ShadowTextureConfig& FirstShadowTexture(Ogre::SceneManager* sceneManager)
{
    return sceneManager->getShadowTextureConfigList().at(0);
}

// --- Fog, clipping, colours -----------------------------------------------------------------

TEST(EnvironmentFog, LinearRangeIsAFractionOfTheFarClipDistance)
{
    // The start is 0.5 * 2000 = 1000 and the end 1 * 2000 = 2000. The near distance of 2 plays no
    // part, and the density is passed on unscaled.
    const auto loaded = LoadSceneText(EnvironmentXml(
        "<clipping near='2' far='2000'/>"
        "<fog mode='linear' linearStart='0.5' linearEnd='1' expDensity='0.25'>"
        "<colourDiffuse r='0.1' g='0.2' b='0.3'/></fog>"));
    EXPECT_EQ(loaded.sceneManager->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogStart(), 1000);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogEnd(), 2000);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogDensity(), 0.25f);
    // The colour has no alpha in the text, and a missing alpha is 1.
    EXPECT_EQ(loaded.sceneManager->getFogColour(), Ogre::ColourValue(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentNear(), 2);
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentFar(), 2000);
}

TEST(EnvironmentFog, TheFarDistanceOfTheWholeEnvironmentCounts)
{
    // Clipping written after the fog still scales it: the fog reaches the engine at the end.
    const auto loaded = LoadSceneText(
        EnvironmentXml("<fog mode='linear' linearStart='0.25' linearEnd='0.5'/><clipping far='400'/>"));
    // 0.25 * 400 = 100, and the end is 0.5 * 400 = 200. With the default far distance of 100000
    // the start would have been 25000.
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogStart(), 100);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogEnd(), 200);
}

// The words are read without regard to case, and an unknown one such as "thick" gives no fog
// instead of an error.
TEST(EnvironmentFog, ModeWords)
{
    struct Case
    {
        const char* fogElements;
        Ogre::FogMode mode;
    };
    const Case cases[] = {
        {"<fog/>", Ogre::FOG_NONE},
        {"<fog mode='EXP'/>", Ogre::FOG_EXP},
        {"<fog mode='exp2'/>", Ogre::FOG_EXP2},
        {"<fog mode='Linear'/>", Ogre::FOG_LINEAR},
        {"<fog mode='thick'/>", Ogre::FOG_NONE},
        // An empty or missing mode keeps the one an earlier fog element set.
        {"<fog mode='linear'/><fog mode=''/>", Ogre::FOG_LINEAR},
        {"<fog mode='exp'/><fog expDensity='0.5'/>", Ogre::FOG_EXP},
        {"<fog mode='exp'/><fog mode='none'/>", Ogre::FOG_NONE},
    };
    // The mode is checked twice, in the scene's record and in the engine, because the fog is
    // gathered in the first and handed to the second later.
    for (const Case& c : cases)
    {
        const auto loaded = LoadSceneText(EnvironmentXml(c.fogElements));
        EXPECT_EQ(loaded.scene->GetFog().mode, c.mode) << c.fogElements;
        EXPECT_EQ(loaded.sceneManager->getFogMode(), c.mode) << c.fogElements;
    }
}

// Both elements are there but say next to nothing, so these are the reader's own defaults.
TEST(EnvironmentFog, DefaultsAndClippingWithoutAttributes)
{
    const auto loaded = LoadSceneText(EnvironmentXml("<fog mode='exp'/><clipping/>"));
    const Tarn::Types::FogParameters& fog = loaded.scene->GetFog();
    EXPECT_FLOAT_EQ(fog.expDensity, 0.001f);
    EXPECT_FLOAT_EQ(fog.linearStart, 0);
    EXPECT_FLOAT_EQ(fog.linearEnd, 1);
    EXPECT_EQ(fog.colour, Ogre::ColourValue::White);
    // An empty clipping element gives a near distance of 1. Without an environment the scene
    // reports 0, as the next test shows.
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentNear(), 1);
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentFar(), 100000);
    // The default linearEnd of 1 times the default far distance of 100000.
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogEnd(), 100000);
}

// Two ways to the same result: a scene with no environment, and one whose fog and ambient colour
// are skipped by an option.
TEST(EnvironmentFog, NoEnvironmentOrIgnoredEnvironmentLeavesTheEngineFogAlone)
{
    struct Case
    {
        std::string xml;
        Ogre::uint32 options;
    };
    const Case cases[] = {
        {SceneXml(""), 0},
        {EnvironmentXml("<fog mode='linear'/><colourAmbient r='1'/>"), TarnScene::IGNORE_ENVIRONMENT},
    };
    for (const Case& c : cases)
    {
        TarnScene scene;
        Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
        // Set to values that are not defaults before the load, so that a reset to the defaults
        // would show as well as a value from the file.
        sceneManager->setFog(Ogre::FOG_EXP2, Ogre::ColourValue::Red, 0.5f);
        sceneManager->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        TarnTest::LoadSceneTextInto(scene, sceneManager, c.xml, c.options);
        EXPECT_EQ(sceneManager->getFogMode(), Ogre::FOG_EXP2) << c.xml;
        EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(0.5f, 0.5f, 0.5f)) << c.xml;
        EXPECT_EQ(scene.GetBackgroundColour(), Ogre::ColourValue::Black);
        // The near distance stays 0 here, not the 1 an empty clipping element would give.
        EXPECT_FLOAT_EQ(scene.GetEnvironmentNear(), 0);
        EXPECT_FLOAT_EQ(scene.GetEnvironmentFar(), 100000);
    }
}

TEST(EnvironmentColours, AmbientReachesTheEngineAndBackgroundEveryViewport)
{
    // The window is shared by the tests, so the second viewport added below has to be taken away
    // again at the end.
    Ogre::RenderWindow* window = TarnTest::EngineEnvironment::Window();
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // A second viewport on the window: every one of them takes the background colour.
    window->addViewport(sceneManager->getCamera("TestCamera"), 1, 0.5f, 0.5f, 0.5f, 0.5f);
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                EnvironmentXml("<colourAmbient r='0.3' g='0.4' b='0.5'/>"
                                               "<colourBackground r='0.2' g='0.6' b='0.8' a='0.5'/>"));
    // The alpha of 0.5 is kept, whereas the ambient colour below has none in the text and gets 1.
    const Ogre::ColourValue background(0.2f, 0.6f, 0.8f, 0.5f);
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(0.3f, 0.4f, 0.5f, 1));
    EXPECT_EQ(scene.GetBackgroundColour(), background);
    // One viewport from the test set-up and the one added above.
    ASSERT_EQ(window->getNumViewports(), 2);
    EXPECT_EQ(window->getViewport(0)->getBackgroundColour(), background);
    EXPECT_EQ(window->getViewport(1)->getBackgroundColour(), background);
    // Ogre removes a viewport by its z-order, which was given as 1 above, and not by its index.
    window->removeViewport(1);
}

// --- Skies ----------------------------------------------------------------------------------

TEST(EnvironmentSky, SkyBoxRecordReachesTheEngine)
{
    EnvironmentRecorder recorder;
    const auto loaded = LoadSceneText(
        EnvironmentXml("<skyBox material='Test/Red' distance='300' drawFirst='false'>"
                       "<rotation axisX='0' axisY='1' axisZ='0' angle='1'/>"
                       "<userDataReference id='boxRef'/><userData>box data</userData></skyBox>"),
        0, &recorder);
    // The whole list is compared, so this also shows that no other environment callback was made.
    ASSERT_EQ(recorder.calls, std::vector<std::string>{"SkyBoxLoading"});
    EXPECT_TRUE(recorder.skyBox.enabled);
    EXPECT_EQ(recorder.skyBox.material, "Test/Red");
    EXPECT_FLOAT_EQ(recorder.skyBox.distance, 300);
    EXPECT_FALSE(recorder.skyBox.drawFirst);
    // The element names no resource group; the record takes the one the scene is loaded with.
    EXPECT_EQ(recorder.skyBox.resourceGroupName, TarnTest::TEST_GROUP);

    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    EXPECT_TRUE(sceneManager->isSkyBoxEnabled());
    EXPECT_FLOAT_EQ(sceneManager->getSkyBoxGenParameters().skyBoxDistance, 300);
    // Has to stop the test when null, since the orientation is read through this pointer below.
    ASSERT_NE(sceneManager->getSkyBoxNode(), nullptr);
    // The scene reports the engine's own sky node, not one it made itself.
    EXPECT_EQ(loaded.scene->GetSkyNode(), sceneManager->getSkyBoxNode());
    const Ogre::Quaternion rotation(Ogre::Radian(1), Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(sceneManager->getSkyBoxNode()->getOrientation().equals(rotation, Ogre::Radian(1e-4f)));
    // Without animations the turned orientation is the node's initial state.
    EXPECT_TRUE(sceneManager->getSkyBoxNode()->getInitialOrientation().equals(rotation, Ogre::Radian(1e-4f)));
    // A sky is not a loaded object with a name, so the scene keeps its user data under a call of
    // its own.
    EXPECT_EQ(loaded.scene->GetSkyBoxExtraData().userDataReference, "boxRef");
    EXPECT_EQ(loaded.scene->GetSkyBoxExtraData().userData, "box data");
}

TEST(EnvironmentSky, SkyDomeAndPlaneRecordsReachTheEngine)
{
    EnvironmentRecorder recorder;
    const auto loaded = LoadSceneText(
        EnvironmentXml("<skyDome material='Test/Blue' curvature='5' tiling='3' distance='900'"
                       " xSegments='8' ySegments='12'/>"
                       "<skyPlane material='Test/Red' scale='40' bow='2' tiling='4' xSegments='3' ySegments='5'/>"),
        0, &recorder);
    // The callbacks come in the order of the elements in the text.
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{"SkyDomeLoading", "SkyPlaneLoading"}));
    const Ogre::SceneManager::SkyDomeGenParameters& dome = loaded.sceneManager->getSkyDomeGenParameters();
    EXPECT_TRUE(loaded.sceneManager->isSkyDomeEnabled());
    EXPECT_FLOAT_EQ(dome.skyDomeCurvature, 5);
    EXPECT_FLOAT_EQ(dome.skyDomeTiling, 3);
    EXPECT_FLOAT_EQ(dome.skyDomeDistance, 900);
    EXPECT_EQ(dome.skyDomeXSegments, 8);
    EXPECT_EQ(dome.skyDomeYSegments, 12);
    // In Ogre -1 here means that all the segments of the dome are kept.
    EXPECT_EQ(dome.skyDomeYSegments_keep, -1);

    // A plane without plane attributes faces down from 5000 up.
    EXPECT_EQ(recorder.skyPlane.plane.normal, Ogre::Vector3(0, -1, 0));
    // In Ogre a plane holds the points where normal * p + d is 0. With the normal (0, -1, 0) and d
    // = 5000 that is -y + 5000 = 0, so y = 5000.
    EXPECT_FLOAT_EQ(recorder.skyPlane.plane.d, 5000);
    const Ogre::SceneManager::SkyPlaneGenParameters& plane = loaded.sceneManager->getSkyPlaneGenParameters();
    EXPECT_TRUE(loaded.sceneManager->isSkyPlaneEnabled());
    EXPECT_FLOAT_EQ(plane.skyPlaneScale, 40);
    EXPECT_FLOAT_EQ(plane.skyPlaneBow, 2);
    EXPECT_FLOAT_EQ(plane.skyPlaneTiling, 4);
    EXPECT_EQ(plane.skyPlaneXSegments, 3);
    EXPECT_EQ(plane.skyPlaneYSegments, 5);
    // Both skies stay on; the node is the one of the sky read last.
    EXPECT_EQ(loaded.scene->GetSkyNode(), loaded.sceneManager->getSkyPlaneNode());
}

// All three skies are given in one scene, so a record shared between them would show the data of
// the sky read last.
TEST(EnvironmentSky, EachSkyKeepsItsOwnUserData)
{
    const auto loaded = LoadSceneText(EnvironmentXml(
        "<skyBox material='Test/Red'><userDataReference id='boxRef'/><userData>box</userData></skyBox>"
        "<skyDome material='Test/Blue'><userDataReference id='domeRef'/><userData>dome</userData></skyDome>"
        "<skyPlane material='Test/Red'><userDataReference id='planeRef'/><userData>plane</userData></skyPlane>"));
    const struct
    {
        // A reference to the scene's record and not a copy, so the table is good only while the
        // loaded scene exists.
        const Tarn::Types::ObjectExtraData& extraData;
        const char* reference;
        const char* userData;
    } skies[] = {{loaded.scene->GetSkyBoxExtraData(), "boxRef", "box"},
                 {loaded.scene->GetSkyDomeExtraData(), "domeRef", "dome"},
                 {loaded.scene->GetSkyPlaneExtraData(), "planeRef", "plane"}};
    for (const auto& sky : skies)
    {
        EXPECT_EQ(sky.extraData.userDataReference, sky.reference);
        EXPECT_EQ(sky.extraData.userData, sky.userData);
    }
}

TEST(EnvironmentSky, TheEngineUsesTheRecordsAsTheCallbackLeftThem)
{
    EnvironmentRecorder recorder;
    recorder.changeRecords = true;
    const auto loaded = LoadSceneText(EnvironmentXml("<skyBox material='Test/Red' distance='300'/>"
                                                     "<skyDome material='Test/Blue'/>"
                                                     "<skyPlane material='Test/Red'/>"),
                                      0, &recorder);
    // The recorder copied 300 before it changed the record, and the engine below got 777. The
    // difference shows that the loader reads the record again after the callback.
    EXPECT_FLOAT_EQ(recorder.skyBox.distance, 300);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getSkyBoxGenParameters().skyBoxDistance, 777);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getSkyDomeGenParameters().skyDomeCurvature, 33);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getSkyPlaneGenParameters().skyPlaneScale, 250);
}

// The rotation has just qy = 1, half a turn around the y axis. Ogre applies animation tracks on
// top of a node's initial state, so with an identity there the keyframes are not added to the turn
// already made.
TEST(EnvironmentSky, AnimationsMakeTheIdentityTheInitialState)
{
    const auto loaded = LoadSceneText(
        EnvironmentXml("<skyDome material='Test/Blue'><rotation qw='0' qx='0' qy='1' qz='0'/>"
                       "<animations><animation name='SkySpin' length='2'>"
                       "<keyframe time='0'/><keyframe time='2'/></animation></animations></skyDome>"));
    Ogre::SceneNode* node = loaded.sceneManager->getSkyDomeNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(loaded.sceneManager->hasAnimation("SkySpin"));
    // Ogre's quaternion takes w first, so the 1 in third place is y.
    EXPECT_TRUE(node->getOrientation().equals(Ogre::Quaternion(0, 0, 1, 0), Ogre::Radian(1e-4f)));
    // The counterpart of the sky box test, where without animations the turned orientation itself
    // is the initial state.
    EXPECT_EQ(node->getInitialOrientation(), Ogre::Quaternion::IDENTITY);
}

// The skies are skipped before the callbacks, so the caller hears nothing of them and the scene
// has no sky node.
TEST(EnvironmentSky, IgnoreSkyMakesNoSky)
{
    EnvironmentRecorder recorder;
    const auto loaded = LoadSceneText(EnvironmentXml("<skyBox material='Test/Red'/><skyDome material='Test/Red'/>"),
                                      TarnScene::IGNORE_SKY, &recorder);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(loaded.sceneManager->isSkyBoxEnabled());
    EXPECT_FALSE(loaded.sceneManager->isSkyDomeEnabled());
    EXPECT_EQ(loaded.scene->GetSkyNode(), nullptr);
}

// The limit is checked with 0 and with a negative count, on the dome and on the plane.
TEST(EnvironmentSky, SegmentCountsBelowOneAreRefused)
{
    for (const char* sky : {"<skyDome material='Test/Red' xSegments='0'/>",
                            "<skyDome material='Test/Red' ySegments='-1'/>",
                            "<skyPlane material='Test/Red' ySegments='0'/>"})
    {
        try
        {
            LoadSceneText(EnvironmentXml(sky));
            // Records the failure without leaving the test, so the remaining texts are still
            // tried; FAIL would return at once.
            ADD_FAILURE() << sky;
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_NE(e.getDescription().find("Segments of the sky"), std::string::npos) << e.getDescription();
        }
    }
}

TEST(EnvironmentSky, AMissingMaterialIsTheEnginesError)
{
    // Any Ogre exception will do. A missing sky material ends the load, whereas an entity with a
    // missing material is still made.
    EXPECT_THROW(LoadSceneText(EnvironmentXml("<skyBox material='No/Such/Material'/>")), Ogre::Exception);
}

// --- Shadows --------------------------------------------------------------------------------

TEST(EnvironmentShadows, NoneWithACameraSetupMakesNoSetupAndNoCallback)
{
    // The scene and its manager are made here rather than by LoadSceneText, because the engine
    // state has to be set before the load.
    EnvironmentRecorder recorder;
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Starts from a technique other than none, so the change to none can be seen.
    sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
    // Holds on to the set-up from before the load. Comparing the pointers afterwards shows whether
    // it was replaced, even by one of the same type.
    const Ogre::ShadowCameraSetupPtr before = sceneManager->getShadowCameraSetup();
    TarnTest::LoadSceneTextInto(scene, sceneManager,
                                EnvironmentXml("<shadows technique='none'><shadowTextures size='64'/>"
                                               "<shadowCameraSetup type='planeoptimal'/></shadows>"),
                                0, &recorder);
    EXPECT_EQ(sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    EXPECT_EQ(sceneManager->getShadowCameraSetup(), before);
    EXPECT_EQ(scene.GetShadowOptimalPlane(), nullptr);
    // The element has texture settings, but with no shadows there is nothing for the callback to
    // change.
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(EnvironmentShadows, StencilShadowsGetASetupButNoTextureSettings)
{
    EnvironmentRecorder recorder;
    const auto loaded = LoadSceneText(
        EnvironmentXml("<shadows technique='StencilModulative' selfShadow='false' farDistance='250'>"
                       "<colourShadow r='0.5' g='0.25' b='0.125'/><shadowTextures size='64'/></shadows>"),
        0, &recorder);
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    EXPECT_EQ(sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    // Self shadowing, far distance and colour do reach the engine with stencil shadows; the
    // texture size does not.
    EXPECT_FALSE(sceneManager->getShadowTextureSelfShadow());
    EXPECT_FLOAT_EQ(sceneManager->getShadowFarDistance(), 250);
    EXPECT_EQ(sceneManager->getShadowColour(), Ogre::ColourValue(0.5f, 0.25f, 0.125f, 1));
    EXPECT_TRUE(recorder.calls.empty());
    // 64 is the size in the text, so any other width shows it was passed over.
    EXPECT_NE(FirstShadowTexture(sceneManager).width, 64u);
    // Checked first because the next line looks through the pointer.
    ASSERT_TRUE(sceneManager->getShadowCameraSetup());
    EXPECT_EQ(typeid(*sceneManager->getShadowCameraSetup()), typeid(Ogre::DefaultShadowCameraSetup));
}

TEST(EnvironmentShadows, TextureSettingsReachTheEngine)
{
    EnvironmentRecorder recorder;
    const auto loaded = LoadSceneText(
        EnvironmentXml("<shadows technique='textureModulative' selfShadow='false'>"
                       "<shadowTextures size='256' count='3' offset='0.5' fadeStart='0.6' fadeEnd='0.8'/>"
                       "</shadows>"),
        0, &recorder);
    ASSERT_EQ(recorder.calls, std::vector<std::string>{"ShadowsLoading"});
    // The element gives size and count, and the record carries them before the loader has fitted
    // the size to the render system.
    EXPECT_EQ(recorder.shadows.textureSize, 256);
    EXPECT_EQ(recorder.shadows.textureCount, 3);
    // At the time of the callback the format is still open. PF_UNKNOWN means the loader chooses
    // afterwards, and here it takes PF_L8.
    EXPECT_EQ(recorder.shadows.pixelFormat, Ogre::PF_UNKNOWN);

    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    EXPECT_EQ(sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    // The count in the text sets the number of entries in the engine's list.
    ASSERT_EQ(sceneManager->getShadowTextureConfigList().size(), 3u);
    EXPECT_EQ(FirstShadowTexture(sceneManager).width, 256u);
    EXPECT_EQ(FirstShadowTexture(sceneManager).format, Ogre::PF_L8);
    EXPECT_FLOAT_EQ(sceneManager->getShadowDirLightTextureOffset(), 0.5f);
    // Without a set-up element the default one is made.
    EXPECT_EQ(typeid(*sceneManager->getShadowCameraSetup()), typeid(Ogre::DefaultShadowCameraSetup));
}

// Without a shadowTextures element the format stays PF_L8. With one, useDepthTexture decides if it
// is given; if not, it follows selfShadow, which is on unless turned off. So an empty element
// gives the depth format, and selfShadow='false' alone gives PF_L8.
TEST(EnvironmentShadows, PixelFormatChoice)
{
    struct Case
    {
        const char* shadows;
        Ogre::PixelFormat format;
    };
    // The test render system is "OpenGL Rendering Subsystem": depth textures are 16-bit floats.
    const Case cases[] = {
        {"<shadows technique='textureAdditive'/>", Ogre::PF_L8},
        {"<shadows technique='textureAdditive'><shadowTextures/></shadows>", Ogre::PF_FLOAT16_R},
        {"<shadows technique='textureAdditive' selfShadow='false'><shadowTextures/></shadows>", Ogre::PF_L8},
        {"<shadows technique='textureAdditive' selfShadow='false' useDepthTexture='true'><shadowTextures/></shadows>",
         Ogre::PF_FLOAT16_R},
        {"<shadows technique='textureAdditive' useDepthTexture='false'><shadowTextures/></shadows>", Ogre::PF_L8},
        // The flag is an attribute of "shadows", not of "shadowTextures".
        {"<shadows technique='textureAdditive' selfShadow='false'><shadowTextures useDepthTexture='true'/></shadows>",
         Ogre::PF_L8},
    };
    for (const Case& c : cases)
    {
        const auto loaded = LoadSceneText(EnvironmentXml(c.shadows));
        EXPECT_EQ(FirstShadowTexture(loaded.sceneManager).format, c.format) << c.shadows;
    }
}

// The text asks for 512 and no format, which by itself would give a depth format. Both values in
// the engine are those of the recorder.
TEST(EnvironmentShadows, TheCallbackCanChangeSizeAndFormat)
{
    EnvironmentRecorder recorder;
    recorder.changeRecords = true;
    const auto loaded = LoadSceneText(
        EnvironmentXml("<shadows technique='textureModulative'><shadowTextures size='512'/></shadows>"), 0, &recorder);
    EXPECT_EQ(FirstShadowTexture(loaded.sceneManager).width, 256u);
    EXPECT_EQ(FirstShadowTexture(loaded.sceneManager).format, Ogre::PF_R8G8B8);
}

TEST(EnvironmentShadows, TextureSizeFollowsTheRenderSystemCapabilities)
{
    // The test window is 320 x 240.
    struct Case
    {
        int size;
        bool renderToTexture;
        bool nonPowerOfTwo;
        unsigned int expected;
    };
    // Without render to texture the size is held to the shorter window side: 2048 becomes 240.
    // Without other sizes than powers of two it goes down to the next one: 600 becomes 512. With
    // neither, 2048 goes to 240 and then to 128. Sizes that already fit, 128 and 1024, are left as
    // they are.
    const Case cases[] = {
        {600, true, true, 600},   {600, true, false, 512},  {2048, false, true, 240},
        {2048, false, false, 128}, {128, false, false, 128}, {1024, true, false, 1024},
    };
    for (const Case& c : cases)
    {
        // Declared outside the conditions so that the guards last for the whole round. They stand
        // before the loaded scene, so the scene is destroyed first and the capabilities come back
        // after it.
        std::unique_ptr<WithoutCapability> noRenderToTexture;
        std::unique_ptr<WithoutCapability> noNonPowerOfTwo;
        if (!c.renderToTexture)
            noRenderToTexture = std::make_unique<WithoutCapability>(Ogre::RSC_HWRENDER_TO_TEXTURE);
        if (!c.nonPowerOfTwo)
            noNonPowerOfTwo = std::make_unique<WithoutCapability>(Ogre::RSC_NON_POWER_OF_2_TEXTURES);
        const std::string size = std::to_string(c.size);
        const auto loaded = LoadSceneText(
            EnvironmentXml("<shadows technique='textureModulative'><shadowTextures size='" + size + "'/></shadows>"));
        EXPECT_EQ(FirstShadowTexture(loaded.sceneManager).width, c.expected)
            << c.size << " render to texture " << c.renderToTexture << " non power of two " << c.nonPowerOfTwo;
    }
}

// One size below zero and one too large: Ogre takes the size as an unsigned short, where 70000
// would wrap around to 4464.
TEST(EnvironmentShadows, ASizeTheEngineCannotHoldIsRefused)
{
    for (const char* size : {"-1", "70000"})
    {
        try
        {
            LoadSceneText(EnvironmentXml(std::string("<shadows technique='textureModulative'><shadowTextures size='") +
                                         size + "'/></shadows>"));
            ADD_FAILURE() << size;
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            // The message has to give the size as written, not a converted one.
            EXPECT_NE(e.getDescription().find(std::string("Invalid shadow texture size: ") + size), std::string::npos);
        }
    }
}

TEST(EnvironmentShadows, CameraSetupTypes)
{
    struct Case
    {
        const char* setup;
        // A reference because type_info cannot be copied. What typeid returns lasts until the
        // program ends, so keeping it is fine.
        const std::type_info& type;
    };
    // The type words are read without regard to case. An element without a type gives LiSPSM,
    // while leaving out the whole element gives the default set-up, as the texture test above
    // shows.
    const Case cases[] = {
        {"<shadowCameraSetup type='uniform'/>", typeid(Ogre::DefaultShadowCameraSetup)},
        {"<shadowCameraSetup type='UniformFocused'/>", typeid(Ogre::FocusedShadowCameraSetup)},
        {"<shadowCameraSetup type='LiSPSM'/>", typeid(Ogre::LiSPSMShadowCameraSetup)},
        {"<shadowCameraSetup/>", typeid(Ogre::LiSPSMShadowCameraSetup)},
        {"<shadowCameraSetup type='PSSM'/>", typeid(Ogre::PSSMShadowCameraSetup)},
        {"<shadowCameraSetup type='planeOptimal'/>", typeid(Ogre::PlaneOptimalShadowCameraSetup)},
    };
    for (const Case& c : cases)
    {
        const auto loaded = LoadSceneText(
            EnvironmentXml(std::string("<shadows technique='textureModulative'>") + c.setup + "</shadows>"));
        const Ogre::ShadowCameraSetupPtr& setup = loaded.sceneManager->getShadowCameraSetup();
        ASSERT_TRUE(setup) << c.setup;
        // typeid on the object compares the exact class. A dynamic_cast would also accept derived
        // ones, and in Ogre LiSPSM derives from the focused set-up.
        EXPECT_EQ(typeid(*setup), c.type) << c.setup;
    }
}

// Three loads: LiSPSM with the simple adjustment off, LiSPSM with it left at its default, and PSSM
// with its split settings.
TEST(EnvironmentShadows, CameraSetupAttributes)
{
    const auto lispsm = LoadSceneText(EnvironmentXml(
        "<shadows technique='textureModulative'><shadowCameraSetup type='lispsm' useSimpleOptimalAdjust='false'"
        " optimalAdjustFactor='0.3' lightDirectionThreshold='0.5'/></shadows>"));
    const auto* setup = dynamic_cast<const Ogre::LiSPSMShadowCameraSetup*>(
        lispsm.sceneManager->getShadowCameraSetup().get());
    ASSERT_NE(setup, nullptr);
    // The factor of 0.3 below is taken over because the simple adjustment is turned off here.
    EXPECT_FALSE(setup->getUseSimpleOptimalAdjust());
    EXPECT_FLOAT_EQ(setup->getOptimalAdjustFactor(), 0.3f);
    EXPECT_NEAR(setup->getCameraLightDirectionThreshold().valueRadians(), 0.5f, 1e-5f);

    const auto simple = LoadSceneText(EnvironmentXml(
        "<shadows technique='textureModulative'><shadowCameraSetup optimalAdjustFactor='0.3'/></shadows>"));
    const auto* simpleSetup = dynamic_cast<const Ogre::LiSPSMShadowCameraSetup*>(
        simple.sceneManager->getShadowCameraSetup().get());
    ASSERT_NE(simpleSetup, nullptr);
    // The text gives 0.3, but the simple adjustment was not turned off, so the factor is passed
    // over and stays 0.
    EXPECT_FLOAT_EQ(simpleSetup->getOptimalAdjustFactor(), 0);
    // The default threshold in radians, about 25.8 degrees.
    EXPECT_NEAR(simpleSetup->getCameraLightDirectionThreshold().valueRadians(), 0.45102623f, 1e-5f);

    const auto pssm = LoadSceneText(EnvironmentXml(
        "<shadows technique='textureModulative'><shadowCameraSetup type='pssm' splitCount='4'"
        " splitNearDistance='2' splitFarDistance='500' splitPadding='3'/></shadows>"));
    const auto* pssmSetup = dynamic_cast<const Ogre::PSSMShadowCameraSetup*>(
        pssm.sceneManager->getShadowCameraSetup().get());
    ASSERT_NE(pssmSetup, nullptr);
    ASSERT_EQ(pssmSetup->getSplitCount(), 4u);
    // Ogre keeps one split point more than there are splits: the first is the near distance, the
    // last the far one.
    EXPECT_FLOAT_EQ(pssmSetup->getSplitPoints().front(), 2);
    EXPECT_FLOAT_EQ(pssmSetup->getSplitPoints().back(), 500);
    EXPECT_FLOAT_EQ(pssmSetup->getSplitPadding(), 3);
}

// Ogre counts splits with an unsigned number, where -1 would turn into a huge count, so the value
// has to be refused before it gets there.
TEST(EnvironmentShadows, NegativeSplitCountIsRefused)
{
    EXPECT_THROW(LoadSceneText(EnvironmentXml("<shadows technique='textureModulative'>"
                                              "<shadowCameraSetup type='pssm' splitCount='-1'/></shadows>")),
                 Ogre::InvalidParametersException);
}

TEST(EnvironmentShadows, UnknownSetupIsRefusedAfterTheOtherSettings)
{
    // All three are made outside the try block so that they can still be looked at after the load
    // has thrown.
    EnvironmentRecorder recorder;
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    try
    {
        TarnTest::LoadSceneTextInto(scene, sceneManager,
                                    EnvironmentXml("<shadows technique='textureAdditive'><shadowTextures size='128'/>"
                                                   "<shadowCameraSetup type='foo'/></shadows>"),
                                    0, &recorder);
        FAIL() << "the load should fail";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_NE(e.getDescription().find("Invalid shadow camera setup specified: foo"), std::string::npos)
            << e.getDescription();
        // The source shows that the error comes from the loader itself and not from the engine.
        EXPECT_EQ(e.getSource(), "TarnScene::LoadShadowCameraSetup");
    }
    // The set-up is read last, so the technique, the texture size and the callback are already
    // done when the error comes, and the failed load does not take them back.
    EXPECT_EQ(sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE);
    EXPECT_EQ(FirstShadowTexture(sceneManager).width, 128u);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"ShadowsLoading"});
}

// Loads twice with the same scene object, since the question is whether the second load uses the
// plane of the first again.
TEST(EnvironmentShadows, PlaneOptimalSetupsShareOnePlane)
{
    TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Written out by hand to set the up axis. With no plane attributes the plane is the ground
    // through the origin: its normal is the up axis, here z, and d is 0.
    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        "<scene upAxis='z'><environment>"
        "<shadows technique='textureModulative'><shadowCameraSetup type='planeoptimal'/></shadows>"
        "</environment></scene>");
    Ogre::MovablePlane* plane = scene.GetShadowOptimalPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getName(), "_shadowOptimalPlane");
    EXPECT_EQ(plane->normal, Ogre::Vector3::UNIT_Z);
    EXPECT_FLOAT_EQ(plane->d, 0);

    TarnTest::LoadSceneTextInto(
        scene, sceneManager,
        EnvironmentXml("<shadows technique='textureModulative'><shadowCameraSetup type='planeoptimal'"
                       " planeX='1' planeY='0' planeZ='0' planeD='4'/></shadows>"));
    // The same pointer as before, now with the values of the second text. A set-up made earlier
    // that refers to this plane therefore sees the change too.
    EXPECT_EQ(scene.GetShadowOptimalPlane(), plane);
    EXPECT_EQ(plane->normal, Ogre::Vector3::UNIT_X);
    EXPECT_FLOAT_EQ(plane->d, 4);
    // The engine's set-up refers to the scene's plane: replace it before the scene goes.
    sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    sceneManager->setShadowCameraSetup(Ogre::DefaultShadowCameraSetup::create());
}

// The two errors differ in type: a word the format does not know is an invalid parameter, while a
// caster material that cannot be found is an identity error.
TEST(EnvironmentShadows, UnknownTechniqueAndMaterialsAreErrors)
{
    EXPECT_THROW(LoadSceneText(EnvironmentXml("<shadows technique='soft'/>")), Ogre::InvalidParametersException);
    EXPECT_THROW(LoadSceneText(EnvironmentXml("<shadows technique='textureModulative'>"
                                              "<shadowTextures shadowCasterMaterial='No/Such/Caster'/></shadows>")),
                 Ogre::ItemIdentityException);
}

// The text asks for additive stencil shadows, so finding none shows that the element was skipped.
TEST(EnvironmentShadows, IgnoreShadowsLeavesTheEngineAlone)
{
    const auto loaded =
        LoadSceneText(EnvironmentXml("<shadows technique='stencilAdditive'/>"), TarnScene::IGNORE_SHADOWS);
    EXPECT_EQ(loaded.sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
}

// --- Default lighting -----------------------------------------------------------------------

TEST(EnvironmentDefaultLighting, YAndZUpScenes)
{
    struct Case
    {
        const char* upAxis;
        const char* ambient;
        Ogre::Vector3 position;
        Ogre::ColourValue expectedAmbient;
    };
    const Case cases[] = {
        {"y", "", Ogre::Vector3(-1, 1, 0), Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1)},
        {"z", "", Ogre::Vector3(-1, 0, 1), Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1)},
        {"z", "<colourAmbient r='0.3' g='0.3' b='0.3'/>", Ogre::Vector3(-1, 0, 1),
         Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1)},
        {"y", "<colourAmbient r='1' g='1' b='1'/>", Ogre::Vector3(-1, 1, 0), Ogre::ColourValue(0.7f, 0.7f, 0.7f, 1)},
    };
    for (const Case& c : cases)
    {
        const auto loaded = LoadSceneText(std::string("<scene upAxis='") + c.upAxis + "'><environment>" + c.ambient +
                                              "</environment></scene>",
                                          TarnScene::DEFAULT_LIGHTING);
        ASSERT_TRUE(loaded.sceneManager->hasLight("__defaultDirectionalLight")) << c.upAxis;
        const Ogre::Light* light = loaded.sceneManager->getLight("__defaultDirectionalLight");
        EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL);
        EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetLightPosition(light), c.position) << c.upAxis;
        // Compares directions and not lengths: the negated position has a length of about 1.41, so
        // comparing the vectors themselves would not do.
        EXPECT_TRUE(Tarn::DeprecatedEngineCalls::GetLightDirection(light).directionEquals(-c.position,
                                                                                          Ogre::Radian(1e-4f)))
            << c.upAxis << " " << Tarn::DeprecatedEngineCalls::GetLightDirection(light);
        EXPECT_EQ(light->getDiffuseColour(), Ogre::ColourValue(0.9f, 0.9f, 0.9f, 1));
        // The light hangs on no node, so its position and direction are set on the light itself
        // and read back from there.
        EXPECT_EQ(light->getParentSceneNode(), nullptr);
        EXPECT_EQ(loaded.sceneManager->getAmbientLight(), c.expectedAmbient) << c.upAxis << c.ambient;
    }
}

// The option is set here as well. A single light in the file, of whatever name, is enough to keep
// the default one out, so the scene is not lit twice.
TEST(EnvironmentDefaultLighting, AScenesOwnLightReplacesIt)
{
    const auto loaded = LoadSceneText(SceneXml("<light name='Sun' type='directional'/>"), TarnScene::DEFAULT_LIGHTING);
    EXPECT_TRUE(loaded.sceneManager->hasLight("Sun"));
    EXPECT_FALSE(loaded.sceneManager->hasLight("__defaultDirectionalLight"));
}

} // namespace
