// The orbit camera's rules, first as plain arithmetic, then on real scene nodes.
#include "OrbitCamera.h"
#include "OrbitRules.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <OISMouse.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One step against a limit, shared by the zoom and the pitch rule: `before` is a distance for the
// first and an angle in degrees for the second.
struct StepCase
{
    // Printed when the case fails.
    const char* what;
    Ogre::Real before;
    Ogre::Real step;
    bool accepted;
};

class ZoomRule : public testing::TestWithParam<StepCase> {};

TEST_P(ZoomRule, DropsStepsThatLeaveTheRange)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(OrbitRules::acceptsZoomStep(c.before, c.step), c.accepted) << c.what;
}

// The range is 1000 to 2000 with both ends allowed. A step that would leave it is dropped whole,
// not cut short: 1990 + 60 = 2050 is refused, although 10 of it would fit. From beyond the range a
// step back towards it counts even if it does not arrive: 2050 - 10 = 2040 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomRule,
    testing::Values(StepCase{"1990 + 60 passes 2000", 1990, 60, false},
                    StepCase{"1990 + 10 ends on 2000", 1990, 10, true},
                    StepCase{"wheel forwards at 1000", 1000, -60, false},
                    StepCase{"wheel backwards at 1000", 1000, 60, true},
                    StepCase{"1060 - 60 ends on 1000", 1060, -60, true},
                    StepCase{"inwards from beyond the top", 2050, -10, true},
                    StepCase{"no wheel motion at the limit", 2000, 0, true}));

class PitchRule : public testing::TestWithParam<StepCase> {};

TEST_P(PitchRule, DropsStepsThatPassALimit)
{
    const StepCase& c = GetParam();
    EXPECT_EQ(OrbitRules::acceptsPitchStep(c.before, c.step), c.accepted) << c.what;
}

// The range is -60 to 25 degrees, ends included: 20 + 5 = 25 passes and 20 + 5.5 = 25.5 does not.
// Steps away from a limit must pass, or the camera would stick there.
INSTANTIATE_TEST_SUITE_P(
    Cases, PitchRule,
    testing::Values(StepCase{"ends exactly on 25", 20, 5, true},
                    StepCase{"passes 25", 20, 5.5f, false},
                    StepCase{"ends exactly on -60", -50, -10, true},
                    StepCase{"passes -60", -50, -10.5f, false},
                    StepCase{"back down from the top", 25, -1, true},
                    StepCase{"back up from the bottom", -60, 1, true}));

TEST(ChaseFraction, IsThreeTimesTheFrameTime)
{
    EXPECT_FLOAT_EQ(OrbitRules::chaseFraction(0.1f), 0.3f);
    // After a third of a second the camera has covered the whole way. At least 1 is asked for, so
    // the test holds whether or not the rule caps the fraction.
    EXPECT_GE(OrbitRules::chaseFraction(1.0f / 3.0f), 1.0f);
}

// One engine for the whole executable: OGRE allows a single root per process. Scene nodes and
// cameras need no render system, only buffers in memory and the default material for the camera's frustum.
class Engine : public testing::Environment
{
public:
    void SetUp() override
    {
        // Made before the root, which takes a log manager that already exists instead of creating
        // its own.
        logs = std::make_unique<Ogre::LogManager>();
        // The last two arguments turn off debugger output and the log file, so a test run leaves
        // no file behind.
        logs->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    // Reverse order of creation, so that the root can still log while it shuts down. Done here
    // because the members are static and would otherwise live until the program's static objects
    // are destroyed.
    void TearDown() override
    {
        buffers.reset();
        root.reset();
        logs.reset();
    }

    static inline std::unique_ptr<Ogre::LogManager> logs;
    static inline std::unique_ptr<Ogre::Root> root;
    static inline std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

// Registered while static objects are initialised, before the tests run. GoogleTest owns the
// object and deletes it.
const testing::Environment* const engine = testing::AddGlobalTestEnvironment(new Engine);

// Each test gets its own scene manager, so the camera name can be used again and no node is left
// over from the test before.
class OrbitCameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sceneManager = Engine::root->createSceneManager();
        camera = sceneManager->createCamera("MainCam");
        orbit = std::make_unique<OrbitCamera>(camera);
    }
    void TearDown() override
    {
        // The orbit works on a camera of this scene manager, so it goes first.
        orbit.reset();
        Engine::root->destroySceneManager(sceneManager);
    }

    // One mouse event as the viewer would pass it on: motion first, then the wheel. All three
    // relative values are set, because `state` outlives the call and would repeat old motion.
    void mouse(int x, int y, int z)
    {
        state.X.rel = x;
        state.Y.rel = y;
        state.Z.rel = z;
        orbit->turnBy(state);
        orbit->zoomByWheel(z);
    }
    void wheel(int z) { mouse(0, 0, z); }
    void motion(int x, int y) { mouse(x, y, 0); }
    Ogre::Vector3 cameraPosition() const { return orbit->getCameraNode()->_getDerivedPosition(); }
    /// Where the goal is once the nodes are brought up to date, as a frame does.
    Ogre::Vector3 goal() const
    {
        sceneManager->getRootSceneNode()->_update(true, false);
        return orbit->getGoalNode()->_getDerivedPosition();
    }

    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<OrbitCamera> orbit;
    OIS::MouseState state;
};

// A scene read again may be far smaller or larger: the view carried over keeps the turn and
// pitch but comes within the new orbit's limits at once.
TEST_F(OrbitCameraTest, APoseCarriedIntoAnotherOrbitKeepsWithinItsLimits)
{
    orbit->rotate(30, -20);
    // Ten seconds are far more than the third of a second the chase needs, so the camera stands at
    // its goal when the pose is taken.
    orbit->update(10);
    const OrbitCamera::Pose far = orbit->pose();
    ASSERT_GT(far.distance, 999);
    OrbitRules::DistanceLimits small;
    small.min = 10;
    small.start = 20;
    small.max = 50;
    OrbitCamera smaller(sceneManager->createCamera("Smaller"), Ogre::Vector3(1, 2, 3), small);
    smaller.restore(far);
    // A distance of about 1000 is cut to the maximum of 50, unlike a zoom step, which would be
    // dropped. The camera itself must be there too, without an update in between.
    EXPECT_NEAR(smaller.goalDistance(), 50, 1e-3);
    EXPECT_FLOAT_EQ(smaller.totalPitch(), far.pitch);
    EXPECT_NEAR(smaller.getCameraNode()->_getDerivedPosition().distance(Ogre::Vector3(1, 2, 3)), 50, 1e-3)
        << "the camera eases in from outside the new limits";

    OrbitCamera::Pose near = far;
    // The other end: 1 is raised to the minimum of 10.
    near.distance = 1;
    smaller.restore(near);
    EXPECT_NEAR(smaller.goalDistance(), 10, 1e-3);
}

TEST_F(OrbitCameraTest, StartsAtAThousandOnZLookingAtTheOrigin)
{
    EXPECT_EQ(cameraPosition(), Ogre::Vector3(0, 0, 1000));
    EXPECT_FLOAT_EQ(orbit->goalDistance(), 1000);
    EXPECT_EQ(camera->getParentSceneNode(), orbit->getCameraNode());
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 1);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 1000000);
    EXPECT_FALSE(orbit->rotating);
    orbit->update(0.016f);
    EXPECT_TRUE(camera->getDerivedDirection().positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Z));
}

// A wheel value of 120 is a step of -60: 1000 - 60 = 940 lies below the minimum and is dropped.
// The opposite turn gives 1000 + 60 = 1060.
TEST_F(OrbitCameraTest, WheelForwardsAtTheStartDoesNothingAndBackwardsZoomsOut)
{
    wheel(120);
    EXPECT_FLOAT_EQ(orbit->goalDistance(), 1000);
    wheel(-120);
    EXPECT_FLOAT_EQ(orbit->goalDistance(), 1060);
}

TEST_F(OrbitCameraTest, ZoomStopsShortOfTheFarLimitAndTakesAStepEndingOnIt)
{
    orbit->zoom(0.99f);  // 1000 -> 1990
    ASSERT_NEAR(orbit->goalDistance(), 1990, 0.01);
    // zoom takes a fraction of the current distance, so dividing by it asks for exactly 60 units:
    // 1990 + 60 = 2050 is dropped, while the 10 units below end on 2000.
    orbit->zoom(60 / orbit->goalDistance());
    EXPECT_NEAR(orbit->goalDistance(), 1990, 0.01);
    orbit->zoom(10 / orbit->goalDistance());
    EXPECT_NEAR(orbit->goalDistance(), 2000, 0.01);
}

TEST_F(OrbitCameraTest, MotionTurnsOnlyWhileRotating)
{
    motion(100, 50);
    EXPECT_EQ(orbit->getPivotNode()->getOrientation(), Ogre::Quaternion::IDENTITY);
    orbit->rotating = true;
    motion(-100, 0);  // +10 degrees of yaw
    const Ogre::Vector3 goal = orbit->getGoalNode()->_getDerivedPosition();
    // A yaw moves the goal along a circle of radius 1000, here to x = 1000 * sin(10°), about
    // 173.6, at unchanged height.
    EXPECT_NEAR(goal.x, 1000 * std::sin(Ogre::Degree(10).valueRadians()), 0.01);
    EXPECT_NEAR(goal.y, 0, 0.01);
}

TEST_F(OrbitCameraTest, PitchStaysWithinItsLimitsAndYawHasNone)
{
    orbit->rotate(0, 25);
    EXPECT_FLOAT_EQ(orbit->totalPitch(), 25);
    orbit->rotate(0, 0.5f);
    EXPECT_FLOAT_EQ(orbit->totalPitch(), 25);
    // From 25 this step ends exactly on -60, so it is taken whole; the next degree is not.
    orbit->rotate(0, -85);
    EXPECT_FLOAT_EQ(orbit->totalPitch(), -60);
    orbit->rotate(0, -1);
    EXPECT_FLOAT_EQ(orbit->totalPitch(), -60);
    const Ogre::Quaternion before = orbit->getPivotNode()->getOrientation();
    for (int i = 0; i < 4; ++i)
        orbit->rotate(90, 0);
    // A full turn may bring the quaternion back negated, which is the same rotation, so the angle
    // between the two is compared and not their components.
    EXPECT_TRUE(orbit->getPivotNode()->getOrientation().equals(before, Ogre::Degree(0.01f)));
}

// The fraction applies to the way still left, not to the whole: 1000 + 0.3 * 500 = 1150, then 1150
// + 0.3 * 350 = 1255. A frame of a third of a second covers the rest.
TEST_F(OrbitCameraTest, CameraCoversThreeTimesTheFrameTimeOfTheWayEachFrame)
{
    orbit->zoom(0.5f);  // goal at 1500, camera still at 1000
    orbit->update(0.1f);
    EXPECT_NEAR(cameraPosition().z, 1000 + 500 * 0.3f, 0.01);
    orbit->update(0.1f);
    EXPECT_NEAR(cameraPosition().z, 1150 + 350 * 0.3f, 0.01);
    orbit->update(1.0f / 3.0f);
    EXPECT_NEAR(cameraPosition().z, 1500, 0.01);
}

TEST_F(OrbitCameraTest, PansWithThePointerAndTakesTheCameraAlong)
{
    state.Y.rel = 0;
    state.X.rel = 100;
    orbit->panBy(state, 800);
    // 100 of 800 pixels at 1000 away: an eighth of the view's height there, the other way.
    const Ogre::Real shift = OrbitRules::panUnitsPerPixel(1000, camera->getFOVy(), 800) * 100;
    EXPECT_NEAR(shift, 2 * 1000 * std::tan(camera->getFOVy().valueRadians() / 2) / 8, 1e-3);
    EXPECT_TRUE(orbit->orbitCentre().positionEquals(Ogre::Vector3(-shift, 0, 0), 1e-3f)) << orbit->orbitCentre();
    // Checked before any update: the pan moves the camera at once, without the chase that zoom
    // goes through.
    EXPECT_TRUE(cameraPosition().positionEquals(Ogre::Vector3(-shift, 0, 1000), 1e-3f)) << cameraPosition();
    orbit->update(0.016f);
    EXPECT_TRUE(orbit->getPivotNode()->getPosition().positionEquals(Ogre::Vector3(-shift, 0, 0), 1e-3f));
    EXPECT_EQ(orbit->getGoalNode()->getPosition(), Ogre::Vector3(0, 0, 1000)) << "the pan changed the distance";
}

TEST_F(OrbitCameraTest, FrameLooksAtTheNewCentreFromTheStartDistanceTheSameWay)
{
    orbit->rotate(30, -10);
    const Ogre::Quaternion turn = orbit->getPivotNode()->getOrientation();
    OrbitRules::DistanceLimits limits;
    limits.min = 2;
    limits.start = 10;
    limits.max = 40;
    orbit->frame(Ogre::Vector3(5, 6, 7), limits);
    EXPECT_EQ(orbit->orbitCentre(), Ogre::Vector3(5, 6, 7));
    EXPECT_FLOAT_EQ(orbit->goalDistance(), 10);
    EXPECT_EQ(orbit->getPivotNode()->getOrientation(), turn);
    // The near plane follows the smallest distance: 0.002 for a minimum of 2, as it is 1 for the
    // default minimum of 1000.
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.002f);
    // Asks for 10 + 4 * 10 = 50, beyond the new maximum of 40 though far below the old range.
    orbit->zoom(4);
    EXPECT_FLOAT_EQ(orbit->goalDistance(), 10) << "the new limits do not hold";
}

class ZUpOrbitCameraTest : public OrbitCameraTest
{
protected:
    void SetUp() override
    {
        OrbitCameraTest::SetUp();
        orbit.reset();
        // The first orbit put the camera on a node, and an object can hang on only one node at a
        // time, so it is freed before the second orbit attaches it.
        camera->detachFromParent();
        orbit = std::make_unique<OrbitCamera>(camera, Ogre::Vector3::ZERO, OrbitRules::DistanceLimits{},
                                              Ogre::Vector3::UNIT_Z);
    }
};

TEST_F(ZUpOrbitCameraTest, StandsOnMinusYWithZUpAndTurnsAroundZ)
{
    EXPECT_TRUE(cameraPosition().positionEquals(Ogre::Vector3(0, -1000, 0), 1e-2f)) << cameraPosition();
    orbit->update(0.016f);
    EXPECT_TRUE(camera->getDerivedDirection().positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f)) << camera->getDerivedDirection();
    EXPECT_TRUE(camera->getDerivedUp().positionEquals(Ogre::Vector3::UNIT_Z, 1e-4f)) << camera->getDerivedUp();
    // A quarter turn around Z takes (0, -1000, 0) to (1000, 0, 0).
    orbit->rotate(90, 0);
    EXPECT_TRUE(goal().positionEquals(Ogre::Vector3(1000, 0, 0), 1e-2f)) << goal();
    orbit->rotate(0, -20);
    // At 20 degrees the height is 1000 * sin(20°), about 342.
    EXPECT_GT(goal().z, 300) << "a pitch down does not look from above";
}

// Changing the up axis drops both yaw and pitch: the goal returns to the front, on minus Y for Z
// up, whatever turn came before.
TEST_F(OrbitCameraTest, StandingOnZLooksFromTheFrontAgainLevel)
{
    orbit->rotate(40, -30);
    orbit->standOn(Ogre::Vector3::UNIT_Z);
    EXPECT_FLOAT_EQ(orbit->totalPitch(), 0);
    EXPECT_TRUE(goal().positionEquals(Ogre::Vector3(0, -1000, 0), 1e-2f)) << goal();
    EXPECT_EQ(orbit->upAxis(), Ogre::Vector3::UNIT_Z);
}

} // namespace
