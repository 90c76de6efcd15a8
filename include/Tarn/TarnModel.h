// Model templates: a reusable node hierarchy read once from a model file into plain records,
// and instantiated into a scene manager as often as nodes ask for it.
#pragma once

#include "Tarn/TarnTypes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>

namespace Tarn {

class TarnModel;
class TarnScene;
class TarnSceneLoadCallback;

/// Reports of one instance build. The object notifications fall back to MovableObjectCreated.
class TarnModelInstanceCallback
{
public:
    virtual void LightCreated(TarnModel* model, Ogre::Light* light) { MovableObjectCreated(model, light); }
    virtual void CameraCreated(TarnModel* model, Ogre::Camera* camera) { MovableObjectCreated(model, camera); }
    virtual void MeshCreated(TarnModel*, Ogre::Mesh*) {}
    virtual void EntityCreated(TarnModel* model, Ogre::Entity* entity) { MovableObjectCreated(model, entity); }
    virtual void ParticleSystemCreated(TarnModel* model, Ogre::ParticleSystem* particleSystem);
    virtual void BillboardSetCreated(TarnModel* model, Ogre::BillboardSet* billboardSet);
    virtual void PlaneCreated(TarnModel* model, const Ogre::Plane&, Ogre::Entity* entity) { MovableObjectCreated(model, entity); }
    virtual void MovableObjectCreated(TarnModel*, Ogre::MovableObject*) {}
    virtual void NodeAnimationTrackCreated(TarnModel*, Ogre::SceneNode*, Ogre::NodeAnimationTrack*, bool /*enabled*/, bool /*looping*/) {}
    virtual void NodeAnimationStateCreated(TarnModel*, Ogre::SceneNode*, Ogre::AnimationState*) {}
    virtual void NodeCreated(TarnModel*, Ogre::SceneNode*) {}
    virtual void NodeLoaded(TarnModel*, Ogre::SceneNode*) {}
    virtual void ObjectExtraDataCreated(Types::ObjectExtraDataPtr) {}

protected:
    ~TarnModelInstanceCallback() = default;
};

/// Relays instance reports to a scene's callback and registers extra data with the scene.
class SceneModelInstanceCallback : public TarnModelInstanceCallback
{
public:
    SceneModelInstanceCallback(TarnScene* scene_, TarnSceneLoadCallback* sceneCallback_)
        : scene(scene_), sceneCallback(sceneCallback_)
    {
    }
    virtual ~SceneModelInstanceCallback() = default;

    void LightCreated(TarnModel* model, Ogre::Light* light) override;
    void CameraCreated(TarnModel* model, Ogre::Camera* camera) override;
    void MeshCreated(TarnModel* model, Ogre::Mesh* mesh) override;
    void EntityCreated(TarnModel* model, Ogre::Entity* entity) override;
    void ParticleSystemCreated(TarnModel* model, Ogre::ParticleSystem* particleSystem) override;
    void BillboardSetCreated(TarnModel* model, Ogre::BillboardSet* billboardSet) override;
    void PlaneCreated(TarnModel* model, const Ogre::Plane& plane, Ogre::Entity* entity) override;
    void MovableObjectCreated(TarnModel* model, Ogre::MovableObject* object) override;
    void NodeAnimationTrackCreated(TarnModel* model, Ogre::SceneNode* node, Ogre::NodeAnimationTrack* track,
                                   bool enabled, bool looping) override;
    void NodeAnimationStateCreated(TarnModel* model, Ogre::SceneNode* node, Ogre::AnimationState* state) override;
    void NodeCreated(TarnModel* model, Ogre::SceneNode* node) override;
    void NodeLoaded(TarnModel* model, Ogre::SceneNode* node) override;
    void ObjectExtraDataCreated(Types::ObjectExtraDataPtr extraData) override;

    TarnScene* scene;
    TarnSceneLoadCallback* sceneCallback;
};

class TarnModel
{
public:
    enum InstanceOption
    {
        OMIT_ANIMATION_STATES = 0x1,
        OMIT_TOP_NODE_TRANSFORM = 0x2
    };

    TarnModel() = default;
    virtual ~TarnModel() = default;
    TarnModel(const TarnModel&) = delete;
    TarnModel& operator=(const TarnModel&) = delete;

    /// Reads the model file from the resource group.
    void Load(const Ogre::String& fileName, const Ogre::String& resourceGroupName);

    /// Builds one instance and returns its top node. A null parent means the manager's root
    /// node; a null receiving node means the top node is created under the parent. The scene
    /// is needed only for nested models.
    Ogre::SceneNode* CreateInstance(Ogre::SceneManager* sceneManager, const Ogre::String& instanceName,
                                    TarnModelInstanceCallback* callback, Ogre::uint32 instanceOptions,
                                    Ogre::SceneNode* parent, const Ogre::String& resourceGroupName,
                                    Ogre::SceneNode* receivingNode, TarnScene* scene);

    const Types::NodeParameters& GetRootNode() const { return rootNode; }
    const Ogre::String& GetFileName() const { return fileName; }

    /// What the building of one instance shares (the library's own).
    struct InstanceContext;

private:
    Ogre::SceneNode* CreateNode(const InstanceContext& context, const Types::NodeParameters& node,
                                Ogre::SceneNode* parent, Ogre::SceneNode* receivingNode, Ogre::uint32 options);
    void CreateNestedInstance(const InstanceContext& context, const Types::NodeParameters& node,
                              Ogre::SceneNode* sceneNode, Ogre::SceneNode* parent, Ogre::uint32 options);
    /// Returns whether the record had animations.
    bool CreateAnimations(const InstanceContext& context, const Types::NodeParameters& node,
                          Ogre::SceneNode* sceneNode, Ogre::uint32 options);

    Types::NodeParameters rootNode;
    Ogre::String fileName;
};

} // namespace Tarn
