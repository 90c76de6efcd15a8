// The caller's window into a load: every notification of the loader, with empty defaults so a
// caller overrides only what it needs. The records passed by reference before an engine call may
// be changed; the call then uses them as the callback left them.
#pragma once

#include "Tarn/TarnLoadProblems.h"
#include "Tarn/TarnTypes.h"

#include <set>

namespace Tarn {

class TarnScene;
struct TarnRenderTextureInfo;

class TarnSceneLoadCallback
{
public:
    virtual ~TarnSceneLoadCallback() = default;

    virtual void LoadStarted(TarnScene*) {}
    virtual void SceneManagerCreated(TarnScene*, Ogre::SceneManager*) {}
    virtual void ExternalItemLoaded(TarnScene*, const Types::ExternalItem&) {}
    virtual void ExternalUserDataLoaded(TarnScene*, const Types::ExternalUserData&) {}
    virtual void SceneUserDataLoaded(TarnScene*, const Ogre::String& /*userDataReference*/, const Ogre::String& /*userData*/) {}
    virtual void ResourceLocationsLoading(TarnScene*) {}
    virtual void ResourceLocationsLoaded(TarnScene*, const std::set<Types::ResourceLocation>&) {}
    virtual void RenderTextureLoading(TarnScene*, TarnRenderTextureInfo&) {}
    virtual void SceneFileLoading(TarnScene*, Ogre::String& /*fileName*/, Ogre::String& /*resourceGroupName*/) {}
    virtual void SkyBoxLoading(TarnScene*, Types::SkyBoxParameters&) {}
    virtual void SkyDomeLoading(TarnScene*, Types::SkyDomeParameters&) {}
    virtual void SkyPlaneLoading(TarnScene*, Types::SkyPlaneParameters&) {}
    virtual void EntityLoading(TarnScene*, Types::EntityParameters&) {}
    virtual void PlaneLoading(TarnScene*, Types::PlaneParameters&) {}
    virtual void NodeAnimationLoading(TarnScene*, const Ogre::String& /*animationName*/) {}
    virtual void LightCreated(TarnScene*, Ogre::Light*) {}
    virtual void CameraCreated(TarnScene*, Ogre::Camera*) {}
    virtual void MeshCreated(TarnScene*, Ogre::Mesh*) {}
    virtual void EntityCreated(TarnScene*, Ogre::Entity*) {}
    virtual void ParticleSystemCreated(TarnScene*, Ogre::ParticleSystem*) {}
    virtual void BillboardSetCreated(TarnScene*, Ogre::BillboardSet*) {}
    virtual void PlaneCreated(TarnScene*, const Ogre::Plane&, Ogre::Entity*) {}
    virtual void MovableObjectCreated(TarnScene*, Ogre::MovableObject*) {}
    virtual void NodeAnimationCreated(TarnScene*, Ogre::SceneNode*, Ogre::Animation*) {}
    virtual void NodeAnimationTrackCreated(TarnScene*, Ogre::SceneNode*, Ogre::NodeAnimationTrack*, bool /*enabled*/, bool /*looping*/) {}
    virtual void NodeAnimationStateCreated(TarnScene*, Ogre::SceneNode*, Ogre::AnimationState*) {}
    /// A camera returned here is used instead of the one the file names.
    virtual Ogre::Camera* RenderTextureCameraNeeded(TarnScene*, TarnRenderTextureInfo&) { return nullptr; }
    virtual void RenderTextureCreated(TarnScene*, TarnRenderTextureInfo&) {}
    virtual void NodeCreated(TarnScene*, Ogre::SceneNode*) {}
    virtual void NodeLoaded(TarnScene*, Ogre::SceneNode*) {}
    virtual void TerrainLoaded(TarnScene*, const Ogre::String& /*dataFile*/) {}
    virtual void ObjectExtraDataCreated(Types::ObjectExtraDataPtr) {}
    virtual void LoadProgressed(TarnScene*, Ogre::Real /*progress*/) {}
    virtual void LoadFinished(TarnScene*, bool /*success*/) {}
    virtual void ShadowsLoading(TarnScene*, Types::ShadowParameters&) {}
    /// Something the file says that the loader does not know, or reads in another way than
    /// written; the load goes on. The scene keeps the same list (TarnScene::GetLoadWarnings).
    virtual void WarningIssued(TarnScene*, const TarnSceneProblem&) {}
};

} // namespace Tarn
