// Keyframe animations of scene nodes: every "animation" element of one name, on whatever node,
// adds a track to one engine animation, and the first element of a name fixes its state.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

void TarnScene::LoadNodeAnimations(pugi::xml_node animationsElement, Ogre::SceneNode* node)
{
    ElementScope scope(animationsElement);
    for (pugi::xml_node child = TarnUtilities::NextChildElement(animationsElement, {}); child;
         child = TarnUtilities::NextChildElement(animationsElement, child))
    {
        if (std::strcmp(child.name(), "animation") == 0)
            LoadNodeAnimation(child, node);
    }
}

void TarnScene::LoadNodeAnimation(pugi::xml_node animationElement, Ogre::SceneNode* node)
{
    ElementScope scope(animationElement);
    const Types::NodeAnimationParameters defaults;
    const bool enable = TarnUtilities::ReadBoolAttribute(animationElement, "enable", defaults.enable);
    const bool loop = TarnUtilities::ReadBoolAttribute(animationElement, "loop", defaults.loop);
    const Ogre::String animationName =
        nodeAnimationNamePrefix + TarnUtilities::ReadAttribute(animationElement, "name");

    Ogre::Animation* animation = nullptr;
    if (sceneManager->hasAnimation(animationName))
        animation = sceneManager->getAnimation(animationName);
    else
    {
        // Length and interpolation are read only for a new animation; an animation of that name
        // made by an earlier element keeps what that element said.
        Types::NodeAnimationParameters settings;
        TarnUtilities::ReadNodeAnimationSettings(animationElement, settings);
        if (callback)
            callback->NodeAnimationLoading(this, animationName);
        animation = sceneManager->createAnimation(animationName, settings.length);
        animation->setInterpolationMode(settings.interpolationMode);
        animation->setRotationInterpolationMode(settings.rotationInterpolationMode);
        if (callback)
            callback->NodeAnimationCreated(this, node, animation);
    }

    CheckAnimationTrackCount(animation->getNumNodeTracks(), animationName, "TarnScene::LoadNodeAnimation");
    const unsigned short handle = static_cast<unsigned short>(animation->getNumNodeTracks() + 1);
    Ogre::NodeAnimationTrack* track = animation->createNodeTrack(handle, node);
    for (pugi::xml_node child = TarnUtilities::NextChildElement(animationElement, {}); child;
         child = TarnUtilities::NextChildElement(animationElement, child))
    {
        if (std::strcmp(child.name(), "keyframe") == 0)
            LoadKeyFrame(child, track);
    }
    if (callback)
        callback->NodeAnimationTrackCreated(this, node, track, enable, loop);

    if ((loadOptions & WITHOUT_ANIMATION_STATES) || GetAnimationState(animationName))
        return;
    Ogre::AnimationState* state = sceneManager->createAnimationState(animationName);
    animationStates[animationName] = state;
    state->setEnabled(enable);
    state->setLoop(loop);
    if (callback)
        callback->NodeAnimationStateCreated(this, node, state);
}

void TarnScene::LoadKeyFrame(pugi::xml_node keyframeElement, Ogre::NodeAnimationTrack* track)
{
    ElementScope scope(keyframeElement);
    // What the element leaves out keeps the values of a new engine keyframe.
    Types::NodeAnimationKeyFrame values;
    TarnUtilities::ReadKeyFrame(keyframeElement, values);
    Ogre::TransformKeyFrame* keyFrame = track->createNodeKeyFrame(values.time);
    keyFrame->setTranslate(values.translation);
    keyFrame->setRotation(values.rotation);
    keyFrame->setScale(values.scale);
}

} // namespace Tarn
