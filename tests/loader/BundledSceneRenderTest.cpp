// The bundled lift as the viewer loads it: lit by its own lights, and raised by "anim".
#include "TarnTestEnvironment.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cmath>

namespace {

using Tarn::TarnScene;

// The scene loads into a group of its own, apart from TEST_GROUP, where LiftPicture makes its
// texture.
const char* const BUNDLED_GROUP = "Bundled";
const unsigned int VIEW_SIZE = 256;

/// A picture of the scene seen from where the viewer's orbit camera starts: (0, 0, 1000),
/// looking at the origin.
class LiftPicture
{
public:
    // The viewport is cleared to the same colour that IsBackground compares with, so a pixel that
    // differs has been drawn on. The camera and texture names are fixed, so two pictures cannot
    // exist at once.
    LiftPicture(Ogre::SceneManager* sceneManager, const Ogre::ColourValue& background_) : background(background_)
    {
        camera = sceneManager->createCamera("LiftPictureCamera");
        camera->setNearClipDistance(10);
        camera->setAspectRatio(1);
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 1000));
        node->attachObject(camera);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        texture = Ogre::TextureManager::getSingleton().createManual(
            "LiftPicture", TarnTest::TEST_GROUP, Ogre::TEX_TYPE_2D, VIEW_SIZE, VIEW_SIZE, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        target->addViewport(camera)->setBackgroundColour(background);
    }
    ~LiftPicture()
    {
        // The viewport refers to the camera and goes first. Removing the texture then frees its
        // name for a later picture.
        target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(texture);
    }

    /// Renders and gives the share of the pixels that differ from the background between two
    /// heights of the world, across the lift's width.
    double ShareDrawnBetween(Ogre::Real lowY, Ogre::Real highY)
    {
        std::vector<Ogre::uint8> rgba(VIEW_SIZE * VIEW_SIZE * 4);
        // The engine applies animations once per frame number. Updating the target alone could
        // show the nodes as the previous frame left them, so a whole frame is rendered first.
        TarnTest::EngineEnvironment::Root()->renderOneFrame();
        target->update(false);
        const Ogre::PixelBox box(VIEW_SIZE, VIEW_SIZE, 1, Ogre::PF_BYTE_RGBA, rgba.data());
        target->copyContentsToMemory(box, box);
        // Rows count downwards, so the greater height gives the smaller row. lowY must not lie
        // above highY.
        const int top = ScreenRow(highY);
        const int bottom = ScreenRow(lowY);
        const int left = ScreenColumn(-250);
        const int right = ScreenColumn(250);
        int drawn = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (!IsBackground(&rgba[(size_t(y) * VIEW_SIZE + size_t(x)) * 4]))
                    ++drawn;
        // Both edges are counted, hence the + 1, which also keeps the divisor above zero when both
        // heights fall on one row.
        return double(drawn) / ((bottom - top + 1) * (right - left + 1));
    }

    bool CentreIsDrawn()
    {
        return ShareDrawnBetween(-5, 5) > 0;
    }

private:
    Ogre::Vector2 Project(const Ogre::Vector3& point) const
    {
        // Multiplying by the projection matrix also divides by w, so x and y run from -1 to 1
        // inside the picture. With the engine's default 45 degree view, y = 60 at the origin gives
        // about 0.145, which is row 109 of 256.
        const Ogre::Vector3 clip = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return Ogre::Vector2((clip.x + 1) / 2 * VIEW_SIZE, (1 - clip.y) / 2 * VIEW_SIZE);
    }
    int ScreenRow(Ogre::Real worldY) const
    {
        // A height outside the picture lands on its edge row, which keeps the pixel index inside
        // the buffer.
        return std::clamp(int(Project(Ogre::Vector3(0, worldY, 0)).y), 0, int(VIEW_SIZE) - 1);
    }
    int ScreenColumn(Ogre::Real worldX) const
    {
        return std::clamp(int(Project(Ogre::Vector3(worldX, 0, 0)).x), 0, int(VIEW_SIZE) - 1);
    }
    bool IsBackground(const Ogre::uint8* pixel) const
    {
        const Ogre::ColourValue colour(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f);
        // The differences of the three channels are added up; alpha is left out. Against black, a
        // sum of 12 steps of 255 (0.047) is still background and 13 (0.051) is drawn.
        return std::abs(colour.r - background.r) + std::abs(colour.g - background.g) +
                   std::abs(colour.b - background.b) < 0.05f;
    }

    Ogre::ColourValue background;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr texture;
    // Belongs to the texture's buffer and is valid only while the texture lives.
    Ogre::RenderTarget* target = nullptr;
};

void EnsureBundledGroup()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Creating a group whose name is taken throws, so an existing one is kept.
    if (!groups.resourceGroupExists(BUNDLED_GROUP))
        groups.createResourceGroup(BUNDLED_GROUP);
}

TEST(BundledScene, IsLitByItsOwnLightsAndRisesWithAnim)
{
    EnsureBundledGroup();
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnScene scene;
    scene.Load(std::string(TARN_RUN_MEDIA_DIR) + "/models/1.scene", TarnTest::EngineEnvironment::Window(),
               TarnScene::DEFAULT_LIGHTING, sceneManager, nullptr, nullptr, BUNDLED_GROUP);

    // The load asks for DEFAULT_LIGHTING, yet no default light may appear beside the three lights
    // of the file.
    EXPECT_FALSE(sceneManager->hasLight("__defaultDirectionalLight"));
    EXPECT_EQ(sceneManager->getMovableObjects("Light").size(), 3u);
    Ogre::AnimationState* anim = sceneManager->getAnimationState("anim");
    // Disabled, the animation moves nothing, so the first pictures show the lift lowered.
    EXPECT_FALSE(anim->getEnabled());
    EXPECT_FALSE(anim->getLoop());

    LiftPicture picture(sceneManager, scene.GetBackgroundColour());
    EXPECT_TRUE(picture.CentreIsDrawn()) << "the lift is not in the middle of the picture";
    // Lowered, the railings end below y = 50; raised, the platform stands between 145 and 269.
    const double lowered = picture.ShareDrawnBetween(60, 260);

    anim->setEnabled(true);
    // The state does not loop, so the time stays at the end; a looping one would wrap to 0 and
    // show the lift lowered again.
    anim->setTimePosition(anim->getLength());
    const double raised = picture.ShareDrawnBetween(60, 260);
    EXPECT_LT(lowered, 0.005);
    // Raised, the platform fills about half of that band.
    EXPECT_GT(raised, 0.25) << "the platform did not rise: " << lowered << " then " << raised;
    // The derived position is up to date because the last picture rendered a frame.
    EXPECT_NEAR(sceneManager->getSceneNode("Platform")->_getDerivedPosition().y, 145, 1);
}

} // namespace
