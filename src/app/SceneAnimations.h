// The scene's animations as the viewer plays them: each keeps the direction it was last played
// in and the status the menu shows; the ones switched on move by the frame time.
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

    /// Switches the animation on in that direction; unknown names do nothing (they come from
    /// the page).
    void play(const std::string& name, bool forward);
    /// Switches it on again in the direction it had.
    void resume(const std::string& name);
    void pause(const std::string& name);

    /// Moves every animation that is on by the time, forwards or backwards, and gives the names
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
