// Instance callbacks.
#include "Tarn/TarnModel.h"

#include <OgreBillboardSet.h>
#include <OgreParticleSystem.h>

namespace Tarn {

void TarnModelInstanceCallback::ParticleSystemCreated(TarnModel* model, Ogre::ParticleSystem* particleSystem)
{
    MovableObjectCreated(model, particleSystem);
}

void TarnModelInstanceCallback::BillboardSetCreated(TarnModel* model, Ogre::BillboardSet* billboardSet)
{
    MovableObjectCreated(model, billboardSet);
}

void SceneModelInstanceCallback::LightCreated(TarnModel*, Ogre::Light*) {}
void SceneModelInstanceCallback::CameraCreated(TarnModel*, Ogre::Camera*) {}
void SceneModelInstanceCallback::MeshCreated(TarnModel*, Ogre::Mesh*) {}
void SceneModelInstanceCallback::EntityCreated(TarnModel*, Ogre::Entity*) {}
void SceneModelInstanceCallback::ParticleSystemCreated(TarnModel*, Ogre::ParticleSystem*) {}
void SceneModelInstanceCallback::BillboardSetCreated(TarnModel*, Ogre::BillboardSet*) {}
void SceneModelInstanceCallback::PlaneCreated(TarnModel*, const Ogre::Plane&, Ogre::Entity*) {}
void SceneModelInstanceCallback::MovableObjectCreated(TarnModel*, Ogre::MovableObject*) {}
void SceneModelInstanceCallback::NodeAnimationTrackCreated(TarnModel*, Ogre::SceneNode*, Ogre::NodeAnimationTrack*,
                                                           bool, bool)
{
}
void SceneModelInstanceCallback::NodeAnimationStateCreated(TarnModel*, Ogre::SceneNode*, Ogre::AnimationState*) {}
void SceneModelInstanceCallback::NodeCreated(TarnModel*, Ogre::SceneNode*) {}
void SceneModelInstanceCallback::NodeLoaded(TarnModel*, Ogre::SceneNode*) {}
void SceneModelInstanceCallback::ObjectExtraDataCreated(Types::ObjectExtraDataPtr) {}

} // namespace Tarn
