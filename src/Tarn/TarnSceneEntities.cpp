// Entities of a scene file: the mesh with the buffer settings the file asks for, the entity's
// flags and materials, and the objects and bare attachment points hung on its bones.
#include "Tarn/TarnScene.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilities.h"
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

void TarnScene::LoadEntity(pugi::xml_node entityElement, const ObjectAttachTarget& target)
{
    ElementScope scope(entityElement);
    Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    Types::EntityParameters parameters;
    parameters.name = GetNewObjectName(entityElement, target.node);
    TarnUtilities::ReadEntityAttributes(entityElement, parameters, *extraData, /*receiveShadowsDefault=*/true);
    parameters.resourceGroupName = defaultResourceGroupName;

    pugi::xml_node boneAttachments;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(entityElement, {}); child;
         child = TarnUtilities::NextChildElement(entityElement, child))
    {
        if (const pugi::xml_node attachments = TarnUtilities::ReadEntityChild(child, parameters, *extraData))
            boneAttachments = attachments;
    }
    parameters.extraData = extraData;
    if (callback)
        callback->EntityLoading(this, parameters);
    TarnUtilities::CheckEntityMeshFile(parameters, "TarnScene::LoadEntity");

    bool meshCreated = false;
    const Ogre::MeshPtr mesh = TarnUtilities::LoadEntityMesh(parameters, parameters.resourceGroupName, meshCreated);
    if (meshCreated && callback)
        callback->MeshCreated(this, mesh.get());

    Ogre::Entity* entity = sceneManager->createEntity(parameters.name, parameters.meshFile,
                                                      Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    TarnUtilities::ConfigureEntity(entity, parameters);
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
    CheckBoneAttachmentDepth(boneAttachmentElement, "TarnScene::LoadBoneAttachment");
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
