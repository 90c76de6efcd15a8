// The bounds of what a scene shows, in a real scene manager: which objects count and which do not.
#include "view/SceneFraming.h"

#include "TarnTestEnvironment.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <functional>

using namespace TarnView;

namespace {

/// TestCube.mesh is the unit cube around its origin.
Ogre::SceneNode* CubeAt(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position, Ogre::Real scale = 1)
{
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(position);
    // The scale is uniform and is inherited by child nodes: at 2 the cube reaches 1 from its
    // centre, and a child's offset doubles too.
    node->setScale(Ogre::Vector3(scale));
    node->attachObject(sceneManager->createEntity(TarnTest::CUBE_MESH));
    // Returned so that a case can hide the node, hang children on it or animate it.
    return node;
}

Ogre::AxisAlignedBox Box(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum)
{
    return Ogre::AxisAlignedBox(minimum, maximum);
}

struct BoundsCase
{
    const char* name;
    // Fills the scene manager the test hands it; the expected box describes what this adds.
    std::function<void(Ogre::SceneManager*)> build;
    Ogre::AxisAlignedBox expected;
};

void PrintTo(const BoundsCase& bounds, std::ostream* out)
{
    *out << bounds.name;
}

class SceneBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(SceneBounds, MergesWhatTheSceneShows)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    GetParam().build(sceneManager);
    // Nothing updates the node tree between building and measuring, so the expected boxes hold
    // only if sceneBounds brings the world transforms up to date itself.
    const Ogre::AxisAlignedBox bounds = sceneBounds(sceneManager);
    // The engine pads a mesh's bounds by a hundredth of its size on every side.
    const Ogre::Real tolerance = 0.05f;
    // Both corners are compared within the tolerance: a cube scaled to size 2 is padded by about
    // 0.02, well inside 0.05.
    EXPECT_TRUE(bounds.getMinimum().positionEquals(GetParam().expected.getMinimum(), tolerance)) << bounds;
    EXPECT_TRUE(bounds.getMaximum().positionEquals(GetParam().expected.getMaximum(), tolerance)) << bounds;
}

void BillboardsAt(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position)
{
    Ogre::BillboardSet* billboards = sceneManager->createBillboardSet();
    billboards->setDefaultDimensions(2, 2);
    // The billboard sits at the set's own origin, so the node's position is the centre of what it
    // adds to the bounds.
    billboards->createBillboard(Ogre::Vector3::ZERO);
    sceneManager->getRootSceneNode()->createChildSceneNode(position)->attachObject(billboards);
}

Ogre::ManualObject* ManualLine(Ogre::SceneManager* sceneManager, const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    Ogre::ManualObject* line = sceneManager->createManualObject();
    line->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
    line->position(from);
    line->position(to);
    line->end();
    // Attached to the root node, which is left unmoved, so the end points are world coordinates as
    // well.
    sceneManager->getRootSceneNode()->attachObject(line);
    return line;
}

const Ogre::Vector3 HALF(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Objects, SceneBounds,
    ::testing::Values(
        BoundsCase{"EmptySceneIsTheUnitBox", [](Ogre::SceneManager*) {}, Box(-HALF, HALF)},
        BoundsCase{"EntitiesAtTheirWorldTransforms",
                   [](Ogre::SceneManager* sm) {
                       // This cube gives the largest x, 10 + 0.5, and the largest y, 0.5.
                       CubeAt(sm, Ogre::Vector3(10, 0, 0));
                       // At scale 2 the cube spans y from -6 to -4 and x from -1 to 1. Its child
                       // inherits the scale: the offset of 3 becomes 6 and the child's cube
                       // reaches 1 further, which gives the largest z, 7.
                       CubeAt(sm, Ogre::Vector3(0, -5, 0), 2)->createChildSceneNode(Ogre::Vector3(0, 0, 3))
                           ->attachObject(sm->createEntity(TarnTest::CUBE_MESH));
                   },
                   Box(Ogre::Vector3(-1, -6, -1), Ogre::Vector3(10.5f, 0.5f, 7))},
        BoundsCase{"HiddenEntitiesLightsAndCamerasShowNothing",
                   [](Ogre::SceneManager* sm) {
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       CubeAt(sm, Ogre::Vector3(50, 0, 0))->setVisible(false);
                       // The light and the camera stand 90 away, so counting either would stretch
                       // the box far beyond the tolerance.
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 90, 0))->attachObject(sm->createLight());
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 90))->attachObject(sm->createCamera("Far"));
                   },
                   Box(-HALF, HALF)},
        BoundsCase{"BillboardsAndManualObjects",
                   [](Ogre::SceneManager* sm) {
                       // A billboard of 2 by 2 counts as reaching 2 in each direction from its
                       // centre: y up to 10 + 2 = 12, x up to 2 and z down to -2. The line
                       // supplies the other limits, x = -3, y = 0 and z = 4.
                       BillboardsAt(sm, Ogre::Vector3(0, 10, 0));
                       ManualLine(sm, Ogre::Vector3(-3, 0, 0), Ogre::Vector3(-2, 0, 4));
                   },
                   Box(Ogre::Vector3(-3, 0, -2), Ogre::Vector3(2, 12, 4))},
        BoundsCase{"ParticleSystemWithoutParticlesAndInfiniteBoxesAreLeftOut",
                   [](Ogre::SceneManager* sm) {
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       // It has no particles to show, and its node stands at y = 40, where even a
                       // single point would be noticed.
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 40, 0))
                           ->attachObject(sm->createParticleSystem("Empty"));
                       // The line's own points would widen the box to 9 on both sides; the
                       // infinite box set over them, if merged, would make the whole result
                       // infinite.
                       ManualLine(sm, Ogre::Vector3(-9, 0, 0), Ogre::Vector3(9, 0, 0))
                           ->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
                   },
                   Box(-HALF, HALF)},
        BoundsCase{"SkyBoxIsLeftOut",
                   [](Ogre::SceneManager* sm) {
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       sm->setSkyBox(true, "BaseWhiteNoLighting", 500);
                   },
                   Box(-HALF, HALF)}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

/// A cube whose node an animation of the scene manager moves through the key positions (relative
/// to where the node starts, as the loader's animations move their nodes).
Ogre::SceneNode* CubeMovedThrough(Ogre::SceneManager* sceneManager, const std::string& name,
                                  const Ogre::Vector3& start, const std::vector<std::pair<Ogre::Real, Ogre::Vector3>>& keys)
{
    Ogre::SceneNode* node = CubeAt(sceneManager, start);
    // The keys' translations are applied relative to this state, so it has to be stored after the
    // node is placed at its start.
    node->setInitialState();
    // The last key's time is the length of the animation, so the keys must not be empty and must
    // come in ascending order of time.
    Ogre::Animation* animation = sceneManager->createAnimation(name, keys.back().first);
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(0, node);
    for (const auto& [time, translation] : keys)
        track->createNodeKeyFrame(time)->setTranslate(translation);
    sceneManager->createAnimationState(name);
    return node;
}

TEST(SceneBoundsOverAnimations, TakeInEveryKeyTimeOfEveryAnimationAndPutTheNodesBack)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    CubeAt(sceneManager, Ogre::Vector3::ZERO);
    // The lift carries its cube from y = 0 to y = 20 at x = 5, which gives the upper corner's 5.5
    // and 20.5.
    Ogre::SceneNode* lifted =
        CubeMovedThrough(sceneManager, "lift", Ogre::Vector3(5, 0, 0), {{0, Ogre::Vector3::ZERO}, {2, Ogre::Vector3(0, 20, 0)}});
    // The swing is at its furthest in the middle key and back at zero in the last one. Looking at
    // the start and the end alone would miss z = -8.5.
    CubeMovedThrough(sceneManager, "swing", Ogre::Vector3(0, 0, 0),
                     {{0, Ogre::Vector3::ZERO}, {1, Ogre::Vector3(0, 0, -8)}, {3, Ogre::Vector3::ZERO}});
    // The lift is shown half-way up, as a playing animation would leave it.
    lifted->setPosition(5, 10, 0);

    const Ogre::AxisAlignedBox bounds = shownBoundsOverAnimations(sceneManager);
    const Ogre::Real tolerance = 0.05f;
    EXPECT_TRUE(bounds.getMinimum().positionEquals(Ogre::Vector3(-0.5f, -0.5f, -8.5f), tolerance)) << bounds;
    EXPECT_TRUE(bounds.getMaximum().positionEquals(Ogre::Vector3(5.5f, 20.5f, 0.5f), tolerance)) << bounds;
    // Compared exactly: the position set above must come back as it was, neither the start of the
    // lift nor one of its keys.
    EXPECT_EQ(lifted->getPosition(), Ogre::Vector3(5, 10, 0)) << "the node was not put back";
    // The local position could be right while the derived transforms are stale, so the bounds are
    // measured once more: the cube at y = 10 reaches 10.5, not 20.5.
    EXPECT_TRUE(shownBounds(sceneManager).getMaximum().positionEquals(Ogre::Vector3(5.5f, 10.5f, 0.5f), tolerance))
        << "the world transforms were left at a key time";
}

TEST(SceneBoundsOverAnimations, TakeInAPartThatItsMovedParentCarriesAndLeaveOutNodesOutsideTheTree)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Ogre::SceneNode* arm = sceneManager->getRootSceneNode()->createChildSceneNode();
    Ogre::SceneNode* hand = arm->createChildSceneNode(Ogre::Vector3(0, 2, 0));
    hand->attachObject(sceneManager->createEntity(TarnTest::CUBE_MESH));
    // Created without a parent, so it never hangs below the root node although the animation has a
    // track for it.
    Ogre::SceneNode* loose = sceneManager->createSceneNode();
    loose->attachObject(sceneManager->createEntity(TarnTest::CUBE_MESH));
    for (Ogre::SceneNode* node : {arm, hand, loose})
        node->setInitialState();
    // The arm goes 10 along X while the hand on it rises 4 more; the loose node is in no tree.
    Ogre::Animation* animation = sceneManager->createAnimation("reach", 1);
    // The track handles 0, 1 and 2 must differ within one animation.
    animation->createNodeTrack(0, arm)->createNodeKeyFrame(1)->setTranslate(Ogre::Vector3(10, 0, 0));
    animation->createNodeTrack(1, hand)->createNodeKeyFrame(1)->setTranslate(Ogre::Vector3(0, 4, 0));
    animation->createNodeTrack(2, loose)->createNodeKeyFrame(1)->setTranslate(Ogre::Vector3(0, 0, 50));
    sceneManager->createAnimationState("reach");

    const Ogre::AxisAlignedBox bounds = shownBoundsOverAnimations(sceneManager);
    const Ogre::Real tolerance = 0.05f;
    // The lowest corner is the hand's cube where it stands unmoved: 0 - 0.5 in x and 2 - 0.5 in y.
    EXPECT_TRUE(bounds.getMinimum().positionEquals(Ogre::Vector3(-0.5f, 1.5f, -0.5f), tolerance)) << bounds;
    // The hand adds its own rise to the arm's way: x reaches 10 + 0.5 and y reaches 2 + 4 + 0.5.
    // Had the loose node counted, z would reach 50.5.
    EXPECT_TRUE(bounds.getMaximum().positionEquals(Ogre::Vector3(10.5f, 6.5f, 0.5f), tolerance)) << bounds;
    // The derived position combines arm and hand, so it shows a failure to put back either: 10 off
    // in x or 4 off in y.
    EXPECT_TRUE(hand->_getDerivedPosition().positionEquals(Ogre::Vector3(0, 2, 0), tolerance))
        << "the hand's world place was left at a key time";
}

TEST(SceneBoundsOverAnimations, OfANodeAreThoseOfWhatIsBelowIt)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Stands beside the measured node, not below it; if it counted, the centre would move to about
    // x = -9.5.
    CubeAt(sceneManager, Ogre::Vector3(-20, 0, 0));
    Ogre::SceneNode* parent = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 4, 0));
    parent->createChildSceneNode(Ogre::Vector3(1, 0, 0))->attachObject(sceneManager->createEntity(TarnTest::CUBE_MESH));
    const Ogre::AxisAlignedBox bounds = shownBoundsOf(*parent);
    // The centre adds the parent's 4 in y to the child's 1 in x. Padding is equal on opposite
    // sides and leaves the centre alone, so a tighter tolerance works here.
    EXPECT_TRUE(bounds.getCenter().positionEquals(Ogre::Vector3(1, 4, 0), 0.01f)) << bounds;
    EXPECT_TRUE(shownBoundsOf(*sceneManager->getRootSceneNode()->createChildSceneNode()).isNull());
}

} // namespace
