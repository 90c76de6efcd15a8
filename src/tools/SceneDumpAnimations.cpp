// Node animations with their tracks and keyframes, and the animation states.
#include "SceneDumpParts.h"

#include "EngineNames.h"
#include "JsonEngineValues.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>

namespace TarnTools {

namespace {

// Ogre applies node tracks on top of the node's initial state, so these values are offsets from
// that state and not the node's position, orientation and scale at that time.
JsonValue DumpKeyFrame(const Ogre::TransformKeyFrame* keyFrame)
{
    JsonValue json = JsonValue::MakeObject();
    json["time"] = keyFrame->getTime();
    json["translation"] = ToJson(keyFrame->getTranslate());
    json["rotation"] = ToJson(keyFrame->getRotation());
    json["scale"] = ToJson(keyFrame->getScale());
    return json;
}

JsonValue DumpTrack(unsigned short handle, const Ogre::NodeAnimationTrack* track)
{
    JsonValue json = JsonValue::MakeObject();
    // The unsigned short promotes to int, which selects the JsonValue(int) constructor without
    // ambiguity.
    json["handle"] = handle;
    json["node"] = NameOrNull(track->getAssociatedNode());
    JsonValue keyFrames = JsonValue::MakeArray();
    for (unsigned short i = 0; i < track->getNumKeyFrames(); ++i)
        keyFrames.Append(DumpKeyFrame(track->getNodeKeyFrame(i)));
    // A JsonValue owns its children by value, so moving the finished array in avoids copying each
    // keyframe again.
    json["keyframes"] = std::move(keyFrames);
    return json;
}

JsonValue DumpAnimation(const Ogre::Animation* animation)
{
    JsonValue json = JsonValue::MakeObject();
    json["name"] = animation->getName();
    json["length"] = animation->getLength();
    json["interpolationMode"] = InterpolationModeName(animation->getInterpolationMode());
    json["rotationInterpolationMode"] = RotationInterpolationModeName(animation->getRotationInterpolationMode());
    // Tracks are kept by handle, so they come out in handle order.
    JsonValue tracks = JsonValue::MakeArray();
    for (const auto& entry : animation->_getNodeTrackList())
        tracks.Append(DumpTrack(entry.first, entry.second));
    json["tracks"] = std::move(tracks);
    return json;
}

JsonValue DumpAnimationState(const Ogre::AnimationState* state)
{
    JsonValue json = JsonValue::MakeObject();
    json["name"] = state->getAnimationName();
    json["enabled"] = state->getEnabled();
    json["loop"] = state->getLoop();
    json["timePosition"] = state->getTimePosition();
    json["length"] = state->getLength();
    json["weight"] = state->getWeight();
    return json;
}

} // namespace

// The scene manager keeps its animations in a map by name, so a plain walk gives name order and no
// NamedList is needed.
JsonValue DumpAnimations(Ogre::SceneManager* sceneManager)
{
    JsonValue list = JsonValue::MakeArray();
    for (const auto& entry : sceneManager->getAnimations())
        list.Append(DumpAnimation(entry.second));
    return list;
}

// These are the states of the scene manager's own animations. The states of an entity's skeletal
// or vertex animations belong to that entity and do not appear in this list.
JsonValue DumpAnimationStates(Ogre::SceneManager* sceneManager)
{
    JsonValue list = JsonValue::MakeArray();
    for (const auto& entry : sceneManager->getAnimationStates())
        list.Append(DumpAnimationState(entry.second));
    return list;
}

} // namespace TarnTools
