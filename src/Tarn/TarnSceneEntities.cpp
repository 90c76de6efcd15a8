// Entities: the mesh with the buffer settings the file asks for, the entity's
// flags and materials, and the objects and bare attachment points hung on its bones.
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"
#include "Tarn/TarnResourceNamesByCase.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSkeletonInstance.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// The engine's own refusals name neither the entity nor the bone, and come only after the
/// object meant for the bone exists; a bone the entity cannot offer is refused before that.
void CheckBone(const Ogre::Entity* entity, const Ogre::String& boneName)
{
    const Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
    if (!skeleton)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Entity '" + entity->getName() + "' has no skeleton to attach bone '" + boneName + "' to",
                    "TarnScene::LoadBoneAttachment");
    if (!skeleton->hasBone(boneName))
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND,
                    "Entity '" + entity->getName() + "' has no bone named '" + boneName + "'",
                    "TarnScene::LoadBoneAttachment");
}

} // namespace

std::unique_ptr<Types::EntityParameters> ObjectRecords::ReadEntity(pugi::xml_node element,
                                                                   const ObjectReadingRules& rules,
                                                                   pugi::xml_node& boneAttachments)
{
    ElementScope scope(element);
    auto entity = ObjectRecords::Start<Types::EntityParameters>(element);
    TarnUtilities::ReadEntityAttributes(element, *entity, *entity->extraData, rules.receiveShadowsDefault);
    for (pugi::xml_node child : ChildElements(element))
    {
        if (const pugi::xml_node attachments = TarnUtilities::ReadEntityChild(child, *entity, *entity->extraData))
            boneAttachments = attachments;
    }
    return entity;
}

Ogre::MovableObject* TarnScene::Impl::CreateEntity(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    Types::EntityParameters& parameters = static_cast<Types::EntityParameters&>(*object.record);
    parameters.name = GetNewObjectName(parameters.name, target.node);
    parameters.resourceGroupName = defaultResourceGroupName;
    if (callback)
        callback->EntityLoading(&owner, parameters);
    TarnUtilities::CheckEntityMeshFile(parameters, "TarnScene::LoadEntity");

    bool meshCreated = false;
    const Ogre::MeshPtr mesh = TarnUtilities::LoadEntityMesh(parameters, parameters.resourceGroupName,
                                                             *resourceNamesByCase, object.element, meshCreated);
    if (meshCreated && callback)
        callback->MeshCreated(&owner, mesh.get());

    // The engine finds the mesh again by its name and group (an entity cannot be made from the
    // mesh alone), so this is the second ask per entity; the first tells a new mesh, which needs
    // its buffer settings and the callback, and the spelling to use.
    Ogre::Entity* entity = sceneManager->createEntity(parameters.name, mesh);
    TarnUtilities::ConfigureEntity(entity, parameters);
    const Types::ObjectExtraDataPtr& extraData = parameters.extraData;
    extraData->object = entity;
    TarnUtilities::SetSubentityMaterials(entity, parameters.subentities);

    target.Attach(entity);
    if (object.boneAttachments)
        LoadBoneAttachments(object.boneAttachments, entity);
    loadedObjects[parameters.name] = entity;
    RegisterObjectExtraData(extraData);
    return entity;
}

void TarnScene::Impl::LoadBoneAttachments(pugi::xml_node boneAttachmentsElement, Ogre::Entity* entity)
{
    ElementScope scope(boneAttachmentsElement);
    for (pugi::xml_node child : ChildElements(boneAttachmentsElement))
        LoadBoneAttachment(child, entity);
}

void TarnScene::Impl::LoadBoneAttachment(pugi::xml_node boneAttachmentElement, Ogre::Entity* entity)
{
    ElementScope scope(boneAttachmentElement);
    CheckBoneAttachmentDepth(boneAttachmentElement, "TarnScene::LoadBoneAttachment");
    const Ogre::String boneName = TarnUtilities::ReadAttribute(boneAttachmentElement, "bone");
    if (!boneName.empty())
        CheckBone(entity, boneName);
    ObjectAttachTarget target(entity, boneName, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE,
                              Ogre::Quaternion::IDENTITY);

    // Offsets apply to the objects that follow them, each object on a tag point of its own.
    bool objectAttached = false;
    for (pugi::xml_node child : ChildElements(boneAttachmentElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            target.position = TarnUtilities::LoadVector3(child);
        else if (TarnUtilities::IsRotationChild(child))
            target.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            target.scale = TarnUtilities::LoadVector3(child);
        else if (LoadObject(child, target))
            objectAttached = true;
    }
    if (!objectAttached)
        target.AttachEmpty();
}

Ogre::MovableObject* ObjectBuilders::BuildModelEntity(const TarnModel::InstanceContext& context,
                                                      const Ogre::String& name, const Types::ObjectParameters& record)
{
    const auto& parameters = static_cast<const Types::EntityParameters&>(record);
    bool meshCreated = false;
    // A model's text is gone by now: its warnings have no place. Without a scene, the group's
    // names are listed for this entity alone.
    ResourceNamesByCase namesOfThisEntity;
    ResourceNamesByCase& namesByCase =
        context.scene ? *TarnScene::Impl::Of(*context.scene).resourceNamesByCase : namesOfThisEntity;
    const Ogre::MeshPtr mesh = TarnUtilities::LoadEntityMesh(
        parameters, context.ResourceGroupFor(parameters.resourceGroupName), namesByCase, pugi::xml_node(), meshCreated);
    if (meshCreated && context.callback)
        context.callback->MeshCreated(context.model, mesh.get());

    Ogre::Entity* entity = context.sceneManager->createEntity(name, mesh);
    TarnUtilities::ConfigureEntity(entity, parameters);
    TarnUtilities::SetSubentityMaterials(entity, parameters.subentities);

    ObjectAttachTarget target(entity, Ogre::BLANKSTRING, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE,
                              Ogre::Quaternion::IDENTITY);
    for (const Types::BoneAttachmentParameters& attachment : parameters.boneAttachments)
    {
        target.boneName = attachment.boneName;
        target.position = attachment.position;
        target.scale = attachment.scale;
        target.orientation = attachment.orientation;
        if (attachment.object)
            context.CreateObject(*attachment.object, target);
        else
            target.AttachEmpty();
    }
    return entity;
}

} // namespace Tarn
