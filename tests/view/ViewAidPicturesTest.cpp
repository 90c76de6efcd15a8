// What each view aid draws, as a picture: a few coloured boxes on the ground seen from above at a
// slant, drawn into a small render texture with one aid on and compared with its reference in
// tests/view/reference with the render suite's tolerance. TARN_VIEW_AID_PICTURES names a folder
// to write the pictures into (to make the references again, or to look at them).
#include "ViewAids.h"

#include "PictureComparison.h"
#include "TarnTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

using OgreBites::ViewAid;
using OgreBites::ViewAids;

namespace {

constexpr int pictureWidth = 160;
constexpr int pictureHeight = 120;
// The longest side of the boxes' bounds, give or take: the grid spans twice this.
constexpr Ogre::Real sceneSize = 6;
const Ogre::Vector3 cameraPlace(5, 4.5f, 6.5f);

Ogre::MaterialPtr ColouredMaterial(const std::string& name, const Ogre::ColourValue& colour)
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, TarnTest::TEST_GROUP))
        return materials.getByName(name, TarnTest::TEST_GROUP);
    Ogre::MaterialPtr material = materials.create(name, TarnTest::TEST_GROUP);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setAmbient(colour * 0.4f);
    pass->setDiffuse(colour);
    return material;
}

void AddBox(Ogre::SceneManager& sceneManager, const Ogre::Vector3& at, const Ogre::Vector3& size,
            const Ogre::ColourValue& colour, const std::string& name)
{
    Ogre::Entity* box = sceneManager.createEntity(name, TarnTest::CUBE_MESH, TarnTest::TEST_GROUP);
    box->setMaterial(ColouredMaterial("ViewAidPictures/" + name, colour));
    Ogre::SceneNode* node = sceneManager.getRootSceneNode()->createChildSceneNode(name);
    node->setPosition(at);
    node->setScale(size);
    node->attachObject(box);
}

class ViewAidPicture : public ::testing::TestWithParam<std::optional<ViewAid>>
{
protected:
    void SetUp() override
    {
        sceneManager.setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
        Ogre::Light* sun = sceneManager.createLight("Sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        Ogre::SceneNode* sunNode = sceneManager.getRootSceneNode()->createChildSceneNode();
        sunNode->setDirection(Ogre::Vector3(-0.4f, -1, -0.6f).normalisedCopy(), Ogre::Node::TS_WORLD);
        sunNode->attachObject(sun);
        // Three boxes at three depths (the orthographic view draws them alike in size), none of
        // them in front of the axes at the origin.
        AddBox(sceneManager, Ogre::Vector3(-2, 0.75f, 1.5f), Ogre::Vector3(1.5f), Ogre::ColourValue(0.85f, 0.3f, 0.2f),
               "Near");
        AddBox(sceneManager, Ogre::Vector3(-2, 1, -2.5f), Ogre::Vector3(1, 2, 1), Ogre::ColourValue(0.2f, 0.7f, 0.3f),
               "Far");
        AddBox(sceneManager, Ogre::Vector3(1.5f, 0.5f, -2.5f), Ogre::Vector3(2, 1, 1),
               Ogre::ColourValue(0.25f, 0.4f, 0.9f), "Side");

        camera.setNearClipDistance(0.1f);
        camera.setFarClipDistance(100);
        camera.setFOVy(Ogre::Degree(45));
        camera.setAspectRatio(Ogre::Real(pictureWidth) / pictureHeight);
        camera.getParentSceneNode()->setPosition(cameraPlace);
        camera.getParentSceneNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    }

    void TearDown() override
    {
        if (texture)
            Ogre::TextureManager::getSingleton().remove(texture);
    }

    /// The picture the camera takes now, as a PNG file of the test's own (in the folder of
    /// TARN_VIEW_AID_PICTURES when `kept`).
    std::string TakePicture(const std::string& name, bool kept = true)
    {
        if (!texture)
        {
            texture = Ogre::TextureManager::getSingleton().createManual(
                "ViewAidPicture", TarnTest::TEST_GROUP, Ogre::TEX_TYPE_2D, pictureWidth, pictureHeight, 0,
                Ogre::PF_BYTE_RGB, Ogre::TU_RENDERTARGET);
            Ogre::Viewport* viewport = texture->getBuffer()->getRenderTarget()->addViewport(&camera);
            viewport->setBackgroundColour(Ogre::ColourValue(0.1f, 0.1f, 0.12f));
            viewport->setOverlaysEnabled(false);
        }
        Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
        target->update();
        Ogre::Image image(Ogre::PF_BYTE_RGB, pictureWidth, pictureHeight);
        target->copyContentsToMemory(image.getPixelBox(), image.getPixelBox());
        const char* folder = kept ? std::getenv("TARN_VIEW_AID_PICTURES") : nullptr;
        const std::filesystem::path file =
            folder ? std::filesystem::path(folder) / (name + ".png")
                   : std::filesystem::temp_directory_path() / ("tarn-view-aid-" + std::to_string(getpid()) + "-" + name + ".png");
        image.save(file.string());
        return file.string();
    }

    Ogre::SceneManager& sceneManager = *TarnTest::FreshSceneManager();
    Ogre::Camera& camera = *sceneManager.getCamera("TestCamera");
    Ogre::TexturePtr texture;
};

/// Of the pixels an aid draws (where the reference or the picture differs from the picture
/// without the aid), the share that differs from the reference: thin lines are too few pixels
/// for the whole picture's tolerance to see a line of the wrong colour or in the wrong place.
double ShareOfTheAidDrawnOtherwise(const TarnTest::RgbPicture& plain, const TarnTest::RgbPicture& reference,
                                   const TarnTest::RgbPicture& shown)
{
    const int threshold = TarnTest::PictureTolerance().threshold;
    int drawn = 0;
    int otherwise = 0;
    for (int y = 0; y < reference.Height(); ++y)
        for (int x = 0; x < reference.Width(); ++x)
        {
            const TarnTest::Rgb before = plain.At(x, y);
            if (TarnTest::ChannelDifference(before, reference.At(x, y)) <= threshold &&
                TarnTest::ChannelDifference(before, shown.At(x, y)) <= threshold)
                continue;
            ++drawn;
            if (TarnTest::ChannelDifference(reference.At(x, y), shown.At(x, y)) > threshold)
                ++otherwise;
        }
    return drawn == 0 ? 0 : double(otherwise) / drawn;
}

std::string PictureName(const std::optional<ViewAid>& aid)
{
    return aid ? std::string("aid-") + OgreBites::viewAidName(*aid) : std::string("aid-none");
}

TEST_P(ViewAidPicture, DrawsWhatItsReferenceShows)
{
    ViewAids aids(sceneManager, camera, sceneSize, false);
    const std::string plain = TakePicture(PictureName(GetParam()) + "-before", false);
    if (GetParam())
    {
        aids.toggle(*GetParam());
        // The framing distance: the orthographic view shows there what the perspective one did.
        aids.followDistance(cameraPlace.length());
    }
    const std::string name = PictureName(GetParam());
    const std::string shown = TakePicture(name);
    const std::string reference = std::string(TARN_VIEW_REFERENCE_DIR) + "/" + name + ".png";
    ASSERT_TRUE(std::filesystem::exists(reference)) << "no reference " << reference << " for " << shown;
    EXPECT_TRUE(TarnTest::WithinTolerance(reference, shown));
    if (GetParam())
    {
        const TarnTest::RgbPicture before = TarnTest::RgbPicture::Read(plain);
        const TarnTest::RgbPicture after = TarnTest::RgbPicture::Read(shown);
        EXPECT_FALSE(TarnTest::WithinTolerance(before, after)) << "the aid changed nothing in " << shown;
        const double share = ShareOfTheAidDrawnOtherwise(before, TarnTest::RgbPicture::Read(reference), after);
        // Renders here draw none of it otherwise; a wrong colour or place of one axis is a third.
        EXPECT_LE(share, 0.2) << "the aid draws otherwise than in " << reference << ": " << shown;
    }
    if (HasFailure())
        return;
    std::filesystem::remove(plain);
    if (!std::getenv("TARN_VIEW_AID_PICTURES"))
        std::filesystem::remove(shown);
}

std::vector<std::optional<ViewAid>> EveryAidAndNone()
{
    std::vector<std::optional<ViewAid>> cases{std::nullopt};
    for (const OgreBites::ViewAidRow& row : OgreBites::viewAidTable)
        cases.emplace_back(row.aid);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Aids, ViewAidPicture, ::testing::ValuesIn(EveryAidAndNone()),
                         [](const ::testing::TestParamInfo<std::optional<ViewAid>>& info) {
                             return info.param ? std::string(OgreBites::viewAidName(*info.param)) : std::string("none");
                         });

} // namespace
