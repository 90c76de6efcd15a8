/*
 * Keeps a list of the scene's animation states, each with a direction and the last status worked
 * out for it. Playing, resuming and pausing only set the direction and the enabled flag; the
 * per-frame step moves the time, derives the new status and reports what changed. The states
 * belong to the scene manager, so this object must not be used after they are destroyed.
 */
#include "SceneAnimations.h"

#include <OgreAnimationState.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <utility>

namespace OgreBites {

const std::string& SceneAnimations::Animation::name() const
{
    return state->getAnimationName();
}

SceneAnimations SceneAnimations::allOf(Ogre::SceneManager& sceneManager)
{
    SceneAnimations result;
    for (const auto& entry : sceneManager.getAnimationStates())
        result.animations.push_back({entry.second});
    // The order decides which animation is the primary one, as that is simply the first in the
    // list.
    std::sort(result.animations.begin(), result.animations.end(),
              [](const Animation& a, const Animation& b) { return a.name() < b.name(); });
    return result;
}

SceneAnimations SceneAnimations::only(Ogre::SceneManager& sceneManager, const std::string& name)
{
    SceneAnimations result;
    result.animations.push_back({sceneManager.getAnimationState(name)});
    return result;
}

void SceneAnimations::play(const std::string& name, bool forward)
{
    if (Animation* animation = findMutable(name))
    {
        animation->forward = forward;
        animation->state->setEnabled(true);
    }
}

void SceneAnimations::resume(const std::string& name)
{
    if (Animation* animation = findMutable(name))
        animation->state->setEnabled(true);
}

void SceneAnimations::pause(const std::string& name)
{
    if (Animation* animation = findMutable(name))
        animation->state->setEnabled(false);
}

std::vector<std::string> SceneAnimations::step(Ogre::Real seconds)
{
    std::vector<std::string> changed;
    // Disabled animations are visited too, since a pause shows up as a status change only here, at
    // the next step.
    for (Animation& animation : animations)
    {
        Ogre::AnimationState& state = *animation.state;
        // The engine stops a time that runs past an end, or wraps it when the state loops. At 1.95
        // of length 2, a step of 0.1 gives 2, which counts as ended.
        if (state.getEnabled())
            state.addTime(animation.forward ? seconds : -seconds);
        PlayState now;
        now.enabled = state.getEnabled();
        now.forward = animation.forward;
        now.time = state.getTimePosition();
        now.length = state.getLength();
        now.loop = state.getLoop();
        // An ended animation stays enabled and keeps its status, so its name is reported once and
        // not in each later frame.
        const PlayStatus status = playStatus(now, animation.status);
        if (status != animation.status)
        {
            animation.status = status;
            changed.push_back(animation.name());
        }
    }
    return changed;
}

const SceneAnimations::Animation* SceneAnimations::find(const std::string& name) const
{
    const auto found = std::find_if(animations.begin(), animations.end(),
                                    [&](const Animation& a) { return a.name() == name; });
    return found == animations.end() ? nullptr : &*found;
}

SceneAnimations::Animation* SceneAnimations::findMutable(const std::string& name)
{
    // Casting const away is sound because this method is not const, so the list it searches can be
    // modified.
    return const_cast<Animation*>(std::as_const(*this).find(name));
}

std::string SceneAnimations::primary() const
{
    return animations.empty() ? std::string() : animations.front().name();
}

} // namespace OgreBites
