// The "billboardSet" element and its "billboard" children.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnUtilities.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <cstring>

namespace Tarn {

namespace {

/// A new set starts with a pool of this many billboards.
const unsigned int INITIAL_POOL_SIZE = 20;

/// The words of a set that are parsed only once the set exists.
struct BillboardSetWords
{
    Ogre::String renderQueue;
    Ogre::String type;
    Ogre::String origin;
    Ogre::String rotationType;
};

void ReadBillboardSetAttributes(pugi::xml_node element, Types::BillboardSetParameters& set, BillboardSetWords& words)
{
    TarnUtilities::ReadObjectFlags(element, set);
    set.material = TarnUtilities::ReadStringAttribute(element, "material", Ogre::BLANKSTRING);
    set.width = TarnUtilities::ReadRealAttribute(element, "width", 10);
    set.height = TarnUtilities::ReadRealAttribute(element, "height", 10);
    words.type = TarnUtilities::ReadStringAttribute(element, "type", "point");
    words.origin = TarnUtilities::ReadStringAttribute(element, "origin", "center");
    words.rotationType = TarnUtilities::ReadStringAttribute(element, "rotationType", "vertex");
    set.poolSize = TarnUtilities::ReadUIntAttribute(element, "poolSize", 0);
    set.autoExtendPool = TarnUtilities::ReadBoolAttribute(element, "autoExtendPool", true);
    set.cullIndividual = TarnUtilities::ReadBoolAttribute(element, "cullIndividual", false);
    set.sort = TarnUtilities::ReadBoolAttribute(element, "sort", false);
    set.accurateFacing = TarnUtilities::ReadBoolAttribute(element, "accurateFacing", false);
    words.renderQueue = TarnUtilities::ReadAttribute(element, "renderQueue");
    set.renderingDistance = TarnUtilities::ReadRealAttribute(element, "renderingDistance", 0);
}

void ConfigureBillboardSet(Ogre::BillboardSet* billboardSet, const Types::BillboardSetParameters& set,
                           const BillboardSetWords& words)
{
    TarnUtilities::ApplyObjectFlags(billboardSet, set);
    billboardSet->setRenderQueueGroup(TarnUtilities::ParseRenderQueue(words.renderQueue));
    billboardSet->setRenderingDistance(set.renderingDistance);
    if (!set.material.empty())
        billboardSet->setMaterialName(set.material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    billboardSet->setDefaultWidth(set.width);
    billboardSet->setDefaultHeight(set.height);
    billboardSet->setBillboardType(TarnUtilities::ParseBillboardType(words.type));
    billboardSet->setBillboardOrigin(TarnUtilities::ParseBillboardOrigin(words.origin));
    billboardSet->setBillboardRotationType(TarnUtilities::ParseBillboardRotationType(words.rotationType));
    if (set.poolSize > 0)
        billboardSet->setPoolSize(set.poolSize);
    billboardSet->setAutoextend(set.autoExtendPool);
    billboardSet->setCullIndividually(set.cullIndividual);
    billboardSet->setSortingEnabled(set.sort);
    billboardSet->setUseAccurateFacing(set.accurateFacing);
}

/// The angle of a rotation given in any of the rotation forms; its axis is not used.
Ogre::Radian RotationAngle(const Ogre::Quaternion& rotation)
{
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    return angle;
}

} // namespace

void TarnScene::LoadBillboardSet(pugi::xml_node billboardSetElement, const ObjectAttachTarget& target)
{
    ElementScope scope(billboardSetElement);
    const Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    const Ogre::String name = GetNewObjectName(billboardSetElement, target.node);
    TarnUtilities::ReadIdAttribute(billboardSetElement, extraData->id);
    Types::BillboardSetParameters set;
    BillboardSetWords words;
    ReadBillboardSetAttributes(billboardSetElement, set, words);

    Ogre::BillboardSet* billboardSet = sceneManager->createBillboardSet(name, INITIAL_POOL_SIZE);
    ConfigureBillboardSet(billboardSet, set, words);

    for (pugi::xml_node child = TarnUtilities::NextChildElement(billboardSetElement, {}); child;
         child = TarnUtilities::NextChildElement(billboardSetElement, child))
    {
        const char* childName = child.name();
        if (std::strcmp(childName, "billboard") == 0)
            LoadBillboard(child, billboardSet);
        else if (std::strcmp(childName, "commonDirection") == 0)
            billboardSet->setCommonDirection(TarnUtilities::LoadVector3(child));
        else if (std::strcmp(childName, "commonUpVector") == 0)
            billboardSet->setCommonUpVector(TarnUtilities::LoadVector3(child));
        else if (std::strcmp(childName, "customParameters") == 0)
            TarnUtilities::LoadCustomParameters(child, set.customParameters);
        else
            TarnUtilities::LoadObjectExtraDataChild(child, *extraData);
    }
    // The parameters belong to the set as one renderable, once all its billboards exist.
    TarnUtilities::SetRenderableCustomParameters(billboardSet, set.customParameters);

    FinishObject(billboardSet, target, name, extraData);
    if (callback)
        callback->BillboardSetCreated(this, billboardSet);
}

void TarnScene::LoadBillboard(pugi::xml_node billboardElement, Ogre::BillboardSet* billboardSet)
{
    ElementScope scope(billboardElement);
    Types::BillboardParameters billboard;
    billboard.width = TarnUtilities::ReadRealAttribute(billboardElement, "width", 0);
    billboard.height = TarnUtilities::ReadRealAttribute(billboardElement, "height", 0);
    billboard.rotation = Ogre::Radian(TarnUtilities::ReadRealAttribute(billboardElement, "rotation", 0));
    for (pugi::xml_node child = TarnUtilities::NextChildElement(billboardElement, {}); child;
         child = TarnUtilities::NextChildElement(billboardElement, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            billboard.position = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "rotation") == 0)
            billboard.rotation = RotationAngle(TarnUtilities::LoadRotation(child));
        else if (std::strcmp(name, "colourDiffuse") == 0)
            billboard.colour = TarnUtilities::LoadColour(child);
        else if (std::strcmp(name, "texCoordRectangle") == 0)
            billboard.texCoordRectangle = TarnUtilities::LoadFloatRectangle(child);
    }

    Ogre::Billboard* created = billboardSet->createBillboard(billboard.position, billboard.colour);
    // The engine hands out nothing once a pool that may not grow is used up.
    if (!created)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Billboard pool is full and may not grow: " + billboardSet->getName(), "TarnScene::LoadBillboard");
    if (billboard.rotation != Ogre::Radian(0))
        created->setRotation(billboard.rotation);
    if (billboard.width != 0 && billboard.height != 0)
        created->setDimensions(billboard.width, billboard.height);
    const Ogre::FloatRect& rectangle = billboard.texCoordRectangle;
    if (rectangle.right - rectangle.left != 0 && rectangle.bottom - rectangle.top != 0)
        created->setTexcoordRect(rectangle);
}

} // namespace Tarn
