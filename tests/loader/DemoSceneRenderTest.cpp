// The demonstration scene (tests/data/demo) rendered for real: its reflection and its shadow must
// change the pixels they fall on, compared with the same scene without them.
#include "TarnTestEnvironment.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderTexture.h>
#include <OgreScriptCompiler.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cstdlib>

namespace {

using Tarn::TarnScene;

const char* const DEMO_GROUP = "Demo";
const char* const REFLECTION_TEXTURE = "DemoReflection";
const char* const VIEW_TEXTURE = "DemoView";
const unsigned int VIEW_WIDTH = 320;
const unsigned int VIEW_HEIGHT = 240;

struct Image
{
    std::vector<Ogre::uint8> rgba = std::vector<Ogre::uint8>(VIEW_WIDTH * VIEW_HEIGHT * 4);

    /// The mean colour of the square of the given half size around a pixel, within the picture.
    Ogre::ColourValue Average(const Ogre::Vector2& centre, int halfSize = 3) const
    {
        Ogre::ColourValue sum(0, 0, 0, 0);
        int count = 0;
        const int centreX = std::clamp(int(centre.x), halfSize, int(VIEW_WIDTH) - 1 - halfSize);
        const int centreY = std::clamp(int(centre.y), halfSize, int(VIEW_HEIGHT) - 1 - halfSize);
        for (int y = centreY - halfSize; y <= centreY + halfSize; ++y)
            for (int x = centreX - halfSize; x <= centreX + halfSize; ++x)
            {
                const Ogre::uint8* pixel = &rgba[(size_t(y) * VIEW_WIDTH + size_t(x)) * 4];
                sum += Ogre::ColourValue(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, 0);
                ++count;
            }
        return sum / Ogre::Real(count);
    }
};

Ogre::Real Luminance(const Ogre::ColourValue& colour)
{
    return 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
}

/// How much redder than grey a colour is.
Ogre::Real Redness(const Ogre::ColourValue& colour)
{
    return colour.r - (colour.g + colour.b) / 2;
}

void EnsureDemoGroup()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceGroupExists(DEMO_GROUP))
        return;
    groups.createResourceGroup(DEMO_GROUP);
    groups.addResourceLocation(TarnTest::TestDataPath("demo"), "FileSystem", DEMO_GROUP);
    groups.initialiseResourceGroup(DEMO_GROUP);
    // The engine draws any shadows with programs of its own media, looked up in its internal
    // group, which the test engine has initialised without them.
    groups.addResourceLocation(std::string(TARN_OGRE_MEDIA_DIR) + "/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
    Ogre::DataStreamPtr programs = groups.openResource("ShadowVolumeExtude.program", Ogre::RGN_INTERNAL);
    Ogre::ScriptCompilerManager::getSingleton().parseScript(programs, Ogre::RGN_INTERNAL);
}

/// The picture of the scene's viewer camera, drawn off the window so that it can be read back.
Ogre::RenderTarget* ViewTarget()
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    Ogre::TexturePtr texture = textures.getByName(VIEW_TEXTURE, DEMO_GROUP);
    if (!texture)
        texture = textures.createManual(VIEW_TEXTURE, DEMO_GROUP, Ogre::TEX_TYPE_2D, VIEW_WIDTH, VIEW_HEIGHT, 0,
                                        Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    return target;
}

/// Writes the picture when TARN_DEMO_SCREENSHOTS names a folder, for a look by eye.
void KeepScreenshot(Ogre::RenderTarget* target, const std::string& name)
{
    if (const char* folder = std::getenv("TARN_DEMO_SCREENSHOTS"))
        target->writeContentsToFile(std::string(folder) + "/" + name + ".png");
}

/// Where a world point shows in the view.
Ogre::Vector2 ScreenPoint(const Ogre::Camera* camera, const Ogre::Vector3& world)
{
    const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
    return Ogre::Vector2((clip.x + 1) / 2 * VIEW_WIDTH, (1 - clip.y) / 2 * VIEW_HEIGHT);
}

/// What one load and picture of the demonstration scene leave with the engine beyond the scene
/// manager: the plane meshes, the reflection texture that the floor material holds on to, and
/// the view's viewport. They go, even after a failed load, so that the next load starts afresh.
class DemoLeftovers
{
public:
    DemoLeftovers() = default;
    DemoLeftovers(const DemoLeftovers&) = delete;
    DemoLeftovers& operator=(const DemoLeftovers&) = delete;
    ~DemoLeftovers()
    {
        Ogre::MaterialManager::getSingleton().getByName("Demo/Floor", DEMO_GROUP)->unload();
        Ogre::TextureManager::getSingleton().remove(REFLECTION_TEXTURE, DEMO_GROUP);
        for (const char* mesh : {"Floor", "Panel"})
            Ogre::MeshManager::getSingleton().remove(mesh, DEMO_GROUP);
        if (const Ogre::TexturePtr view = Ogre::TextureManager::getSingleton().getByName(VIEW_TEXTURE, DEMO_GROUP))
            view->getBuffer()->getRenderTarget()->removeAllViewports();
    }
};

/// The point of the floor where the viewer sees the reflection of the panel's centre: the
/// panel's centre mirrored below the floor.
const Ogre::Vector3 MIRRORED_PANEL_CENTRE(0, -2, 0);
/// A point of the panel's shadow: the sun (direction 1, -1, 0.3) casts the panel point
/// (1, 2, 0) onto the floor here. The reflection of the panel lies farther towards the viewer.
const Ogre::Vector3 SHADOWED_FLOOR_POINT(3, 0, 0.6f);

/// What the viewer sees at the two points of interest.
struct DemoPicture
{
    Ogre::ColourValue reflection;
    Ogre::ColourValue shadow;
};

/// Loads the demonstration scene with the options, optionally keeps the reflection texture
/// from drawing anything, and renders one frame through the viewer camera.
DemoPicture RenderDemo(Ogre::uint32 options, bool reflection, const std::string& name)
{
    EnsureDemoGroup();
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Image image;
    DemoPicture picture;
    {
        const DemoLeftovers leftovers;
        TarnScene scene;
        scene.Load("demo.scene", TarnTest::EngineEnvironment::Window(), options | TarnScene::RESOURCE_GROUP_ONLY,
                   sceneManager, nullptr, nullptr, DEMO_GROUP);
        if (!reflection)
            scene.GetRenderTextures().at(0)->viewports[0]->setVisibilityMask(0);

        Ogre::RenderTarget* view = ViewTarget();
        Ogre::Camera* camera = sceneManager->getCamera("ViewCam");
        Ogre::Viewport* viewport = view->addViewport(camera);
        viewport->setBackgroundColour(scene.GetBackgroundColour());
        // The engine's frame updates the reflection texture; the view is drawn after it.
        TarnTest::EngineEnvironment::Root()->renderOneFrame();
        view->update(false);
        const Ogre::PixelBox box(VIEW_WIDTH, VIEW_HEIGHT, 1, Ogre::PF_BYTE_RGBA, image.rgba.data());
        view->copyContentsToMemory(box, box);
        KeepScreenshot(view, name);
        picture.reflection = image.Average(ScreenPoint(camera, MIRRORED_PANEL_CENTRE));
        picture.shadow = image.Average(ScreenPoint(camera, SHADOWED_FLOOR_POINT));
    }
    return picture;
}

TEST(DemoScene, LoadsEveryFeature)
{
    EnsureDemoGroup();
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    const DemoLeftovers leftovers;
    TarnScene scene;
    scene.Load("demo.scene", TarnTest::EngineEnvironment::Window(), TarnScene::RESOURCE_GROUP_ONLY, sceneManager,
               nullptr, nullptr, DEMO_GROUP);
    EXPECT_EQ(sceneManager->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_FLOAT_EQ(sceneManager->getFogEnd(), 60);
    EXPECT_TRUE(sceneManager->isSkyDomeEnabled());
    EXPECT_EQ(sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    EXPECT_TRUE(sceneManager->hasBillboardSet("Lamps"));
    ASSERT_EQ(scene.GetRenderTextures().size(), 1u);
    EXPECT_EQ(scene.GetRenderTextures()[0]->reflectionPlane, scene.GetMovablePlane("Floor"));
    EXPECT_TRUE(sceneManager->getCamera("ReflectionCam")->isReflected());
}

TEST(DemoScene, TheFloorReflectsThePanel)
{
    const DemoPicture mirrored = RenderDemo(0, true, "demo");
    const DemoPicture plain = RenderDemo(0, false, "demo-without-reflection");
    EXPECT_GT(Redness(mirrored.reflection), Redness(plain.reflection) + 0.15f)
        << "with " << mirrored.reflection << " without " << plain.reflection;
    // Away from the panel's reflection the two pictures agree.
    EXPECT_NEAR(Redness(mirrored.shadow), Redness(plain.shadow), 0.05f);
}

TEST(DemoScene, ThePanelShadowsTheFloor)
{
    const DemoPicture shadowed = RenderDemo(0, true, "demo");
    const DemoPicture unshadowed = RenderDemo(TarnScene::IGNORE_SHADOWS, true, "demo-without-shadows");
    EXPECT_LT(Luminance(shadowed.shadow), Luminance(unshadowed.shadow) * 0.8f)
        << "with " << shadowed.shadow << " without " << unshadowed.shadow;
    // The panel's reflection is not in shadow.
    EXPECT_NEAR(Luminance(shadowed.reflection), Luminance(unshadowed.reflection), 0.05f);
}

} // namespace
