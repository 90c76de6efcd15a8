// Posing a scene at a time: every animation state enabled at that time, wrapped when it loops,
// held at its ends when it does not, and a state of no length at its start.
#include "view/ScenePose.h"

#include "TarnTestEnvironment.h"

#include <Ogre.h>
#include <gtest/gtest.h>

using namespace TarnView;

namespace {

struct PoseCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Ogre::Real length;
    bool loop;
    Ogre::Real seconds;
    Ogre::Real expectedTime;
};

void PrintTo(const PoseCase& pose, std::ostream* out)
{
    *out << pose.name;
}

class ScenePose : public ::testing::TestWithParam<PoseCase>
{
};

TEST_P(ScenePose, EnablesEveryStateAtTheTime)
{
    const PoseCase& pose = GetParam();
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Two states, so that posing only the first one would fail.
    for (const char* name : {"First", "Second"})
    {
        sceneManager->createAnimation(name, pose.length);
        // The state takes its length from the animation of the same name, which therefore has to
        // be created first.
        sceneManager->createAnimationState(name)->setLoop(pose.loop);
    }
    posedAt(sceneManager, pose.seconds);
    for (const auto& named : sceneManager->getAnimationStates())
    {
        EXPECT_TRUE(named.second->getEnabled()) << named.first;
        EXPECT_FLOAT_EQ(named.second->getTimePosition(), pose.expectedTime) << named.first;
    }
}

// With length 4, looping takes 9 to 9 - 2 * 4 = 1 and -1 to -1 + 4 = 3, while a held state stops
// at 4 or 0. A length of 0 leaves nothing to wrap by, so even a looping state stays at 0.
INSTANTIATE_TEST_SUITE_P(States, ScenePose,
                         ::testing::Values(PoseCase{"WithinTheLength", 4, true, 1.5f, 1.5f},
                                           PoseCase{"LoopingWrapsAround", 4, true, 9, 1},
                                           PoseCase{"LoopingWrapsBeforeTheStart", 4, true, -1, 3},
                                           PoseCase{"HeldAtTheEnd", 4, false, 9, 4},
                                           PoseCase{"HeldAtTheStart", 4, false, -1, 0},
                                           PoseCase{"NoLengthStaysAtTheStart", 0, true, 2, 0}),
                         [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

TEST(ScenePoseNodes, TheNodeMovesToItsPlaceAtTheTimeWhenTheSceneIsApplied)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    // Two seconds long with a key at each end. The node starts at the origin, so the track's
    // offset is also its final position.
    Ogre::Animation* animation = sceneManager->createAnimation("Slide", 2);
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(0, node);
    track->createNodeKeyFrame(0)->setTranslate(Ogre::Vector3::ZERO);
    track->createNodeKeyFrame(2)->setTranslate(Ogre::Vector3(10, 0, 0));
    sceneManager->createAnimationState("Slide");
    posedAt(sceneManager, 1);
    // posedAt sets the states; this call carries them over to the nodes. One second is halfway
    // between the keys, so interpolation puts the node at x = 5.
    sceneManager->_applySceneAnimations();
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f)) << node->getPosition();
}

} // namespace
