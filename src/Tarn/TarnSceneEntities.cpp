// Entities of a scene file: the mesh with the buffer settings the file asks for, the entity's
// flags and materials, and the objects and bare attachment points hung on its bones.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnUtilities.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSkeletonInstance.h>

#include <cstring>

namespace Tarn {

namespace {

void ReadEntityAttributes(pugi::xml_node entityElement, Types::EntityParameters& parameters,
                          Types::ObjectExtraData& extraData)
{
    TarnUtilities::ReadObjectFlags(entityElement, parameters);
    parameters.meshFile = TarnUtilities::ReadAttribute(entityElement, "meshFile");
    parameters.materialFile = TarnUtilities::ReadAttribute(entityElement, "materialFile");
    parameters.skeletonAnimationBlendMode = TarnUtilities::ParseSkeletonAnimationBlendMode(
        TarnUtilities::ReadAttribute(entityElement, "skeletonAnimationBlendMode"));
    parameters.castShadows = TarnUtilities::ReadBoolAttribute(entityElement, "castShadows", true);
    parameters.renderQueue = TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(entityElement, "renderQueue"));
    parameters.renderingDistance = TarnUtilities::ReadRealAttribute(entityElement, "renderingDistance", 0);
    TarnUtilities::ReadIdAttribute(entityElement, extraData.id);
    extraData.receiveShadows = TarnUtilities::ReadBoolAttribute(entityElement, "receiveShadows", true);
}

/// Reads one child of an entity element into the record; returns the element when it is the
/// entity's bone attachment list, which can only be read once the entity exists.
pugi::xml_node ReadEntityChild(pugi::xml_node child, Types::EntityParameters& parameters,
                               Types::ObjectExtraData& extraData)
{
    const char* name = child.name();
    if (std::strcmp(name, "vertexBuffer") == 0)
        TarnUtilities::LoadBufferUsage(child, parameters.vertexBufferUsage, parameters.vertexBufferShadowed);
    else if (std::strcmp(name, "indexBuffer") == 0)
        TarnUtilities::LoadBufferUsage(child, parameters.indexBufferUsage, parameters.indexBufferShadowed);
    else if (std::strcmp(name, "customParameters") == 0)
        TarnUtilities::LoadCustomParameters(child, parameters.customParameters);
    else if (std::strcmp(name, "subentities") == 0)
        TarnUtilities::LoadSubentities(child, parameters.subentities);
    else if (std::strcmp(name, "boneAttachments") == 0)
        return child;
    else
        TarnUtilities::LoadObjectExtraDataChild(child, extraData);
    return pugi::xml_node();
}

void ConfigureEntity(Ogre::Entity* entity, const Types::EntityParameters& parameters)
{
    TarnUtilities::ApplyObjectFlags(entity, parameters);
    entity->setCastShadows(parameters.castShadows);
    entity->setRenderQueueGroup(parameters.renderQueue);
    entity->setRenderingDistance(parameters.renderingDistance);
    TarnUtilities::SetCustomParameters(entity, parameters.customParameters);
    if (!parameters.materialFile.empty())
        entity->setMaterialName(parameters.materialFile, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (Ogre::SkeletonInstance* skeleton = entity->getSkeleton())
        skeleton->setBlendMode(parameters.skeletonAnimationBlendMode);
}

/// The engine refuses an empty mesh name only with an internal assertion text.
void CheckMeshFile(const Types::EntityParameters& parameters)
{
    if (parameters.meshFile.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Entity '" + parameters.name + "' names no meshFile",
                    "TarnScene::LoadEntity");
}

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

void TarnScene::LoadEntity(pugi::xml_node entityElement, const ObjectAttachTarget& target)
{
    ElementScope scope(entityElement);
    Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    Types::EntityParameters parameters;
    parameters.name = GetNewObjectName(entityElement, target.node);
    ReadEntityAttributes(entityElement, parameters, *extraData);
    parameters.resourceGroupName = defaultResourceGroupName;

    pugi::xml_node boneAttachments;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(entityElement, {}); child;
         child = TarnUtilities::NextChildElement(entityElement, child))
    {
        if (const pugi::xml_node attachments = ReadEntityChild(child, parameters, *extraData))
            boneAttachments = attachments;
    }
    parameters.extraData = extraData;
    if (callback)
        callback->EntityLoading(this, parameters);
    CheckMeshFile(parameters);

    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    const bool meshExisted = meshes.resourceExists(parameters.meshFile, parameters.resourceGroupName);
    Ogre::MeshPtr mesh = meshes.load(parameters.meshFile, parameters.resourceGroupName, parameters.vertexBufferUsage,
                                     parameters.indexBufferUsage, parameters.vertexBufferShadowed,
                                     parameters.indexBufferShadowed);
    if (!meshExisted && callback)
        callback->MeshCreated(this, mesh.get());

    Ogre::Entity* entity = sceneManager->createEntity(parameters.name, parameters.meshFile,
                                                      Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    ConfigureEntity(entity, parameters);
    extraData->object = entity;
    TarnUtilities::SetSubentityMaterials(entity, parameters.subentities);

    target.Attach(entity);
    if (boneAttachments)
        LoadBoneAttachments(boneAttachments, entity);
    loadedObjects[parameters.name] = entity;
    RegisterObjectExtraData(extraData);
    if (callback)
        callback->EntityCreated(this, entity);
}

void TarnScene::LoadBoneAttachments(pugi::xml_node boneAttachmentsElement, Ogre::Entity* entity)
{
    ElementScope scope(boneAttachmentsElement);
    for (pugi::xml_node child = TarnUtilities::NextChildElement(boneAttachmentsElement, {}); child;
         child = TarnUtilities::NextChildElement(boneAttachmentsElement, child))
        LoadBoneAttachment(child, entity);
}

void TarnScene::LoadBoneAttachment(pugi::xml_node boneAttachmentElement, Ogre::Entity* entity)
{
    ElementScope scope(boneAttachmentElement);
    const Ogre::String boneName = TarnUtilities::ReadAttribute(boneAttachmentElement, "bone");
    if (!boneName.empty())
        CheckBone(entity, boneName);
    ObjectAttachTarget target(entity, boneName, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE,
                              Ogre::Quaternion::IDENTITY);

    // Offsets apply to the objects that follow them, each object on a tag point of its own.
    bool objectAttached = false;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(boneAttachmentElement, {}); child;
         child = TarnUtilities::NextChildElement(boneAttachmentElement, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            target.position = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "rotation") == 0)
            target.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            target.scale = TarnUtilities::LoadVector3(child);
        else if (LoadObject(child, target))
            objectAttached = true;
    }
    if (!objectAttached)
        target.AttachEmpty();
}

} // namespace Tarn
