/*
 * Gathers animation states from a scene manager into one list, and drives them by name and frame
 * time. Playing, resuming and pausing only set direction and running; step() then advances the
 * running ones, works out each status from the engine's state and reports the names that changed.
 * The state pointers belong to the engine, so the list is usable only while those states exist.
 */
#include "SceneAnimations.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <utility>

namespace OgreBites {

namespace {

SceneAnimations::Animation animationOf(Ogre::AnimationState* state, std::string label)
{
    SceneAnimations::Animation animation;
    animation.state = state;
    animation.label = std::move(label);
    return animation;
}

void sortByName(std::vector<SceneAnimations::Animation>& animations)
{
    std::sort(animations.begin(), animations.end(),
              [](const SceneAnimations::Animation& a, const SceneAnimations::Animation& b) { return a.name() < b.name(); });
}

/// The states of every entity with a skeleton or vertex animation; an entity that shares its
/// skeleton shares its states too, and they are listed once.
std::vector<SceneAnimations::Animation> entityAnimations(Ogre::SceneManager& sceneManager)
{
    std::vector<SceneAnimations::Animation> found;
    std::vector<const Ogre::AnimationStateSet*> seen;
    // Shared state sets are recognised by their address. The label carries the name of the entity
    // met first, so a second entity on the same set adds no entries.
    for (const auto& entry : sceneManager.getMovableObjects("Entity"))
    {
        const auto* entity = static_cast<const Ogre::Entity*>(entry.second);
        const Ogre::AnimationStateSet* states = entity->getAllAnimationStates();
        if (states == nullptr || std::find(seen.begin(), seen.end(), states) != seen.end())
            continue;
        seen.push_back(states);
        for (const auto& named : states->getAnimationStates())
            found.push_back(animationOf(named.second, entity->getName() + ": " + named.first));
    }
    sortByName(found);
    return found;
}

} // namespace

SceneAnimations SceneAnimations::allOf(Ogre::SceneManager& sceneManager)
{
    SceneAnimations result;
    for (const auto& entry : sceneManager.getAnimationStates())
        result.animations.push_back(animationOf(entry.second, entry.first));
    // Sorted before the entities' animations are appended: the two groups keep their own order,
    // and the front entry, which primary() returns, comes from the scene's own states when there
    // are any.
    sortByName(result.animations);
    // After the scene's own, so that keys 1 and 2 keep driving the first of those.
    const std::vector<Animation> skeletal = entityAnimations(sceneManager);
    result.animations.insert(result.animations.end(), skeletal.begin(), skeletal.end());
    return result;
}

SceneAnimations SceneAnimations::only(Ogre::SceneManager& sceneManager, const std::string& name)
{
    SceneAnimations result;
    result.animations.push_back(animationOf(sceneManager.getAnimationState(name), name));
    return result;
}

void SceneAnimations::play(const std::string& name, bool forward)
{
    if (Animation* animation = findMutable(name))
    {
        // The direction is set first, as resume() runs the animation in whatever direction is
        // stored. The time position is left alone, so playing backwards starts from where the
        // animation stands.
        animation->forward = forward;
        resume(name);
    }
}

void SceneAnimations::resume(const std::string& name)
{
    if (Animation* animation = findMutable(name))
    {
        animation->running = true;
        animation->state->setEnabled(true);
    }
}

void SceneAnimations::pause(const std::string& name)
{
    // The engine state stays enabled and the status is left as it was; the next step() finds the
    // animation stopped and reports the change.
    if (Animation* animation = findMutable(name))
        animation->running = false;
}

std::vector<std::string> SceneAnimations::step(Ogre::Real seconds)
{
    std::vector<std::string> changed;
    for (Animation& animation : animations)
    {
        Ogre::AnimationState& state = *animation.state;
        // Without looping the engine keeps the time between 0 and the length, so a step of 0.5
        // from 1.8 of 2 lands on 2 and playStatus() sees the end. The animation still counts as
        // running there.
        if (animation.running)
            state.addTime(animation.forward ? seconds : -seconds);
        PlayState now;
        now.running = animation.running;
        now.forward = animation.forward;
        now.time = state.getTimePosition();
        now.length = state.getLength();
        now.loop = state.getLoop();
        // Worked out for stopped animations too, since a pause shows up only here. The stored
        // status serves as the previous one, which keeps an animation that was never played at
        // Ready.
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
    // Reuses the const search; casting the const away is sound because this object itself is not
    // const here.
    return const_cast<Animation*>(std::as_const(*this).find(name));
}

std::string SceneAnimations::primary() const
{
    return animations.empty() ? std::string() : animations.front().name();
}

} // namespace OgreBites
