// The scene's animations as the viewer plays them: each keeps the direction it was last played
// in and the status the menu shows; the ones that run move by the frame time. A paused one stays
// switched on in the engine, so that it holds its pose: a skeleton's switched off would fall back
// to its binding pose.
#pragma once

#include "PlayStatus.h"

#include <OgrePrerequisites.h>

#include <string>
#include <vector>

namespace OgreBites {

class SceneAnimations
{
public:
    struct Animation
    {
        Ogre::AnimationState* state = nullptr;
        bool forward = true;
        /// Moves with the frame time; false before the first play and while paused.
        bool running = false;
        PlayStatus status = PlayStatus::Ready;
        /// The state's own name, or "ENTITY: STATE" for an entity's skeletal animation.
        std::string label;
        const std::string& name() const { return label; }
    };

    SceneAnimations() = default;
    /// Every animation state of the scene manager in name order, then every entity's skeletal
    /// animation states, named "ENTITY: STATE", in that order.
    static SceneAnimations allOf(Ogre::SceneManager& sceneManager);
    /// Only the one named: the engine's error when the scene has no state of that name.
    static SceneAnimations only(Ogre::SceneManager& sceneManager, const std::string& name);

    /// Runs the animation in that direction; unknown names do nothing (they come from the page).
    void play(const std::string& name, bool forward);
    /// Runs it again in the direction it had.
    void resume(const std::string& name);
    /// Stops it where it is, holding its pose.
    void pause(const std::string& name);

    /// Moves every animation that runs by the time, forwards or backwards, and gives the names
    /// whose status changed.
    std::vector<std::string> step(Ogre::Real seconds);

    const Animation* find(const std::string& name) const;
    const std::vector<Animation>& all() const { return animations; }
    /// What keys 1 and 2 act on: the first animation, empty when there is none.
    std::string primary() const;

private:
    Animation* findMutable(const std::string& name);

    std::vector<Animation> animations;
};

} // namespace OgreBites
