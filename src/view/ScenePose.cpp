#include "view/ScenePose.h"

#include <OgreAnimationState.h>
#include <OgreSceneManager.h>

namespace TarnView {

void posedAt(Ogre::SceneManager* sceneManager, Ogre::Real seconds)
{
    for (const auto& named : sceneManager->getAnimationStates())
    {
        Ogre::AnimationState* state = named.second;
        state->setEnabled(true);
        // The engine wraps a looping state by its length, which a state of no length has not.
        state->setTimePosition(state->getLength() > 0 ? seconds : 0);
    }
}

} // namespace TarnView
