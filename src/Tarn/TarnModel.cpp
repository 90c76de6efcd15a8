// Reading a model file: one node element, with everything below it, into plain records. Nothing
// is created in the engine here; instances are built from the records later.
#include "Tarn/TarnModel.h"

#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnVocabulary.h"
#include "Tarn/TarnXmlSource.h"

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// Model objects are named at instance time; a record holds the name exactly as written.
template <typename Parameters>
std::unique_ptr<Parameters> NewObjectRecord(pugi::xml_node element)
{
    auto record = std::make_unique<Parameters>();
    record->name = TarnUtilities::ReadAttribute(element, "name");
    record->extraData = std::make_shared<Types::ObjectExtraData>();
    return record;
}

void ReadIdAndFlags(pugi::xml_node element, Types::ObjectParameters& record)
{
    const ElementAttributes attributes(element);
    TarnUtilities::ReadIdAttribute(attributes, record.extraData->id);
    TarnUtilities::ReadObjectFlags(attributes, record);
}

/// A model object does not receive shadows unless its element says so.
const bool MODEL_RECEIVE_SHADOWS_DEFAULT = false;

void ReadLightChild(pugi::xml_node child, Types::LightParameters& light)
{
    const char* name = child.name();
    if (std::strcmp(name, "colourDiffuse") == 0)
        light.diffuseColour = TarnUtilities::LoadColour(child);
    else if (std::strcmp(name, "colourSpecular") == 0)
        light.specularColour = TarnUtilities::LoadColour(child);
    else if (std::strcmp(name, "lightRange") == 0)
    {
        // The cone belongs to spotlights only, judged by the type read so far.
        if (light.lightType == Ogre::Light::LT_SPOTLIGHT)
            TarnUtilities::ReadLightRange(child, light.spotlightInnerAngle, light.spotlightOuterAngle,
                                          light.spotlightFalloff);
    }
    else if (std::strcmp(name, "lightAttenuation") == 0)
        TarnUtilities::ReadLightAttenuation(child, light.attenuationRange, light.attenuationConstant,
                                            light.attenuationLinear, light.attenuationQuadric);
    else if (std::strcmp(name, "position") == 0)
        light.position = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "normal") == 0)
        light.direction = TarnUtilities::LoadVector3(child);
    else
        TarnUtilities::LoadObjectExtraDataChild(child, *light.extraData);
}

void ReadCameraChild(pugi::xml_node child, Types::CameraParameters& camera)
{
    const char* name = child.name();
    if (std::strcmp(name, "clipping") == 0)
        TarnUtilities::LoadClipping(child, camera.nearClipDistance, camera.farClipDistance);
    else if (std::strcmp(name, "position") == 0)
        camera.position = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "rotation") == 0)
        camera.orientation = TarnUtilities::LoadRotation(child);
    else if (std::strcmp(name, "normal") == 0)
        camera.direction = TarnUtilities::LoadVector3(child);
    else
        TarnUtilities::LoadObjectExtraDataChild(child, *camera.extraData);
}

void ReadBillboardSetChild(pugi::xml_node child, Types::BillboardSetParameters& set, size_t& billboardIndex)
{
    const char* name = child.name();
    if (std::strcmp(name, "billboard") == 0)
        TarnUtilities::ReadBillboard(child, set.billboards[billboardIndex++]);
    else if (std::strcmp(name, "commonDirection") == 0)
        set.commonDirection = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "commonUpVector") == 0)
        set.commonUpVector = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "customParameters") == 0)
        TarnUtilities::LoadCustomParameters(child, set.customParameters);
    else
        TarnUtilities::LoadObjectExtraDataChild(child, *set.extraData);
}

void ReadBoneAttachment(pugi::xml_node element, Types::BoneAttachmentParameters& attachment,
                        Types::ObjectParametersPtr (*loadObject)(pugi::xml_node))
{
    ElementScope scope(element);
    CheckBoneAttachmentDepth(element, "TarnModel::LoadBoneAttachment");
    attachment.name = TarnUtilities::ReadAttribute(element, "name");
    attachment.boneName = TarnUtilities::ReadAttribute(element, "bone");
    for (pugi::xml_node child = TarnUtilities::NextChildElement(element, {}); child;
         child = TarnUtilities::NextChildElement(element, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            attachment.position = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "rotation") == 0)
            attachment.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            attachment.scale = TarnUtilities::LoadVector3(child);
        else if (Types::ObjectParametersPtr object = loadObject(child))
            attachment.object = std::move(object);
    }
}

void ReadNodeAnimation(pugi::xml_node element, Types::NodeAnimationParameters& animation)
{
    ElementScope scope(element);
    animation.name = TarnUtilities::ReadAttribute(element, "name");
    TarnUtilities::ReadNodeAnimationSettings(element, animation);
    animation.enable = TarnUtilities::ReadBoolAttribute(element, "enable", animation.enable);
    animation.loop = TarnUtilities::ReadBoolAttribute(element, "loop", animation.loop);
    animation.keyframes.resize(TarnUtilities::CountChildElements(element, "keyframe"));
    auto keyFrame = animation.keyframes.begin();
    for (pugi::xml_node child = TarnUtilities::NextChildElement(element, {}); child;
         child = TarnUtilities::NextChildElement(element, child))
    {
        if (std::strcmp(child.name(), "keyframe") == 0)
            TarnUtilities::ReadKeyFrame(child, *keyFrame++);
    }
}

} // namespace

void TarnModel::Load(const Ogre::String& fileName_, const Ogre::String& resourceGroupName)
{
    // The source must outlive the reading, so that a failure can be placed in the file.
    XmlSource source;
    TarnUtilities::LoadXmlDocument(fileName_, source, resourceGroupName);
    fileName = fileName_;
    WarnUnknownNames(source.FirstElement());
    LoadNode(source.FirstElement(), rootNode);
}

void TarnModel::LoadNode(pugi::xml_node nodeElement, Types::NodeParameters& node)
{
    ElementScope scope(nodeElement);
    CheckNodeDepth(nodeElement, "TarnModel::LoadNode");
    node.name = TarnUtilities::ReadAttribute(nodeElement, "name");
    node.modelFile = TarnUtilities::ReadAttribute(nodeElement, "modelFile");
    if (node.modelFile.empty())
        node.modelFile = TarnUtilities::ReadAttribute(nodeElement, "modelName");
    node.visibility = TarnUtilities::ReadNodeVisibilityAttribute(nodeElement, "visibility");
    // Made at their final size: node records own their objects and cannot be copied, which a
    // growing list would do.
    node.childNodes = std::vector<Types::NodeParameters>(TarnUtilities::CountChildElements(nodeElement, "node"));

    Types::ObjectExtraData extraData;
    TarnUtilities::ReadIdAttribute(nodeElement, extraData.id);
    auto childNode = node.childNodes.begin();
    for (pugi::xml_node child = TarnUtilities::NextChildElement(nodeElement, {}); child;
         child = TarnUtilities::NextChildElement(nodeElement, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "userDataReference") == 0)
            TarnUtilities::ReadIdAttribute(child, extraData.userDataReference);
        else if (std::strcmp(name, "userData") == 0)
            TarnUtilities::ReadUserData(child, extraData);
        else if (std::strcmp(name, "position") == 0)
            node.position = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "rotation") == 0)
            node.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            node.scale = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "node") == 0)
            LoadNode(child, *childNode++);
        else if (std::strcmp(name, "animations") == 0)
            LoadNodeAnimations(child, node.animations);
        else if (Types::ObjectParametersPtr object = LoadObject(child))
            node.objects.push_back(std::move(object));
    }

    if (extraData.HasIdOrUserData())
        node.extraData = std::make_shared<Types::ObjectExtraData>(extraData);
}

Types::ObjectParametersPtr TarnModel::LoadObject(pugi::xml_node element)
{
    const char* name = element.name();
    if (std::strcmp(name, "entity") == 0)
        return LoadEntity(element);
    if (std::strcmp(name, "light") == 0)
        return LoadLight(element);
    if (std::strcmp(name, "camera") == 0)
        return LoadCamera(element);
    if (std::strcmp(name, "particleSystem") == 0)
        return LoadParticleSystem(element);
    if (std::strcmp(name, "billboardSet") == 0)
        return LoadBillboardSet(element);
    if (std::strcmp(name, "plane") == 0)
        return LoadPlane(element);
    return nullptr;
}

Types::ObjectParametersPtr TarnModel::LoadEntity(pugi::xml_node entityElement)
{
    ElementScope scope(entityElement);
    auto entity = NewObjectRecord<Types::EntityParameters>(entityElement);
    TarnUtilities::ReadEntityAttributes(entityElement, *entity, *entity->extraData, MODEL_RECEIVE_SHADOWS_DEFAULT);

    pugi::xml_node boneAttachments;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(entityElement, {}); child;
         child = TarnUtilities::NextChildElement(entityElement, child))
    {
        if (const pugi::xml_node attachments = TarnUtilities::ReadEntityChild(child, *entity, *entity->extraData))
            boneAttachments = attachments;
    }
    TarnUtilities::CheckEntityMeshFile(*entity, "TarnModel::LoadEntity");
    if (boneAttachments)
        LoadBoneAttachments(boneAttachments, *entity);
    return entity;
}

Types::ObjectParametersPtr TarnModel::LoadLight(pugi::xml_node lightElement)
{
    ElementScope scope(lightElement);
    auto light = NewObjectRecord<Types::LightParameters>(lightElement);
    ReadIdAndFlags(lightElement, *light);
    light->lightType = TarnUtilities::ParseLightType(TarnUtilities::ReadStringAttribute(lightElement, "type", "point"));
    light->castShadows = TarnUtilities::ReadBoolAttribute(lightElement, "castShadows", light->castShadows);
    light->power = TarnUtilities::ReadRealAttribute(
        lightElement, TarnUtilities::ChooseAttributeName(lightElement, "power", "powerScale"), light->power);
    for (pugi::xml_node child = TarnUtilities::NextChildElement(lightElement, {}); child;
         child = TarnUtilities::NextChildElement(lightElement, child))
        ReadLightChild(child, *light);
    return light;
}

Types::ObjectParametersPtr TarnModel::LoadCamera(pugi::xml_node cameraElement)
{
    ElementScope scope(cameraElement);
    auto camera = NewObjectRecord<Types::CameraParameters>(cameraElement);
    ReadIdAndFlags(cameraElement, *camera);
    camera->fovY = TarnUtilities::ReadFieldOfView(cameraElement, camera->fovY);
    camera->aspectRatio = TarnUtilities::ReadRealAttribute(cameraElement, "aspectRatio", camera->aspectRatio);
    camera->orthoWidth = TarnUtilities::ReadRealAttribute(cameraElement, "orthoWidth", camera->orthoWidth);
    camera->orthoHeight = TarnUtilities::ReadRealAttribute(cameraElement, "orthoHeight", camera->orthoHeight);
    camera->projectionType = TarnUtilities::ParseProjectionType(
        TarnUtilities::ReadStringAttribute(cameraElement, "projectionType", "perspective"));
    for (pugi::xml_node child = TarnUtilities::NextChildElement(cameraElement, {}); child;
         child = TarnUtilities::NextChildElement(cameraElement, child))
        ReadCameraChild(child, *camera);
    return camera;
}

Types::ObjectParametersPtr TarnModel::LoadParticleSystem(pugi::xml_node particleSystemElement)
{
    ElementScope scope(particleSystemElement);
    auto particleSystem = NewObjectRecord<Types::ParticleSystemParameters>(particleSystemElement);
    ReadIdAndFlags(particleSystemElement, *particleSystem);
    particleSystem->file = TarnUtilities::ReadAttribute(
        particleSystemElement, TarnUtilities::ChooseAttributeName(particleSystemElement, "file", "template"));
    particleSystem->renderQueue =
        TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(particleSystemElement, "renderQueue"));
    particleSystem->renderingDistance =
        TarnUtilities::ReadRealAttribute(particleSystemElement, "renderingDistance", 0);
    particleSystem->extraData->receiveShadows =
        TarnUtilities::ReadBoolAttribute(particleSystemElement, "receiveShadows", MODEL_RECEIVE_SHADOWS_DEFAULT);
    for (pugi::xml_node child = TarnUtilities::NextChildElement(particleSystemElement, {}); child;
         child = TarnUtilities::NextChildElement(particleSystemElement, child))
    {
        if (std::strcmp(child.name(), "customParameters") == 0)
            TarnUtilities::LoadCustomParameters(child, particleSystem->customParameters);
        else
            TarnUtilities::LoadObjectExtraDataChild(child, *particleSystem->extraData);
    }
    return particleSystem;
}

Types::ObjectParametersPtr TarnModel::LoadBillboardSet(pugi::xml_node billboardSetElement)
{
    ElementScope scope(billboardSetElement);
    auto set = NewObjectRecord<Types::BillboardSetParameters>(billboardSetElement);
    TarnUtilities::BillboardSetWords words;
    TarnUtilities::ReadIdAttribute(billboardSetElement, set->extraData->id);
    TarnUtilities::ReadBillboardSetAttributes(billboardSetElement, *set, words);
    set->billboardType = TarnUtilities::ParseBillboardType(words.type);
    set->billboardOrigin = TarnUtilities::ParseBillboardOrigin(words.origin);
    set->billboardRotationType = TarnUtilities::ParseBillboardRotationType(words.rotationType);
    set->renderQueue = TarnUtilities::ParseRenderQueue(words.renderQueue);
    set->extraData->receiveShadows =
        TarnUtilities::ReadBoolAttribute(billboardSetElement, "receiveShadows", MODEL_RECEIVE_SHADOWS_DEFAULT);

    set->billboards.resize(TarnUtilities::CountChildElements(billboardSetElement, "billboard"));
    size_t billboardIndex = 0;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(billboardSetElement, {}); child;
         child = TarnUtilities::NextChildElement(billboardSetElement, child))
        ReadBillboardSetChild(child, *set, billboardIndex);
    return set;
}

Types::ObjectParametersPtr TarnModel::LoadPlane(pugi::xml_node planeElement)
{
    ElementScope scope(planeElement);
    auto plane = NewObjectRecord<Types::PlaneParameters>(planeElement);
    plane->planeName = plane->name;
    TarnUtilities::ReadPlaneAttributes(planeElement, *plane, MODEL_RECEIVE_SHADOWS_DEFAULT);
    TarnUtilities::ReadPlaneChildren(planeElement, *plane);
    TarnUtilities::CheckPlaneCanBeBuilt(*plane, "TarnModel::LoadPlane");
    return plane;
}

void TarnModel::LoadBoneAttachments(pugi::xml_node boneAttachmentsElement, Types::EntityParameters& entity)
{
    ElementScope scope(boneAttachmentsElement);
    entity.boneAttachments.resize(TarnUtilities::CountChildElements(boneAttachmentsElement, "boneAttachment"));
    auto attachment = entity.boneAttachments.begin();
    for (pugi::xml_node child = TarnUtilities::NextChildElement(boneAttachmentsElement, {}); child;
         child = TarnUtilities::NextChildElement(boneAttachmentsElement, child))
    {
        if (std::strcmp(child.name(), "boneAttachment") == 0)
            ReadBoneAttachment(child, *attachment++, &TarnModel::LoadObject);
    }
}

void TarnModel::LoadNodeAnimations(pugi::xml_node animationsElement,
                                   std::vector<Types::NodeAnimationParameters>& animations)
{
    ElementScope scope(animationsElement);
    // A later "animations" element replaces what an earlier one said.
    animations.clear();
    animations.resize(TarnUtilities::CountChildElements(animationsElement, "animation"));
    auto animation = animations.begin();
    for (pugi::xml_node child = TarnUtilities::NextChildElement(animationsElement, {}); child;
         child = TarnUtilities::NextChildElement(animationsElement, child))
    {
        if (std::strcmp(child.name(), "animation") == 0)
            ReadNodeAnimation(child, *animation++);
    }
}

} // namespace Tarn
