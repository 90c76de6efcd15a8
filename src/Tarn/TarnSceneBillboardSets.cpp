// The "billboardSet" element and its "billboard" children.
#include "Tarn/TarnScene.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreBillboardSet.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// A new set starts with a pool of this many billboards.
const unsigned int INITIAL_POOL_SIZE = 20;

void ConfigureBillboardSet(Ogre::BillboardSet* billboardSet, const Types::BillboardSetParameters& set,
                           const TarnUtilities::BillboardSetWords& words)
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

} // namespace

void TarnScene::LoadBillboardSet(pugi::xml_node billboardSetElement, const ObjectAttachTarget& target)
{
    ElementScope scope(billboardSetElement);
    const Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    const Ogre::String name = GetNewObjectName(billboardSetElement, target.node);
    TarnUtilities::ReadIdAttribute(billboardSetElement, extraData->id);
    Types::BillboardSetParameters set;
    TarnUtilities::BillboardSetWords words;
    TarnUtilities::ReadBillboardSetAttributes(billboardSetElement, set, words);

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
    TarnUtilities::ReadBillboard(billboardElement, billboard);
    TarnUtilities::CreateBillboard(billboardSet, billboard);
}

} // namespace Tarn
