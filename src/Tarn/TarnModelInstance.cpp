// Building one instance of a model: a scene node per node record, the objects, animations,
// visibility and extra data of each, and nested models. Everything is named after the instance,
// so that several instances of one model live side by side in a scene manager.
#include "Tarn/TarnModel.h"
#include "Tarn/TarnResourceNamesByCase.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace Tarn {

struct TarnModel::InstanceContext
{
    Ogre::SceneManager* sceneManager;
    const Ogre::String& instanceName;
    TarnModelInstanceCallback* callback;
    const Ogre::String& resourceGroupName;
    TarnScene* scene;
};

namespace {

/// Keeps a model file in the scene's instancing chain while its instance is built, and refuses
/// a file that is already in it (such a model would contain itself without end) or a chain longer
/// than MAX_MODEL_NESTING_DEPTH.
class InstancingChainEntry
{
public:
    InstancingChainEntry(std::vector<Ogre::String>* chain_, const Ogre::String& fileName) : chain(chain_)
    {
        if (!chain)
            return;
        if (std::find(chain->begin(), chain->end(), fileName) != chain->end())
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Model file includes itself: " + ChainText(fileName),
                        "TarnModel::CreateInstance");
        if (chain->size() >= static_cast<size_t>(MAX_MODEL_NESTING_DEPTH))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "Model files nested deeper than " + Ogre::StringConverter::toString(MAX_MODEL_NESTING_DEPTH) +
                            " levels: " + ChainText(fileName),
                        "TarnModel::CreateInstance");
        chain->push_back(fileName);
    }
    ~InstancingChainEntry()
    {
        if (chain)
            chain->pop_back();
    }
    InstancingChainEntry(const InstancingChainEntry&) = delete;
    InstancingChainEntry& operator=(const InstancingChainEntry&) = delete;

private:
    Ogre::String ChainText(const Ogre::String& fileName) const
    {
        Ogre::String text;
        for (const Ogre::String& outer : *chain)
            text += outer + " -> ";
        return text + fileName;
    }

    std::vector<Ogre::String>* chain;
};

/// Each instance gets its own copy of the record's extra data.
Types::ObjectExtraDataPtr CopyExtraData(const Types::ObjectParameters& object)
{
    return object.extraData ? std::make_shared<Types::ObjectExtraData>(*object.extraData)
                            : std::make_shared<Types::ObjectExtraData>();
}

const Ogre::String& ResourceGroupFor(const Ogre::String& recordGroup, const Ogre::String& instanceGroup)
{
    return recordGroup.empty() ? instanceGroup : recordGroup;
}

} // namespace

std::vector<Ogre::String>& TarnModel::InstancingChain(TarnScene& scene)
{
    return TarnScene::Impl::Of(scene).modelsBeingInstanced;
}

Ogre::SceneNode* TarnModel::CreateInstance(Ogre::SceneManager* sceneManager, const Ogre::String& instanceName,
                                           TarnModelInstanceCallback* callback, Ogre::uint32 instanceOptions,
                                           Ogre::SceneNode* parent, const Ogre::String& resourceGroupName,
                                           Ogre::SceneNode* receivingNode, TarnScene* scene)
{
    const InstancingChainEntry chainEntry(scene ? &InstancingChain(*scene) : nullptr, fileName);
    if (!parent)
        parent = sceneManager->getRootSceneNode();
    const InstanceContext context{sceneManager, instanceName, callback, resourceGroupName, scene};
    return CreateNode(context, rootNode, parent, receivingNode, instanceOptions);
}

Ogre::SceneNode* TarnModel::CreateNode(const InstanceContext& context, const Types::NodeParameters& node,
                                       Ogre::SceneNode* parent, Ogre::SceneNode* receivingNode, Ogre::uint32 options)
{
    TarnModelInstanceCallback* callback = context.callback;
    Ogre::SceneNode* sceneNode = receivingNode;
    if (!sceneNode)
    {
        sceneNode = parent->createChildSceneNode(
            node.name.empty() ? TarnUtilities::NewUnnamedNodeName(context.sceneManager) : context.instanceName + node.name);
        if (callback)
            callback->NodeCreated(this, sceneNode);
    }
    if (!(options & OMIT_TOP_NODE_TRANSFORM))
    {
        sceneNode->setPosition(node.position);
        sceneNode->setOrientation(node.orientation);
        sceneNode->setScale(node.scale);
    }

    CreateNestedInstance(context, node, sceneNode, parent, options);
    const ObjectAttachTarget target(sceneNode);
    for (const Types::ObjectParametersPtr& object : node.objects)
        CreateMovableObject(context, *object, target);
    const bool animated = CreateAnimations(context, node, sceneNode, options);
    for (const Types::NodeParameters& childNode : node.childNodes)
        CreateNode(context, childNode, sceneNode, nullptr, options & ~OMIT_TOP_NODE_TRANSFORM);

    if (!animated)
        sceneNode->setInitialState();
    TarnUtilities::SetNodeVisibility(sceneNode, node.visibility);
    if (callback && node.extraData && node.extraData->HasIdOrUserData())
    {
        auto extraData = std::make_shared<Types::ObjectExtraData>(*node.extraData);
        extraData->node = sceneNode;
        callback->ObjectExtraDataCreated(extraData);
    }
    if (callback && !receivingNode)
        callback->NodeLoaded(this, sceneNode);
    return sceneNode;
}

void TarnModel::CreateNestedInstance(const InstanceContext& context, const Types::NodeParameters& node,
                                     Ogre::SceneNode* sceneNode, Ogre::SceneNode* parent, Ogre::uint32 options)
{
    if (node.modelFile.empty() || !context.scene)
        return;
    TarnModel* nested = context.scene->GetModel(node.modelFile);
    nested->CreateInstance(context.sceneManager, sceneNode->getName(), context.callback,
                           options | OMIT_TOP_NODE_TRANSFORM, parent, context.resourceGroupName, sceneNode,
                           context.scene);
}

bool TarnModel::CreateAnimations(const InstanceContext& context, const Types::NodeParameters& node,
                                 Ogre::SceneNode* sceneNode, Ogre::uint32 options)
{
    Ogre::SceneManager* sceneManager = context.sceneManager;
    TarnModelInstanceCallback* callback = context.callback;
    for (const Types::NodeAnimationParameters& parameters : node.animations)
    {
        // Animations are shared by name: a second instance of the same name adds nothing.
        const Ogre::String name = context.instanceName + parameters.name;
        if (sceneManager->hasAnimation(name))
            continue;
        Ogre::Animation* animation = sceneManager->createAnimation(name, parameters.length);
        animation->setInterpolationMode(parameters.interpolationMode);
        animation->setRotationInterpolationMode(parameters.rotationInterpolationMode);

        const unsigned short handle = static_cast<unsigned short>(animation->getNumNodeTracks() + 1);
        Ogre::NodeAnimationTrack* track = animation->createNodeTrack(handle, sceneNode);
        ObjectBuilders::BuildKeyFrames(track, parameters.keyframes);
        if (callback)
            callback->NodeAnimationTrackCreated(this, sceneNode, track, parameters.enable, parameters.loop);

        if (options & OMIT_ANIMATION_STATES)
            continue;
        Ogre::AnimationState* state = sceneManager->createAnimationState(name);
        state->setEnabled(parameters.enable);
        state->setLoop(parameters.loop);
        if (callback)
            callback->NodeAnimationStateCreated(this, sceneNode, state);
    }
    if (node.animations.empty())
        return false;
    TarnUtilities::SetIdentityInitialState(sceneNode);
    return true;
}

void TarnModel::CreateMovableObject(const InstanceContext& context, const Types::ObjectParameters& object,
                                    const ObjectAttachTarget& target)
{
    Ogre::SceneManager* sceneManager = context.sceneManager;
    TarnModelInstanceCallback* callback = context.callback;
    const Ogre::String name = context.instanceName + object.name;
    const Types::ObjectExtraDataPtr extraData = CopyExtraData(object);
    switch (object.objectType)
    {
    case Types::OBJECT_TYPE_ENTITY:
    {
        Ogre::Entity* entity = CreateEntity(context, name, static_cast<const Types::EntityParameters&>(object));
        FinishObject(context, entity, target, extraData);
        if (callback)
            callback->EntityCreated(this, entity);
        break;
    }
    case Types::OBJECT_TYPE_LIGHT:
    {
        Ogre::Light* light = ObjectBuilders::BuildLight(sceneManager, name, static_cast<const Types::LightParameters&>(object));
        FinishObject(context, light, target, extraData);
        if (callback)
            callback->LightCreated(this, light);
        break;
    }
    case Types::OBJECT_TYPE_CAMERA:
    {
        Ogre::Camera* camera = ObjectBuilders::BuildCamera(
            sceneManager, name, static_cast<const Types::CameraParameters&>(object), "TarnModel::CreateInstance");
        FinishObject(context, camera, target, extraData);
        if (callback)
            callback->CameraCreated(this, camera);
        break;
    }
    case Types::OBJECT_TYPE_PARTICLE_SYSTEM:
    {
        Ogre::ParticleSystem* particleSystem =
            ObjectBuilders::BuildParticleSystem(sceneManager, name, static_cast<const Types::ParticleSystemParameters&>(object));
        FinishObject(context, particleSystem, target, extraData);
        if (callback)
            callback->ParticleSystemCreated(this, particleSystem);
        break;
    }
    case Types::OBJECT_TYPE_BILLBOARD_SET:
    {
        Ogre::BillboardSet* set =
            ObjectBuilders::BuildBillboardSet(sceneManager, name, static_cast<const Types::BillboardSetParameters&>(object),
                                              context.resourceGroupName);
        FinishObject(context, set, target, extraData);
        if (callback)
            callback->BillboardSetCreated(this, set);
        break;
    }
    case Types::OBJECT_TYPE_PLANE:
    {
        const auto& plane = static_cast<const Types::PlaneParameters&>(object);
        const Ogre::Plane enginePlane(plane.normal, plane.distance);
        Ogre::Entity* entity = CreatePlane(context, name, plane, enginePlane);
        FinishObject(context, entity, target, extraData);
        if (callback)
            callback->PlaneCreated(this, enginePlane, entity);
        break;
    }
    default:
        break;
    }
}

Ogre::Entity* TarnModel::CreateEntity(const InstanceContext& context, const Ogre::String& name,
                                      const Types::EntityParameters& parameters)
{
    bool meshCreated = false;
    // A model's text is gone by now: its warnings have no place. Without a scene, the group's
    // names are listed for this entity alone.
    ResourceNamesByCase namesOfThisEntity;
    ResourceNamesByCase& namesByCase =
        context.scene ? *TarnScene::Impl::Of(*context.scene).resourceNamesByCase : namesOfThisEntity;
    const Ogre::MeshPtr mesh = TarnUtilities::LoadEntityMesh(
        parameters, ResourceGroupFor(parameters.resourceGroupName, context.resourceGroupName), namesByCase,
        pugi::xml_node(), meshCreated);
    if (meshCreated && context.callback)
        context.callback->MeshCreated(this, mesh.get());

    Ogre::Entity* entity = context.sceneManager->createEntity(name, mesh);
    TarnUtilities::ConfigureEntity(entity, parameters);
    TarnUtilities::SetSubentityMaterials(entity, parameters.subentities);
    CreateBoneAttachments(context, entity, parameters);
    return entity;
}

void TarnModel::CreateBoneAttachments(const InstanceContext& context, Ogre::Entity* entity,
                                      const Types::EntityParameters& parameters)
{
    ObjectAttachTarget target(entity, Ogre::BLANKSTRING, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE,
                              Ogre::Quaternion::IDENTITY);
    for (const Types::BoneAttachmentParameters& attachment : parameters.boneAttachments)
    {
        target.boneName = attachment.boneName;
        target.position = attachment.position;
        target.scale = attachment.scale;
        target.orientation = attachment.orientation;
        if (attachment.object)
            CreateMovableObject(context, *attachment.object, target);
        else
            target.AttachEmpty();
    }
}

Ogre::Entity* TarnModel::CreatePlane(const InstanceContext& context, const Ogre::String& name,
                                     const Types::PlaneParameters& plane, const Ogre::Plane& enginePlane)
{
    // A model plane makes no movable plane: the scene's table of them belongs to its own planes.
    const Ogre::String meshName = context.instanceName + plane.planeName;
    const Ogre::String group = ResourceGroupFor(plane.resourceGroupName, context.resourceGroupName);
    TarnUtilities::CreatePlaneMesh(plane, meshName, group, enginePlane);
    Ogre::Entity* entity = context.sceneManager->createEntity(name, meshName, group);
    TarnUtilities::ConfigurePlaneEntity(entity, plane);
    return entity;
}

void TarnModel::FinishObject(const InstanceContext& context, Ogre::MovableObject* object,
                             const ObjectAttachTarget& target, const Types::ObjectExtraDataPtr& extraData)
{
    extraData->object = object;
    target.Attach(object);
    if (context.callback)
        context.callback->ObjectExtraDataCreated(extraData);
}

} // namespace Tarn
