// Planes: the "plane" element, a generated plane mesh and its entity and, in a scene unless
// switched off, a movable plane of the same placement that render textures can reflect in.
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreEntity.h>
#include <OgreMovablePlane.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

namespace Tarn {

std::unique_ptr<Types::PlaneParameters> ObjectRecords::ReadPlane(pugi::xml_node element,
                                                                 const ObjectReadingRules& rules)
{
    ElementScope scope(element);
    auto plane = ObjectRecords::Start<Types::PlaneParameters>(element);
    plane->planeName = plane->name;
    TarnUtilities::ReadPlaneAttributes(element, *plane, rules.receiveShadowsDefault);
    TarnUtilities::ReadPlaneChildren(element, *plane);
    return plane;
}

Ogre::MovableObject* TarnScene::Impl::CreatePlane(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    Types::PlaneParameters& plane = static_cast<Types::PlaneParameters&>(*object.record);
    plane.name = GetNewObjectName(plane.name, target.node);
    plane.planeName = plane.name;
    plane.resourceGroupName = defaultResourceGroupName;
    if (callback)
        callback->PlaneLoading(&owner, plane);
    TarnUtilities::CheckPlaneCanBeBuilt(plane, "TarnScene::LoadPlane");

    // The mesh lies at "distance" along the normal; the movable plane is the same plane, so a
    // reflection in it matches the surface that is drawn.
    const Ogre::Plane enginePlane(plane.normal, plane.distance);
    Ogre::MovablePlane* movablePlane = nullptr;
    const Ogre::String movablePlaneName = TarnUtilities::GetMovablePlaneName(plane.planeName);
    if (plane.movablePlane && !movablePlanes.count(movablePlaneName))
    {
        auto created = std::make_unique<Ogre::MovablePlane>(movablePlaneName);
        static_cast<Ogre::Plane&>(*created) = enginePlane;
        movablePlane = created.get();
        movablePlanes[movablePlaneName] = std::move(created);
    }

    TarnUtilities::CreatePlaneMesh(plane, plane.planeName, plane.resourceGroupName, enginePlane);
    // The mesh just made, not another scene's of the same name.
    Ogre::Entity* entity = sceneManager->createEntity(plane.name, plane.planeName, plane.resourceGroupName);
    TarnUtilities::ConfigurePlaneEntity(entity, plane);

    FinishObject(entity, target, plane.name, plane.extraData, movablePlane);
    return entity;
}

Ogre::MovableObject* ObjectBuilders::BuildModelPlane(const TarnModel::InstanceContext& context,
                                                     const Ogre::String& name, const Types::ObjectParameters& record)
{
    const auto& plane = static_cast<const Types::PlaneParameters&>(record);
    // A model plane makes no movable plane: the scene's table of them belongs to its own planes.
    const Ogre::String meshName = context.instanceName + plane.planeName;
    const Ogre::String& group = context.ResourceGroupFor(plane.resourceGroupName);
    TarnUtilities::CreatePlaneMesh(plane, meshName, group, Ogre::Plane(plane.normal, plane.distance));
    Ogre::Entity* entity = context.sceneManager->createEntity(name, meshName, group);
    TarnUtilities::ConfigurePlaneEntity(entity, plane);
    return entity;
}

} // namespace Tarn
