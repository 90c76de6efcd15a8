// Reading a model file: one node element, with everything below it, into plain records. Nothing
// is created in the engine here; instances are built from the records later.
#include "Tarn/TarnModel.h"

#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnVocabulary.h"
#include "Tarn/TarnXmlSource.h"

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

// Declared ahead because the readers call one another in a ring: a node reads objects, an entity
// reads its bone attachments, and a bone attachment reads an object again.
void ReadModelNode(pugi::xml_node nodeElement, Types::NodeParameters& node);
Types::ObjectParametersPtr ReadModelObject(pugi::xml_node element);
void ReadModelBoneAttachments(pugi::xml_node boneAttachmentsElement, Types::EntityParameters& entity);
void ReadModelNodeAnimations(pugi::xml_node animationsElement, std::vector<Types::NodeAnimationParameters>& animations);

// Fills a slot that ReadModelBoneAttachments has already made. A child that is neither a transform
// nor a readable object is passed over, and where several objects are given the last one stays.
void ReadBoneAttachment(pugi::xml_node element, Types::BoneAttachmentParameters& attachment)
{
    ElementScope scope(element);
    // Checked before the children are read, since ReadModelObject below can lead back here for an
    // entity hung on this bone: 100 attachments deep is accepted, the next level throws before
    // recursing further.
    CheckBoneAttachmentDepth(element, "TarnModel::LoadBoneAttachment");
    attachment.name = TarnUtilities::ReadAttribute(element, "name");
    attachment.boneName = TarnUtilities::ReadAttribute(element, "bone");
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            attachment.position = TarnUtilities::LoadVector3(child);
        else if (TarnUtilities::IsRotationChild(child))
            attachment.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            attachment.scale = TarnUtilities::LoadVector3(child);
        else if (Types::ObjectParametersPtr object = ReadModelObject(child))
            attachment.object = std::move(object);
    }
}

// Fills one node record and, by recursion, the tree below it. The record should be fresh, as
// objects are appended to its list, while a repeated position, rotation or scale replaces the
// earlier one.
void ReadModelNode(pugi::xml_node nodeElement, Types::NodeParameters& node)
{
    ElementScope scope(nodeElement);
    CheckNodeDepth(nodeElement, "TarnModel::LoadNode");
    node.name = TarnUtilities::ReadAttribute(nodeElement, "name");
    node.modelFile = TarnUtilities::ReadAttribute(nodeElement, "modelFile");
    // modelName counts only when modelFile gives nothing; with both filled in, modelFile wins.
    if (node.modelFile.empty())
        node.modelFile = TarnUtilities::ReadAttribute(nodeElement, "modelName");
    node.visibility = TarnUtilities::ReadNodeVisibilityAttribute(nodeElement, "visibility");
    // Made at their final size: node records own their objects and cannot be copied, which a
    // growing list would do.
    node.childNodes = std::vector<Types::NodeParameters>(TarnUtilities::CountChildElements(nodeElement, "node"));

    // Collects the id and user data from the attribute and the children alike; a shared record is
    // made of it at the end only when there is something to keep.
    Types::ObjectExtraData extraData;
    TarnUtilities::ReadIdAttribute(nodeElement, extraData.id);
    // Walks the slots just made, one for each "node" child. The branch that advances it must test
    // the same name that was counted: two such children fill slots 0 and 1 and leave the iterator
    // at the end.
    auto childNode = node.childNodes.begin();
    for (pugi::xml_node child : ChildElements(nodeElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "userDataReference") == 0)
            TarnUtilities::ReadIdAttribute(child, extraData.userDataReference);
        else if (std::strcmp(name, "userData") == 0)
            TarnUtilities::ReadUserData(child, extraData);
        else if (std::strcmp(name, "position") == 0)
            node.position = TarnUtilities::LoadVector3(child);
        else if (TarnUtilities::IsRotationChild(child))
            node.orientation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            node.scale = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "node") == 0)
            ReadModelNode(child, *childNode++);
        else if (std::strcmp(name, "animations") == 0)
            ReadModelNodeAnimations(child, node.animations);
        else if (Types::ObjectParametersPtr object = ReadModelObject(child))
            node.objects.push_back(std::move(object));
    }

    if (extraData.HasIdOrUserData())
        node.extraData = std::make_shared<Types::ObjectExtraData>(extraData);
}

// Returns null for an element that ObjectRecords does not read as an object, which lets callers
// try it as the last of their name tests. Bone attachments come back as an element, to be read
// here once the entity's mesh file has passed its check.
Types::ObjectParametersPtr ReadModelObject(pugi::xml_node element)
{
    pugi::xml_node boneAttachments;
    Types::ObjectParametersPtr object =
        ObjectRecords::ReadObject(element, ObjectReadingRules::Model(), boneAttachments);
    if (!object)
        return nullptr;
    // A model's records are made into objects only when it is instanced: what the scene checks as
    // it makes an object is checked here, so that a bad model fails where it is read.
    ElementScope scope(element);
    switch (object->objectType)
    {
    case Types::ObjectType::ENTITY:
    {
        auto& entity = static_cast<Types::EntityParameters&>(*object);
        TarnUtilities::CheckEntityMeshFile(entity, "TarnModel::LoadEntity");
        if (boneAttachments)
            ReadModelBoneAttachments(boneAttachments, entity);
        break;
    }
    case Types::ObjectType::PLANE:
        TarnUtilities::CheckPlaneCanBeBuilt(static_cast<const Types::PlaneParameters&>(*object),
                                            "TarnModel::LoadPlane");
        break;
    case Types::ObjectType::NONE:
    case Types::ObjectType::LIGHT:
    case Types::ObjectType::CAMERA:
    case Types::ObjectType::PARTICLE_SYSTEM:
    case Types::ObjectType::BILLBOARD_SET:
        break;
    }
    return object;
}

void ReadModelBoneAttachments(pugi::xml_node boneAttachmentsElement, Types::EntityParameters& entity)
{
    ElementScope scope(boneAttachmentsElement);
    // Sized once before the iterator is taken, since a later resize would invalidate it; other
    // children are neither counted nor given a slot.
    entity.boneAttachments.resize(TarnUtilities::CountChildElements(boneAttachmentsElement, "boneAttachment"));
    auto attachment = entity.boneAttachments.begin();
    for (pugi::xml_node child : ChildElements(boneAttachmentsElement))
    {
        if (std::strcmp(child.name(), "boneAttachment") == 0)
            ReadBoneAttachment(child, *attachment++);
    }
}

void ReadModelNodeAnimations(pugi::xml_node animationsElement,
                             std::vector<Types::NodeAnimationParameters>& animations)
{
    ElementScope scope(animationsElement);
    // A later "animations" element replaces what an earlier one said.
    animations.clear();
    // Clearing first makes resize build fresh records, so no key frames or flags of an earlier
    // element remain in reused slots.
    animations.resize(TarnUtilities::CountChildElements(animationsElement, "animation"));
    auto animation = animations.begin();
    for (pugi::xml_node child : ChildElements(animationsElement))
    {
        if (std::strcmp(child.name(), "animation") == 0)
            ObjectRecords::ReadNodeAnimation(child, *animation++);
    }
}

} // namespace

void TarnModel::Load(const Ogre::String& fileName_, const Ogre::String& resourceGroupName)
{
    // The source must outlive the reading, so that a failure can be placed in the file.
    XmlSource source;
    TarnUtilities::LoadXmlDocument(fileName_, source, resourceGroupName);
    // Set once the document has loaded; CreateInstance later uses this name to tell whether the
    // model is already being built further out.
    fileName = fileName_;
    WarnUnknownNames(source.FirstElement());
    ReadModelNode(source.FirstElement(), rootNode);
}

} // namespace Tarn
