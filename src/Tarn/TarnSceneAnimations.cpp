// Keyframe animations of scene nodes: every "animation" element of one name, on whatever node,
// adds a track to one engine animation, and the first element of a name fixes its state.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnUtilities.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>

#include <cstring>

namespace Tarn {

namespace {

/// Length and interpolation are read only for a new animation; an animation of that name made
/// by an earlier element keeps what that element said.
Types::NodeAnimationParameters ReadNewAnimationSettings(pugi::xml_node animationElement)
{
    Types::NodeAnimationParameters settings;
    settings.length = TarnUtilities::ReadRealAttribute(animationElement, "length", settings.length);
    const Ogre::String interpolationMode = TarnUtilities::ReadAttribute(animationElement, "interpolationMode");
    if (!interpolationMode.empty())
        settings.interpolationMode = TarnUtilities::ParseAnimationInterpolationMode(interpolationMode);
    const Ogre::String rotationMode = TarnUtilities::ReadAttribute(animationElement, "rotationInterpolationMode");
    if (!rotationMode.empty())
        settings.rotationInterpolationMode = TarnUtilities::ParseAnimationRotationInterpolationMode(rotationMode);
    return settings;
}

} // namespace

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
        const Types::NodeAnimationParameters settings = ReadNewAnimationSettings(animationElement);
        if (callback)
            callback->NodeAnimationLoading(this, animationName);
        animation = sceneManager->createAnimation(animationName, settings.length);
        animation->setInterpolationMode(settings.interpolationMode);
        animation->setRotationInterpolationMode(settings.rotationInterpolationMode);
        if (callback)
            callback->NodeAnimationCreated(this, node, animation);
    }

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
    Ogre::TransformKeyFrame* keyFrame =
        track->createNodeKeyFrame(TarnUtilities::ReadRealAttribute(keyframeElement, "time", 0));
    for (pugi::xml_node child = TarnUtilities::NextChildElement(keyframeElement, {}); child;
         child = TarnUtilities::NextChildElement(keyframeElement, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "translation") == 0)
            keyFrame->setTranslate(TarnUtilities::LoadVector3(child));
        else if (std::strcmp(name, "rotation") == 0)
            keyFrame->setRotation(TarnUtilities::LoadRotation(child));
        else if (std::strcmp(name, "scale") == 0)
            keyFrame->setScale(TarnUtilities::LoadVector3(child));
    }
}

} // namespace Tarn
