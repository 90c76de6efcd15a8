// What the view aids draw, read as numbers: the grid lies flat on the ground of the scene's up
// axis and spans the scene, and the orthographic view shows at the framing distance what the
// perspective view shows there. And the table they are all made from: every aid is found by its
// key and by its page name, none shares either with another.
#include "ViewAids.h"

#include "TarnTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using OgreBites::ViewAid;
using OgreBites::ViewAids;

namespace {

constexpr Ogre::Real sceneSize = 8;

/// The lines a shown aid put under the root; null when there are none.
const Ogre::ManualObject* LinesUnderRoot(Ogre::SceneManager& sceneManager)
{
    for (Ogre::Node* child : sceneManager.getRootSceneNode()->getChildren())
        for (Ogre::MovableObject* object : static_cast<Ogre::SceneNode*>(child)->getAttachedObjects())
            if (auto* lines = dynamic_cast<const Ogre::ManualObject*>(object))
                return lines;
    return nullptr;
}

/// The size of the grid along X, Y and Z.
Ogre::Vector3 GridExtent(Ogre::SceneManager& sceneManager)
{
    const Ogre::ManualObject* grid = LinesUnderRoot(sceneManager);
    if (grid == nullptr)
        return Ogre::Vector3(-1);
    EXPECT_TRUE(grid->isVisible());
    const Ogre::AxisAlignedBox& box = grid->getBoundingBox();
    EXPECT_TRUE(box.getCenter().positionEquals(Ogre::Vector3::ZERO)) << "the grid is centred on the origin";
    return box.getSize();
}

struct GroundCase
{
    const char* name;
    bool upIsZ;
    Ogre::Vector3 extent;  ///< the grid's size: flat along the up axis, twice the scene's size across
};

void PrintTo(const GroundCase& ground, std::ostream* out)
{
    *out << ground.name;
}

class GridGround : public ::testing::TestWithParam<GroundCase>
{
protected:
    Ogre::SceneManager& sceneManager = *TarnTest::FreshSceneManager();
    Ogre::Camera& camera = *sceneManager.getCamera("TestCamera");
};

TEST_P(GridGround, LiesFlatOnTheGroundOfTheUpAxis)
{
    ViewAids aids(sceneManager, camera, sceneSize, GetParam().upIsZ);
    aids.toggle(ViewAid::Grid);
    EXPECT_EQ(GridExtent(sceneManager), GetParam().extent);
}

TEST_P(GridGround, LiesOnTheNewGroundWhenTheUpAxisChangesWhileShown)
{
    ViewAids aids(sceneManager, camera, sceneSize, !GetParam().upIsZ);
    aids.toggle(ViewAid::Grid);
    aids.standOn(GetParam().upIsZ);
    EXPECT_EQ(GridExtent(sceneManager), GetParam().extent);
}

INSTANTIATE_TEST_SUITE_P(UpAxes, GridGround,
                         ::testing::Values(GroundCase{"YUp", false, Ogre::Vector3(16, 0, 16)},
                                           GroundCase{"ZUp", true, Ogre::Vector3(16, 16, 0)}),
                         [](const ::testing::TestParamInfo<GroundCase>& info) { return info.param.name; });

/// Where a world point lands in the camera's picture, both coordinates within [-1, 1] inside it.
Ogre::Vector2 OnScreen(const Ogre::Camera& camera, const Ogre::Vector3& point)
{
    const Ogre::Vector3 projected = camera.getProjectionMatrix() * (camera.getViewMatrix() * point);
    return Ogre::Vector2(projected.x, projected.y);
}

struct FramingCase
{
    const char* name;
    Ogre::Real fieldOfViewYDegrees;
    Ogre::Real aspect;
    Ogre::Real distance;
};

void PrintTo(const FramingCase& framing, std::ostream* out)
{
    *out << framing.name;
}

class OrthoWindow : public ::testing::TestWithParam<FramingCase>
{
protected:
    Ogre::SceneManager& sceneManager = *TarnTest::FreshSceneManager();
    Ogre::Camera& camera = *sceneManager.getCamera("TestCamera");

    /// The corner of the perspective picture at the framing distance, the camera at the origin
    /// looking down -Z.
    Ogre::Vector3 PerspectiveCorner() const
    {
        const FramingCase& framing = GetParam();
        const Ogre::Real halfHeight = framing.distance * std::tan(Ogre::Degree(framing.fieldOfViewYDegrees).valueRadians() / 2);
        return Ogre::Vector3(halfHeight * framing.aspect, halfHeight, -framing.distance);
    }
};

TEST_P(OrthoWindow, ShowsAtTheFramingDistanceWhatThePerspectiveViewShowsThere)
{
    const FramingCase& framing = GetParam();
    camera.setFOVy(Ogre::Degree(framing.fieldOfViewYDegrees));
    camera.setAspectRatio(framing.aspect);
    camera.setNearClipDistance(framing.distance / 100);
    camera.setFarClipDistance(framing.distance * 10);
    ASSERT_TRUE(OnScreen(camera, PerspectiveCorner()).positionEquals(Ogre::Vector2(1, 1), 1e-4f))
        << "the corner is not the perspective picture's own";

    ViewAids aids(sceneManager, camera, sceneSize, false);
    aids.toggle(ViewAid::Ortho);
    aids.followDistance(framing.distance);
    ASSERT_EQ(camera.getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
    const Ogre::Vector2 corner = OnScreen(camera, PerspectiveCorner());
    EXPECT_NEAR(corner.x, 1, 1e-4f) << "the orthographic picture is not as wide as the framing";
    EXPECT_NEAR(corner.y, 1, 1e-4f) << "the orthographic picture is not as high as the framing";
    // Nearer or farther changes nothing in an orthographic picture.
    const Ogre::Vector2 nearer = OnScreen(camera, PerspectiveCorner() * Ogre::Vector3(1, 1, 0.5f));
    EXPECT_TRUE(nearer.positionEquals(corner, 1e-4f));
}

TEST_P(OrthoWindow, GoesBackToThePerspectiveViewWhenSwitchedOff)
{
    ViewAids aids(sceneManager, camera, sceneSize, false);
    aids.toggle(ViewAid::Ortho);
    aids.followDistance(GetParam().distance);
    aids.toggle(ViewAid::Ortho);
    EXPECT_EQ(camera.getProjectionType(), Ogre::PT_PERSPECTIVE);
}

INSTANTIATE_TEST_SUITE_P(Framings, OrthoWindow,
                         ::testing::Values(FramingCase{"NarrowNear", 30, 4.0f / 3, 2},
                                           FramingCase{"WideFar", 75, 16.0f / 9, 250},
                                           FramingCase{"TallMid", 45, 0.5f, 20}),
                         [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST(ViewAidTable, FindsEveryAidByItsOwnKeyAndName)
{
    std::set<OIS::KeyCode> keys;
    std::set<std::string> names;
    for (const OgreBites::ViewAidRow& row : OgreBites::viewAidTable)
    {
        EXPECT_TRUE(keys.insert(row.key).second) << row.name << " shares its key";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is listed twice";
        EXPECT_EQ(OgreBites::viewAidForKey(row.key), row.aid) << row.name;
        EXPECT_EQ(OgreBites::viewAidNamed(row.name), row.aid) << row.name;
        EXPECT_STRNE(row.label, "") << row.name;
        EXPECT_STRNE(row.keyName, "") << row.name;
    }
    // The viewer's other keys and a name the page might send by mistake toggle nothing.
    for (OIS::KeyCode other : {OIS::KC_C, OIS::KC_P, OIS::KC_F, OIS::KC_U, OIS::KC_5, OIS::KC_1})
        EXPECT_EQ(OgreBites::viewAidForKey(other), std::nullopt) << other;
    EXPECT_EQ(OgreBites::viewAidNamed("Grid"), std::nullopt);
    EXPECT_EQ(OgreBites::viewAidNamed(""), std::nullopt);
}

} // namespace
