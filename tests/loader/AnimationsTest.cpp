// Node animations: one animation per name across nodes, its tracks and single state, keyframes,
// prefixes and the option that leaves states out.
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>

#include <algorithm>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

/// A node with one animation element; the attributes and keyframes are given as text.
std::string AnimatedNode(const std::string& node, const std::string& animationAttributes,
                         const std::string& keyframes = "<keyframe time=\"0\" />")
{
    // The pieces are joined as they are, with no escaping, so attributes arrive as ready XML with
    // their own quotes. AnimatedNode("A", "name=\"anim\"") gives node A holding one animation
    // element named anim with a single keyframe at time 0.
    return "<node name=\"" + node + "\"><animations><animation " + animationAttributes + ">" + keyframes +
           "</animation></animations></node>";
}

// Keeps the order of the trace, so a caller can compare both how often a notification came and in
// which order.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    std::vector<std::string> found;
    // With position 0, rfind can match only at the very start of the line, so text further in does
    // not count. "NodeAnimationCreated" therefore picks up neither the "NodeAnimationStateCreated"
    // nor the "NodeAnimationTrackCreated" lines.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    return found;
}

// B repeats the name with another length, mode and enable flag on purpose: each value checked on
// the shared animation and state shows whether A, the first element, decided it.
TEST(AnimationsTest, ElementsOfOneNameGiveOneAnimationWithATrackPerNode)
{
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes>" +
                 AnimatedNode("A", "name=\"anim\" length=\"10\" interpolationMode=\"linear\" "
                                   "rotationInterpolationMode=\"spherical\" enable=\"false\" loop=\"false\"") +
                 AnimatedNode("B", "name=\"anim\" length=\"3\" interpolationMode=\"spline\" enable=\"true\" loop=\"false\"") +
                 "</nodes>"),
        0, &trace);
    Ogre::SceneManager* sceneManager = loaded.sceneManager;
    Ogre::Animation* animation = sceneManager->getAnimation("anim");
    // A gives 10 and B gives 3; B neither replaces nor shortens what A made.
    EXPECT_EQ(animation->getLength(), 10);
    EXPECT_EQ(animation->getInterpolationMode(), Ogre::Animation::IM_LINEAR);
    EXPECT_EQ(animation->getRotationInterpolationMode(), Ogre::Animation::RIM_SPHERICAL);
    // Has to stop the test when it fails, because getNodeTrack throws for a track that does not
    // exist. Track handles count from 1 in the order of the nodes, unlike keyframe indices, which
    // count from 0.
    ASSERT_EQ(animation->getNumNodeTracks(), 2u);
    EXPECT_EQ(animation->getNodeTrack(1)->getAssociatedNode(), sceneManager->getSceneNode("A"));
    EXPECT_EQ(animation->getNodeTrack(2)->getAssociatedNode(), sceneManager->getSceneNode("B"));

    ASSERT_EQ(loaded.scene->GetAnimationStates().size(), 1u);
    Ogre::AnimationState* state = loaded.scene->GetAnimationState("anim");
    ASSERT_NE(state, nullptr);
    // Compares pointers: the scene hands out the scene manager's own state, so enabling it through
    // either one affects the same animation.
    EXPECT_EQ(state, sceneManager->getAnimationState("anim"));
    // B asks for enable="true", but the state was made with A's flags and stays disabled.
    EXPECT_FALSE(state->getEnabled());
    EXPECT_FALSE(state->getLoop());

    // Each element reports its own flags with its track, enable first; the animation and state are
    // announced once.
    EXPECT_EQ(LinesStartingWith(lines, "NodeAnimationLoading").size(), 1u);
    EXPECT_EQ(LinesStartingWith(lines, "NodeAnimationCreated").size(), 1u);
    EXPECT_EQ(LinesStartingWith(lines, "NodeAnimationStateCreated").size(), 1u);
    const std::vector<std::string> tracks = {"NodeAnimationTrackCreated A false false",
                                             "NodeAnimationTrackCreated B true false"};
    EXPECT_EQ(LinesStartingWith(lines, "NodeAnimationTrackCreated"), tracks);
}

// B's length and both of its modes are unusable. That the load returns at all is half of the test,
// since an exception from it would fail here.
TEST(AnimationsTest, LengthAndModesOfAnAnimationThatExistsAlreadyAreNotRead)
{
    // Only the element that makes an animation gives its length and interpolation, so words of a
    // later one that mean nothing raise nothing.
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<nodes>" + AnimatedNode("A", "name=\"anim\" length=\"4\" interpolationMode=\"linear\"") +
                 AnimatedNode("B", "name=\"anim\" length=\"nan\" interpolationMode=\"nonsense\" "
                                   "rotationInterpolationMode=\"cubic\"") +
                 "</nodes>"));
    Ogre::Animation* animation = loaded.sceneManager->getAnimation("anim");
    EXPECT_EQ(animation->getLength(), 4);
    EXPECT_EQ(animation->getInterpolationMode(), Ogre::Animation::IM_LINEAR);
    // A names no rotation mode, so this is the default, not something taken from B's "cubic".
    EXPECT_EQ(animation->getRotationInterpolationMode(), Ogre::Animation::RIM_LINEAR);
    // B's element is still used for its track and keyframes; only the values that belong to the
    // whole animation are passed over.
    EXPECT_EQ(animation->getNumNodeTracks(), 2u);
}

// Only the name is given, so every value checked here is one the loader or the engine fills in. A
// change of a default shows up in this test first.
TEST(AnimationsTest, DefaultsGiveAnEnabledLoopingSplineAnimation)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml("<nodes>" + AnimatedNode("A", "name=\"anim\"") + "</nodes>"));
    Ogre::Animation* animation = loaded.sceneManager->getAnimation("anim");
    // The length is not worked out from the keyframes; without the attribute it is 0.
    EXPECT_EQ(animation->getLength(), 0);
    EXPECT_EQ(animation->getInterpolationMode(), Ogre::Animation::IM_SPLINE);
    EXPECT_EQ(animation->getRotationInterpolationMode(), Ogre::Animation::RIM_LINEAR);
    Ogre::AnimationState* state = loaded.scene->GetAnimationState("anim");
    EXPECT_TRUE(state->getEnabled());
    EXPECT_TRUE(state->getLoop());
    EXPECT_EQ(state->getTimePosition(), 0);
}

// Two nodes share the name so that the second element has to find the animation of the first with
// no state to go by.
TEST(AnimationsTest, WithoutAnimationStatesOnlyTheAnimationIsMade)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(SceneXml("<nodes>" + AnimatedNode("A", "name=\"anim\"") + AnimatedNode("B", "name=\"anim\"") +
                               "</nodes>"),
                      Tarn::TarnScene::WITHOUT_ANIMATION_STATES);
    // getAnimation throws for an unknown name, so the test stops here if the animation is missing.
    ASSERT_TRUE(loaded.sceneManager->hasAnimation("anim"));
    EXPECT_EQ(loaded.sceneManager->getAnimation("anim")->getNumNodeTracks(), 2u);
    EXPECT_FALSE(loaded.sceneManager->hasAnimationState("anim"));
    EXPECT_TRUE(loaded.scene->GetAnimationStates().empty());
}

// The first keyframe is left empty to show the defaults: time 0, no translation, no rotation and a
// scale of 1. The second gives every part, and its translation twice.
TEST(AnimationsTest, KeyframesHoldTheNodesWholeTransform)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes>" +
        AnimatedNode("Lift", "name=\"anim\" length=\"2\" interpolationMode=\"linear\"",
                     "<keyframe />"
                     "<keyframe time=\"2\"><translation x=\"0\" y=\"4\" z=\"0\" />"
                     "<rotation qx=\"0\" qy=\"0\" qz=\"0\" qw=\"1\" /><scale x=\"2\" y=\"2\" z=\"2\" />"
                     "<translation x=\"0\" y=\"8\" z=\"0\" /></keyframe>") +
        "</nodes>"));
    const Ogre::NodeAnimationTrack* track = loaded.sceneManager->getAnimation("anim")->getNodeTrack(1);
    ASSERT_EQ(track->getNumKeyFrames(), 2u);
    const Ogre::TransformKeyFrame* first = track->getNodeKeyFrame(0);
    EXPECT_EQ(first->getTime(), 0);
    EXPECT_EQ(first->getTranslate(), Ogre::Vector3::ZERO);
    EXPECT_EQ(first->getRotation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(first->getScale(), Ogre::Vector3::UNIT_SCALE);
    const Ogre::TransformKeyFrame* last = track->getNodeKeyFrame(1);
    EXPECT_EQ(last->getTime(), 2);
    // The keyframe holds two translations, y = 4 and then y = 8; the later one wins.
    EXPECT_EQ(last->getTranslate(), Ogre::Vector3(0, 8, 0));
    EXPECT_EQ(last->getScale(), Ogre::Vector3(2, 2, 2));

    // Relative to the identity initial state, halfway is halfway up.
    loaded.scene->Update(1);
    // Update only moves the time of the state on; the nodes follow when the engine applies its
    // animations, which is done by hand because no frame is rendered. At time 1 of 2, linear
    // interpolation gives y = 0 + (8 - 0) * 0.5 = 4. The state has to be enabled for this, which
    // it is by default.
    loaded.sceneManager->_applySceneAnimations();
    EXPECT_EQ(loaded.sceneManager->getSceneNode("Lift")->getPosition(), Ogre::Vector3(0, 4, 0));
}

TEST(AnimationsTest, PrefixNamesTheAnimationAndItsState)
{
    Tarn::TarnScene scene;
    // Set before the load, because the load is what names the animation and its state: "P_" and
    // "anim" give "P_anim".
    scene.SetNamePrefix("P_", Tarn::TarnScene::NODE_ANIMATION_NAME_PREFIX);
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    TarnTest::LoadSceneTextInto(scene, sceneManager, SceneXml("<nodes>" + AnimatedNode("A", "name=\"anim\"") + "</nodes>"));
    EXPECT_TRUE(sceneManager->hasAnimation("P_anim"));
    EXPECT_TRUE(sceneManager->hasAnimationState("P_anim"));
    // The lookup takes the full name, prefix included.
    EXPECT_NE(scene.GetAnimationState("P_anim"), nullptr);
    // The prefixed name replaces the one in the file; the animation is not made under both.
    EXPECT_FALSE(sceneManager->hasAnimation("anim"));
}

// The same word "cubic" raises nothing on an element that only joins an existing animation; here
// the element would make the animation, so its mode is read.
TEST(AnimationsTest, InvalidModeOfANewAnimationStopsTheLoadBeforeItIsMade)
{
    // Made outside the try block so that it can still be looked at after the load has thrown.
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Tarn::TarnScene scene;
    try
    {
        TarnTest::LoadSceneTextInto(
            scene, sceneManager,
            SceneXml("<nodes>" + AnimatedNode("A", "name=\"anim\" rotationInterpolationMode=\"cubic\"") + "</nodes>"));
        // Without this, a load that accepts the mode would skip the catch block and its check of
        // the message. An exception of another type is not caught and fails the test as well.
        FAIL() << "the load went on";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_EQ(e.getDescription(), "Invalid animation rotation interpolation mode specified: cubic");
    }
    // The mode is checked before the animation is created, so a failed load leaves no half-set
    // animation under that name.
    EXPECT_FALSE(sceneManager->hasAnimation("anim"));
}

} // namespace
