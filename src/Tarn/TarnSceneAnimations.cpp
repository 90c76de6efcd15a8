// Keyframe animations of scene nodes: every "animation" element of one name, on whatever node,
// adds a track to one engine animation, and the first element of a name fixes its state.
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

// Fills one record in two steps: the settings step takes what belongs to the whole animation (its
// length and interpolation), then the track step adds the name, the flags and the key frames. They
// are separate because CreateNodeAnimation takes the track part from a finished record but reads
// settings itself, and just for an element that makes a new animation.
void ObjectRecords::ReadNodeAnimation(pugi::xml_node element, Types::NodeAnimationParameters& animation)
{
    ElementScope scope(element);
    TarnUtilities::ReadNodeAnimationSettings(element, animation);
    ReadNodeAnimationTrack(element, animation);
}

// The record's present enable and loop values are passed as fallbacks, so an element without these
// attributes leaves them as they were. Children other than "keyframe" are passed over without an
// error.
void ObjectRecords::ReadNodeAnimationTrack(pugi::xml_node element, Types::NodeAnimationParameters& animation)
{
    ElementScope scope(element);
    animation.name = TarnUtilities::ReadAttribute(element, "name");
    animation.enable = TarnUtilities::ReadBoolAttribute(element, "enable", animation.enable);
    animation.loop = TarnUtilities::ReadBoolAttribute(element, "loop", animation.loop);
    animation.keyframes.reserve(TarnUtilities::CountChildElements(element, "keyframe"));
    for (pugi::xml_node child : ChildElements(element))
    {
        if (std::strcmp(child.name(), "keyframe") != 0)
            continue;
        ElementScope keyFrameScope(child);
        animation.keyframes.emplace_back();
        TarnUtilities::ReadKeyFrame(child, animation.keyframes.back());
    }
}

void ObjectBuilders::BuildKeyFrames(Ogre::NodeAnimationTrack* track,
                                    const std::vector<Types::NodeAnimationKeyFrame>& keyFrames)
{
    for (const Types::NodeAnimationKeyFrame& values : keyFrames)
    {
        // Ogre files a new key frame by its time, so the records need not be sorted beforehand.
        Ogre::TransformKeyFrame* keyFrame = track->createNodeKeyFrame(values.time);
        keyFrame->setTranslate(values.translation);
        keyFrame->setRotation(values.rotation);
        keyFrame->setScale(values.scale);
    }
}

void TarnScene::Impl::LoadNodeAnimations(pugi::xml_node animationsElement, Ogre::SceneNode* node)
{
    // The record list is a temporary that lives until this full call has ended, so the reference
    // that CreateNodeAnimations takes stays valid throughout, but must not be kept afterwards.
    CreateNodeAnimations(animationsElement, *ReadNodeAnimations(animationsElement), node);
}

void TarnScene::Impl::CreateNodeAnimations(pugi::xml_node animationsElement, const NodeAnimationRecords& animations,
                                     Ogre::SceneNode* node)
{
    ElementScope scope(animationsElement);
    for (const NodeAnimationRecords::Animation& animation : animations.list)
        CreateNodeAnimation(animation.element, animation.parameters, node);
    // A failure met while reading is raised after the loop, so the animations in the list are
    // already built when the exception leaves.
    if (animations.failure)
        animations.failure->Raise();
}

void TarnScene::Impl::CreateNodeAnimation(pugi::xml_node animationElement, const Types::NodeAnimationParameters& record,
                                    Ogre::SceneNode* node)
{
    ElementScope scope(animationElement);
    const Ogre::String animationName = nodeAnimationNamePrefix + record.name;

    Ogre::Animation* animation = nullptr;
    if (sceneManager->hasAnimation(animationName))
        animation = sceneManager->getAnimation(animationName);
    else
    {
        // An animation of that name made by an earlier element keeps the length and
        // interpolation that element gave, so only the element that makes it has them read: a
        // word of a later one that means nothing is never looked at.
        Types::NodeAnimationParameters settings;
        TarnUtilities::ReadNodeAnimationSettings(animationElement, settings);
        if (callback)
            callback->NodeAnimationLoading(&owner, animationName);
        animation = sceneManager->createAnimation(animationName, settings.length);
        animation->setInterpolationMode(settings.interpolationMode);
        animation->setRotationInterpolationMode(settings.rotationInterpolationMode);
        if (callback)
            callback->NodeAnimationCreated(&owner, node, animation);
    }

    CheckAnimationTrackCount(animation->getNumNodeTracks(), animationName, "TarnScene::LoadNodeAnimation");
    // Handles must be unique within one animation, and tracks are numbered from 1: the third
    // element of a name finds two tracks and gets handle 3. The count is checked before the cast
    // because 65535 + 1 would become 0 in 16 bits.
    const unsigned short handle = static_cast<unsigned short>(animation->getNumNodeTracks() + 1);
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(handle, node);
    ObjectBuilders::BuildKeyFrames(track, record.keyframes);
    if (callback)
        callback->NodeAnimationTrackCreated(&owner, node, track, record.enable, record.loop);

    // A state already present keeps the enable and loop flags it has, so with two elements of one
    // name the flags of the second reach the track callback but not the state. The state has to
    // come after the animation, since Ogre looks the animation up by name to take its length.
    if ((loadOptions & WITHOUT_ANIMATION_STATES) || GetAnimationState(animationName))
        return;
    Ogre::AnimationState* state = sceneManager->createAnimationState(animationName);
    animationStates[animationName] = state;
    state->setEnabled(record.enable);
    state->setLoop(record.loop);
    if (callback)
        callback->NodeAnimationStateCreated(&owner, node, state);
}

} // namespace Tarn
