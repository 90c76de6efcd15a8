// Billboard sets: the "billboardSet" element and its "billboard" children.
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// A new set starts with a pool of this many billboards.
const unsigned int INITIAL_POOL_SIZE = 20;

// Sorts one child into the set. A repeated direction or up vector replaces the earlier one, while
// each "billboard" adds an entry in file order. Names not known here go on to the extra data
// shared by other object kinds, so set.extraData must already exist.
void ReadBillboardSetChild(pugi::xml_node child, Types::BillboardSetParameters& set)
{
    const char* name = child.name();
    if (std::strcmp(name, "billboard") == 0)
    {
        ElementScope scope(child);
        set.billboards.emplace_back();
        TarnUtilities::ReadBillboard(child, set.billboards.back());
    }
    else if (std::strcmp(name, "commonDirection") == 0)
        set.commonDirection = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "commonUpVector") == 0)
        set.commonUpVector = TarnUtilities::LoadVector3(child);
    else if (std::strcmp(name, "customParameters") == 0)
        TarnUtilities::LoadCustomParameters(child, set.customParameters);
    else
        TarnUtilities::LoadObjectExtraDataChild(child, *set.extraData);
}

} // namespace

// Reads the element into a record without touching the engine, so the result can be built later by
// BuildBillboardSet. The caller owns the record.
std::unique_ptr<Types::BillboardSetParameters> ObjectRecords::ReadBillboardSet(pugi::xml_node element,
                                                                               const ObjectReadingRules& rules)
{
    ElementScope scope(element);
    auto set = ObjectRecords::Start<Types::BillboardSetParameters>(element);
    TarnUtilities::ReadIdAttribute(element, set->extraData->id);
    // The attribute reader leaves the enumerated settings as plain text in words, and the four
    // parse calls below turn that text into engine values. They must therefore follow it.
    TarnUtilities::BillboardSetWords words;
    TarnUtilities::ReadBillboardSetAttributes(element, *set, words);
    set->renderQueue = TarnUtilities::ParseRenderQueue(words.renderQueue);
    set->billboardType = TarnUtilities::ParseBillboardType(words.type);
    set->billboardOrigin = TarnUtilities::ParseBillboardOrigin(words.origin);
    set->billboardRotationType = TarnUtilities::ParseBillboardRotationType(words.rotationType);
    // Where the rules do not ask for it, the attribute is not read at all and extraData keeps the
    // value it started with.
    if (rules.effectsKeepShadowsAndParameters)
        set->extraData->receiveShadows =
            TarnUtilities::ReadBoolAttribute(element, "receiveShadows", rules.receiveShadowsDefault);
    // Reserving the exact number of "billboard" children keeps the vector from moving its entries
    // as they are added one by one.
    set->billboards.reserve(TarnUtilities::CountChildElements(element, "billboard"));
    for (pugi::xml_node child : ChildElements(element))
        ReadBillboardSetChild(child, *set);
    return set;
}

// Common end of both paths: scenes come through CreateBillboardSet and models through
// BuildModelBillboardSet. The set is created and configured here but not attached, which is left
// to the caller. The name must be new to the scene manager, as Ogre refuses a second billboard set
// of the same name.
Ogre::BillboardSet* ObjectBuilders::BuildBillboardSet(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                                      const Types::BillboardSetParameters& parameters,
                                                      const Ogre::String& resourceGroupName)
{
    Ogre::BillboardSet* set = sceneManager->createBillboardSet(name, INITIAL_POOL_SIZE);
    TarnUtilities::ApplyObjectFlags(set, parameters);
    set->setRenderQueueGroup(parameters.renderQueue);
    set->setRenderingDistance(parameters.renderingDistance);
    if (!parameters.material.empty())
        set->setMaterialName(parameters.material,
                             TarnUtilities::GroupToFindIn(Ogre::MaterialManager::getSingleton(), parameters.material,
                                                          resourceGroupName));
    set->setDefaultWidth(parameters.width);
    set->setDefaultHeight(parameters.height);
    set->setBillboardType(parameters.billboardType);
    set->setBillboardOrigin(parameters.billboardOrigin);
    set->setBillboardRotationType(parameters.billboardRotationType);
    // Ogre uses the common direction for the common-oriented and common-perpendicular types and
    // the up vector for the perpendicular ones; both are set whatever the type, so the type need
    // not be looked at here.
    set->setCommonDirection(parameters.commonDirection);
    set->setCommonUpVector(parameters.commonUpVector);
    // A pool size of 0 means none was asked for and leaves the starting pool of 20.
    if (parameters.poolSize > 0)
        set->setPoolSize(parameters.poolSize);
    // Pool size and auto-extension must be settled before the loop that creates billboards. With
    // poolSize 0 and auto-extension off, a record of 30 billboards finds room for 20, and the
    // engine makes none for the 21st; with it on, the pool grows as needed.
    set->setAutoextend(parameters.autoExtendPool);
    set->setCullIndividually(parameters.cullIndividual);
    set->setSortingEnabled(parameters.sort);
    set->setUseAccurateFacing(parameters.accurateFacing);
    for (const Types::BillboardParameters& billboard : parameters.billboards)
        TarnUtilities::CreateBillboard(set, billboard);
    // The parameters belong to the set as one renderable, once all its billboards exist.
    TarnUtilities::SetRenderableCustomParameters(set, parameters.customParameters);
    return set;
}

Ogre::MovableObject* TarnScene::Impl::CreateBillboardSet(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    // The cast is unchecked: the object's record must have been made by ReadBillboardSet or be of
    // the same type.
    const auto& record = static_cast<const Types::BillboardSetParameters&>(*object.record);
    const Ogre::String name = GetNewObjectName(record.name, target.node);
    Ogre::BillboardSet* billboardSet = ObjectBuilders::BuildBillboardSet(sceneManager, name, record, defaultResourceGroupName);
    FinishObject(billboardSet, target, name, record.extraData);
    return billboardSet;
}

// The model path takes scene manager and resource group from the instance context and uses the
// given name as it is, where the scene path asks GetNewObjectName for one. The record must hold
// BillboardSetParameters, as the cast does not check it.
Ogre::MovableObject* ObjectBuilders::BuildModelBillboardSet(const TarnModel::InstanceContext& context,
                                                            const Ogre::String& name,
                                                            const Types::ObjectParameters& record)
{
    return BuildBillboardSet(context.sceneManager, name, static_cast<const Types::BillboardSetParameters&>(record),
                             context.resourceGroupName);
}

} // namespace Tarn
