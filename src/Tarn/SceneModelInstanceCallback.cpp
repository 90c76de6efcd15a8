// The instance callback the scene passes to its model instances: every report goes on to the
// scene's own callback, with the scene in place of the model, and extra data is registered with
// the scene like that of the scene's own objects.
#include "Tarn/TarnModel.h"

#include "Tarn/TarnSceneImpl.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneNode.h>

namespace Tarn {

void TarnModelInstanceCallback::ParticleSystemCreated(TarnModel* model, Ogre::ParticleSystem* particleSystem)
{
    MovableObjectCreated(model, particleSystem);
}

void TarnModelInstanceCallback::BillboardSetCreated(TarnModel* model, Ogre::BillboardSet* billboardSet)
{
    MovableObjectCreated(model, billboardSet);
}

void SceneModelInstanceCallback::LightCreated(TarnModel* model, Ogre::Light* light)
{
    if (sceneCallback)
        sceneCallback->LightCreated(scene, light);
    MovableObjectCreated(model, light);
}

void SceneModelInstanceCallback::CameraCreated(TarnModel* model, Ogre::Camera* camera)
{
    if (sceneCallback)
        sceneCallback->CameraCreated(scene, camera);
    MovableObjectCreated(model, camera);
}

void SceneModelInstanceCallback::MeshCreated(TarnModel*, Ogre::Mesh* mesh)
{
    if (sceneCallback)
        sceneCallback->MeshCreated(scene, mesh);
}

void SceneModelInstanceCallback::EntityCreated(TarnModel* model, Ogre::Entity* entity)
{
    if (sceneCallback)
        sceneCallback->EntityCreated(scene, entity);
    MovableObjectCreated(model, entity);
}

void SceneModelInstanceCallback::ParticleSystemCreated(TarnModel* model, Ogre::ParticleSystem* particleSystem)
{
    if (sceneCallback)
        sceneCallback->ParticleSystemCreated(scene, particleSystem);
    MovableObjectCreated(model, particleSystem);
}

void SceneModelInstanceCallback::BillboardSetCreated(TarnModel* model, Ogre::BillboardSet* billboardSet)
{
    if (sceneCallback)
        sceneCallback->BillboardSetCreated(scene, billboardSet);
    MovableObjectCreated(model, billboardSet);
}

void SceneModelInstanceCallback::PlaneCreated(TarnModel* model, const Ogre::Plane& plane, Ogre::Entity* entity)
{
    if (sceneCallback)
        sceneCallback->PlaneCreated(scene, plane, entity);
    MovableObjectCreated(model, entity);
}

void SceneModelInstanceCallback::MovableObjectCreated(TarnModel*, Ogre::MovableObject* object)
{
    if (sceneCallback)
        sceneCallback->MovableObjectCreated(scene, object);
}

void SceneModelInstanceCallback::NodeAnimationTrackCreated(TarnModel*, Ogre::SceneNode* node,
                                                           Ogre::NodeAnimationTrack* track, bool enabled, bool looping)
{
    if (sceneCallback)
        sceneCallback->NodeAnimationTrackCreated(scene, node, track, enabled, looping);
}

void SceneModelInstanceCallback::NodeAnimationStateCreated(TarnModel*, Ogre::SceneNode* node,
                                                           Ogre::AnimationState* state)
{
    if (sceneCallback)
        sceneCallback->NodeAnimationStateCreated(scene, node, state);
}

void SceneModelInstanceCallback::NodeCreated(TarnModel*, Ogre::SceneNode* node)
{
    // Model nodes yaw about their own axes; the scene's up vector is kept as the axis should a
    // fixed yaw be switched on later.
    node->setFixedYawAxis(false, scene->GetUpVector());
    if (sceneCallback)
        sceneCallback->NodeCreated(scene, node);
}

void SceneModelInstanceCallback::NodeLoaded(TarnModel*, Ogre::SceneNode* node)
{
    if (sceneCallback)
        sceneCallback->NodeLoaded(scene, node);
}

void SceneModelInstanceCallback::ObjectExtraDataCreated(Types::ObjectExtraDataPtr extraData)
{
    scene->RegisterObjectExtraData(extraData);
}

} // namespace Tarn
