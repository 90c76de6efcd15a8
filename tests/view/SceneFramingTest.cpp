// The front view and the orbit range for boxes of several shapes, fields of view and aspects:
// every corner of the box is in the picture and between the clip planes, the box fills a fair
// share of the picture, and the camera stands upright on the scene's front axis.
#include "view/SceneFraming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TarnView;

namespace {

struct FramingCase
{
    const char* name;
    Ogre::AxisAlignedBox bounds;
    // The vertical field of view; the horizontal one follows from it and the aspect.
    Ogre::Real fieldOfViewYDegrees;
    // Width divided by height, so 0.5 is a picture twice as high as it is wide.
    Ogre::Real aspect;
    Tarn::Types::UpAxis upAxis;
};

void PrintTo(const FramingCase& framing, std::ostream* out)
{
    *out << framing.name;
}

Ogre::AxisAlignedBox Box(Ogre::Real minX, Ogre::Real minY, Ogre::Real minZ, Ogre::Real maxX, Ogre::Real maxY,
                         Ogre::Real maxZ)
{
    return Ogre::AxisAlignedBox(minX, minY, minZ, maxX, maxY, maxZ);
}

/// Where a world point appears: x and y as fractions of the picture's half width and half
/// height (within [-1, 1] when in the picture), z the distance in front of the camera.
Ogre::Vector3 InPicture(const CameraPlacement& placement, const Ogre::Vector3& point, Ogre::Radian fieldOfViewY,
                        Ogre::Real aspect)
{
    // Undoes the camera's place and then its rotation, which leaves the point in the camera's own
    // axes.
    const Ogre::Vector3 local = placement.orientation.Inverse() * (point - placement.position);
    // An OGRE camera looks along its negative Z axis, so the sign is turned to make distances in
    // front of it positive.
    const Ogre::Real depth = -local.z;
    // Half the height the picture covers at this depth: with 90 degrees it equals the depth, since
    // tan(45°) is 1. The point must not lie in the camera's own plane, where the depth is 0 and
    // the divisions below fail.
    const Ogre::Real halfHeight = depth * std::tan(fieldOfViewY.valueRadians() / 2);
    return Ogre::Vector3(local.x / (halfHeight * aspect), local.y / halfHeight, depth);
}

class FrontView : public ::testing::TestWithParam<FramingCase>
{
protected:
    Ogre::Radian FieldOfViewY() const { return Ogre::Degree(GetParam().fieldOfViewYDegrees); }
};

TEST_P(FrontView, ShowsEveryCornerBetweenTheClipPlanesAndFillsAFairShare)
{
    const FramingCase& framing = GetParam();
    const CameraPlacement placement = frontView(framing.bounds, FieldOfViewY(), framing.aspect, framing.upAxis);
    // The largest share of the half width or half height that a corner reaches, over all corners
    // and both directions.
    Ogre::Real widest = 0;
    for (const Ogre::Vector3& corner : framing.bounds.getAllCorners())
    {
        const Ogre::Vector3 seen = InPicture(placement, corner, FieldOfViewY(), framing.aspect);
        EXPECT_LE(std::abs(seen.x), 1) << corner;
        EXPECT_LE(std::abs(seen.y), 1) << corner;
        // The depth runs along the view axis, as the clip planes do, so it can be compared with
        // them directly.
        EXPECT_GT(seen.z, placement.nearClip) << corner;
        EXPECT_LT(seen.z, placement.farClip) << corner;
        widest = std::max({widest, std::abs(seen.x), std::abs(seen.y)});
    }
    // A camera far off would show all of it too, as a speck.
    EXPECT_GT(widest, 0.3);
}

TEST_P(FrontView, StandsOnTheFrontAxisWithTheScenesUpUp)
{
    const FramingCase& framing = GetParam();
    const CameraPlacement placement = frontView(framing.bounds, FieldOfViewY(), framing.aspect, framing.upAxis);
    const bool zUp = framing.upAxis == Tarn::Types::UP_AXIS_Z;
    const Ogre::Vector3 up = zUp ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y;
    // With Z up the front of the scene faces -Y, with Y up it faces +Z. The camera stands on that
    // side and looks back along -front.
    const Ogre::Vector3 front = zUp ? Ogre::Vector3::NEGATIVE_UNIT_Y : Ogre::Vector3::UNIT_Z;
    EXPECT_TRUE((placement.orientation * Ogre::Vector3::UNIT_Y).positionEquals(up, 1e-4f));
    EXPECT_TRUE((placement.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z).positionEquals(-front, 1e-4f));
    // Only the direction from the centre is checked here; normalising drops the distance.
    const Ogre::Vector3 offset = placement.position - framing.bounds.getCenter();
    EXPECT_TRUE(offset.normalisedCopy().positionEquals(front, 1e-4f)) << offset;
}

TEST_P(FrontView, OrbitKeepsTheWholeSceneBetweenTheClipPlanesAtEveryDistance)
{
    const FramingCase& framing = GetParam();
    const OrbitRange range = orbitRange(framing.bounds, FieldOfViewY(), framing.aspect);
    const CameraPlacement placement = frontView(framing.bounds, FieldOfViewY(), framing.aspect, framing.upAxis);
    // Half the box's diagonal is the radius of the sphere around it, about 0.87 for the unit cube.
    // Whatever the angle of the orbit, no corner is further than this from the centre.
    const Ogre::Real radius = framing.bounds.getHalfSize().length();
    EXPECT_TRUE(range.centre.positionEquals(framing.bounds.getCenter()));
    // The orbit has to start where the front view stands, or the camera would jump as orbiting
    // begins.
    EXPECT_FLOAT_EQ(range.startDistance, placement.position.distance(range.centre));
    // At the shortest distance the camera is still outside the sphere or on it, so it does not
    // enter the box.
    EXPECT_GE(range.minDistance, radius);
    EXPECT_LT(range.minDistance, range.startDistance);
    EXPECT_GT(range.maxDistance, range.startDistance);
    // From the greatest distance the furthest possible corner lies one radius behind the centre,
    // and the far plane must reach that as well.
    EXPECT_GE(placement.farClip, range.maxDistance + radius);
    EXPECT_GT(placement.nearClip, 0);
}

// The shapes make different limits decide: the board, 800 wide in a picture of aspect 0.5, is
// bound by its width, the tower, 300 high, by its height. The tiny box shows that sizes far below
// 1 are framed by their own scale, and the last two cases take the Z-up axes.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FrontView,
    ::testing::Values(FramingCase{"UnitCube", Box(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5), 45, 4.0f / 3, Tarn::Types::UP_AXIS_Y},
                      FramingCase{"OffCentreTower", Box(100, 0, -20, 110, 300, -10), 60, 16.0f / 9, Tarn::Types::UP_AXIS_Y},
                      FramingCase{"WideBoardInTallPicture", Box(-400, -1, -400, 400, 1, 400), 30, 0.5, Tarn::Types::UP_AXIS_Y},
                      FramingCase{"SmallThingInANarrowView", Box(0.01f, 0.02f, 0.03f, 0.02f, 0.03f, 0.05f), 10, 1, Tarn::Types::UP_AXIS_Y},
                      FramingCase{"ZUpRoom", Box(-5, -8, 0, 5, 8, 3), 45, 4.0f / 3, Tarn::Types::UP_AXIS_Z},
                      FramingCase{"ZUpWideView", Box(10, 20, 30, 12, 21, 40), 90, 2, Tarn::Types::UP_AXIS_Z}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// The parameterised tests run under the name Boxes/FrontView, so a plain test may share the suite
// name without needing a parameter.
TEST(FrontView, APointIsFramedLikeTheUnitBoxAroundIt)
{
    // A box without extent has radius 0 and gives no distance to stand at, so it is treated as a
    // box of size 1 around the same centre, here from (2.5, 3.5, 4.5) to (3.5, 4.5, 5.5).
    const Ogre::Vector3 point(3, 4, 5);
    const CameraPlacement atPoint =
        frontView(Ogre::AxisAlignedBox(point, point), Ogre::Degree(45), 1, Tarn::Types::UP_AXIS_Y);
    const CameraPlacement aroundPoint = frontView(Ogre::AxisAlignedBox(point - Ogre::Vector3(0.5f), point + Ogre::Vector3(0.5f)),
                                                  Ogre::Degree(45), 1, Tarn::Types::UP_AXIS_Y);
    EXPECT_TRUE(atPoint.position.positionEquals(aroundPoint.position, 1e-4f)) << atPoint.position;
    EXPECT_FLOAT_EQ(atPoint.nearClip, aroundPoint.nearClip);
}

struct BoundsChange
{
    const char* what;
    Ogre::AxisAlignedBox before;
    Ogre::AxisAlignedBox after;
    // True when the change is big enough for the view to be framed anew.
    bool aLot;
};

class BoundsChanges : public testing::TestWithParam<BoundsChange> {};

TEST_P(BoundsChanges, DecideWhetherAReloadedSceneIsFramedAgain)
{
    EXPECT_EQ(boundsChangedALot(GetParam().before, GetParam().after), GetParam().aLot) << GetParam().what;
}

// Takes half the edge, so a half of 1 gives a cube of size 2.
Ogre::AxisAlignedBox cube(const Ogre::Vector3& centre, Ogre::Real half)
{
    return Ogre::AxisAlignedBox(centre - Ogre::Vector3(half), centre + Ogre::Vector3(half));
}

// A default-constructed box is null and stands for a scene that shows nothing. In
// APartMovedALittle the centre shifts by 0.4 and the size grows from 2 to 2.4, which is not a lot;
// a shift of 2 at size 2 is, and so is a factor of three, whether growing or shrinking.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsChanges,
    testing::Values(BoundsChange{"TheSame", cube(Ogre::Vector3::ZERO, 1), cube(Ogre::Vector3::ZERO, 1), false},
                    BoundsChange{"APartMovedALittle", cube(Ogre::Vector3::ZERO, 1), cube(Ogre::Vector3(0.4f, 0, 0), 1.2f), false},
                    BoundsChange{"NothingBefore", Ogre::AxisAlignedBox(), cube(Ogre::Vector3::ZERO, 1), true},
                    BoundsChange{"NothingNow", cube(Ogre::Vector3::ZERO, 1), Ogre::AxisAlignedBox(), true},
                    BoundsChange{"ThreeTimesTheSize", cube(Ogre::Vector3::ZERO, 1), cube(Ogre::Vector3::ZERO, 3), true},
                    BoundsChange{"AThirdOfTheSize", cube(Ogre::Vector3::ZERO, 3), cube(Ogre::Vector3::ZERO, 1), true},
                    BoundsChange{"MovedByItsOwnSize", cube(Ogre::Vector3::ZERO, 1), cube(Ogre::Vector3(2, 0, 0), 1), true}),
    [](const testing::TestParamInfo<BoundsChange>& info) { return std::string(info.param.what); });

TEST(FrontView, RefusesAViewThatCannotBeFramed)
{
    const Ogre::AxisAlignedBox unit(Ogre::Vector3(-0.5), Ogre::Vector3(0.5));
    // Both ends of the range are refused: at 0 degrees the picture covers no height at any
    // distance, and at 180 the tangent of the half angle has no finite value.
    EXPECT_THROW(frontView(unit, Ogre::Degree(0), 1, Tarn::Types::UP_AXIS_Y), Ogre::InvalidParametersException);
    EXPECT_THROW(frontView(unit, Ogre::Degree(180), 1, Tarn::Types::UP_AXIS_Y), Ogre::InvalidParametersException);
    // An aspect of 0 means a picture without width, which no distance can fit a box into.
    // orbitRange is held to the same rule as frontView about its input.
    EXPECT_THROW(orbitRange(unit, Ogre::Degree(45), 0), Ogre::InvalidParametersException);
}

} // namespace
