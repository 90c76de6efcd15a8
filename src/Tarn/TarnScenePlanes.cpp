// The "plane" element: a generated plane mesh, its entity and, unless switched off, a movable
// plane of the same placement that render textures can reflect in.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilities.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreMovablePlane.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

#include <cstring>

namespace Tarn {

namespace {

void ReadPlaneAttributes(pugi::xml_node element, Types::PlaneParameters& plane)
{
    TarnUtilities::ReadObjectFlags(element, plane);
    plane.distance = TarnUtilities::ReadRealAttribute(element, "distance", 0);
    plane.width = TarnUtilities::ReadRealAttribute(element, "width", 10);
    plane.height = TarnUtilities::ReadRealAttribute(element, "height", 10);
    plane.xSegments = TarnUtilities::ReadIntAttribute(element, "xSegments", 1);
    plane.ySegments = TarnUtilities::ReadIntAttribute(element, "ySegments", 1);
    plane.numTexCoordSets = TarnUtilities::ReadIntAttribute(element, "numTexCoordSets", 1);
    plane.uTile = TarnUtilities::ReadRealAttribute(element, "uTile", 1);
    plane.vTile = TarnUtilities::ReadRealAttribute(element, "vTile", 1);
    plane.material = TarnUtilities::ReadStringAttribute(element, "material", Ogre::BLANKSTRING);
    plane.normals = TarnUtilities::ReadBoolAttribute(element, "normals", true);
    plane.movablePlane = TarnUtilities::ReadBoolAttribute(element, "movablePlane", true);
    plane.castShadows = TarnUtilities::ReadBoolAttribute(element, "castShadows", true);
    plane.renderQueue = TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(element, "renderQueue"));
    plane.renderingDistance = TarnUtilities::ReadRealAttribute(element, "renderingDistance", 0);
    TarnUtilities::ReadIdAttribute(element, plane.extraData->id);
    plane.extraData->receiveShadows = TarnUtilities::ReadBoolAttribute(element, "receiveShadows", true);
}

void ReadPlaneChildren(pugi::xml_node element, Types::PlaneParameters& plane)
{
    for (pugi::xml_node child = TarnUtilities::NextChildElement(element, {}); child;
         child = TarnUtilities::NextChildElement(element, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "normal") == 0)
            plane.normal = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "upVector") == 0)
            plane.upVector = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "vertexBuffer") == 0)
            TarnUtilities::LoadBufferUsage(child, plane.vertexBufferUsage, plane.vertexBufferShadowed);
        else if (std::strcmp(name, "indexBuffer") == 0)
            TarnUtilities::LoadBufferUsage(child, plane.indexBufferUsage, plane.indexBufferShadowed);
        else if (std::strcmp(name, "customParameters") == 0)
            TarnUtilities::LoadCustomParameters(child, plane.customParameters);
        else
            TarnUtilities::LoadObjectExtraDataChild(child, *plane.extraData);
    }
}

/// The mesh generator can neither place a plane without a direction nor lay out a mesh of no
/// segments.
void CheckPlaneCanBeBuilt(const Types::PlaneParameters& plane)
{
    if (plane.normal == Ogre::Vector3::ZERO)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Plane without a normal: " + plane.name,
                    "TarnScene::LoadPlane");
    CheckSegmentCount(plane.xSegments, "xSegments", plane.name, "TarnScene::LoadPlane");
    CheckSegmentCount(plane.ySegments, "ySegments", plane.name, "TarnScene::LoadPlane");
}

void CreatePlaneMesh(const Types::PlaneParameters& plane, const Ogre::Plane& enginePlane)
{
    // Under a loading listener that settles name collisions the engine would hand itself a null
    // mesh; report the duplicate here instead.
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(plane.planeName, plane.resourceGroupName))
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Mesh with the name " + plane.planeName + " already exists.",
                    "TarnScene::LoadPlane");
    meshes.createPlane(
        plane.planeName, plane.resourceGroupName, enginePlane, plane.width, plane.height, plane.xSegments,
        plane.ySegments, plane.normals, static_cast<unsigned short>(plane.numTexCoordSets), plane.uTile, plane.vTile,
        plane.upVector, plane.vertexBufferUsage, plane.indexBufferUsage, plane.vertexBufferShadowed,
        plane.indexBufferShadowed);
}

void ConfigurePlaneEntity(Ogre::Entity* entity, const Types::PlaneParameters& plane)
{
    TarnUtilities::ApplyObjectFlags(entity, plane);
    entity->setCastShadows(plane.castShadows);
    entity->setRenderQueueGroup(plane.renderQueue);
    entity->setRenderingDistance(plane.renderingDistance);
    TarnUtilities::SetCustomParameters(entity, plane.customParameters);
    if (!plane.material.empty())
        entity->setMaterialName(plane.material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

} // namespace

void TarnScene::LoadPlane(pugi::xml_node planeElement, const ObjectAttachTarget& target)
{
    ElementScope scope(planeElement);
    Types::PlaneParameters plane;
    plane.extraData = std::make_shared<Types::ObjectExtraData>();
    plane.name = GetNewObjectName(planeElement, target.node);
    plane.planeName = plane.name;
    plane.resourceGroupName = defaultResourceGroupName;
    ReadPlaneAttributes(planeElement, plane);
    ReadPlaneChildren(planeElement, plane);
    if (callback)
        callback->PlaneLoading(this, plane);
    CheckPlaneCanBeBuilt(plane);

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

    CreatePlaneMesh(plane, enginePlane);
    Ogre::Entity* entity = sceneManager->createEntity(plane.name, plane.planeName,
                                                      Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    ConfigurePlaneEntity(entity, plane);

    FinishObject(entity, target, plane.name, plane.extraData);
    if (movablePlane)
        target.Attach(movablePlane);
    if (callback)
        callback->PlaneCreated(this, enginePlane, entity);
}

} // namespace Tarn
