// The "plane" element: a generated plane mesh, its entity and, unless switched off, a movable
// plane of the same placement that render textures can reflect in.
#include "Tarn/TarnScene.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreEntity.h>
#include <OgreMovablePlane.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

namespace Tarn {

void TarnScene::LoadPlane(pugi::xml_node planeElement, const ObjectAttachTarget& target)
{
    ElementScope scope(planeElement);
    Types::PlaneParameters plane;
    plane.extraData = std::make_shared<Types::ObjectExtraData>();
    plane.name = GetNewObjectName(planeElement, target.node);
    plane.planeName = plane.name;
    plane.resourceGroupName = defaultResourceGroupName;
    TarnUtilities::ReadPlaneAttributes(planeElement, plane, /*receiveShadowsDefault=*/true);
    TarnUtilities::ReadPlaneChildren(planeElement, plane);
    if (callback)
        callback->PlaneLoading(this, plane);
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
    Ogre::Entity* entity = sceneManager->createEntity(plane.name, plane.planeName,
                                                      Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    TarnUtilities::ConfigurePlaneEntity(entity, plane);

    FinishObject(entity, target, plane.name, plane.extraData, movablePlane);
    if (callback)
        callback->PlaneCreated(this, enginePlane, entity);
}

} // namespace Tarn
