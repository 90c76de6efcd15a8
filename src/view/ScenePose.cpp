#include "view/ScenePose.h"

#include <OgreAnimationState.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>

namespace TarnView {

namespace {

/// Steps of a particle system's run up to the time: small enough that emission looks as it does
/// frame by frame.
const Ogre::Real PARTICLE_STEP = 0.05f;

void poseAnimationStates(Ogre::SceneManager* sceneManager, Ogre::Real seconds)
{
    for (const auto& named : sceneManager->getAnimationStates())
    {
        Ogre::AnimationState* state = named.second;
        state->setEnabled(true);
        // The engine wraps a looping state by its length, which a state of no length has not.
        state->setTimePosition(state->getLength() > 0 ? seconds : 0);
    }
}

void runParticleSystems(Ogre::SceneManager* sceneManager, Ogre::Real seconds)
{
    if (seconds <= 0)
        return;
    for (const auto& named : sceneManager->getMovableObjects(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME))
        static_cast<Ogre::ParticleSystem*>(named.second)->fastForward(seconds, PARTICLE_STEP);
}

} // namespace

void posedAt(Ogre::SceneManager* sceneManager, Ogre::Real seconds)
{
    poseAnimationStates(sceneManager, seconds);
    runParticleSystems(sceneManager, seconds);
}

} // namespace TarnView
