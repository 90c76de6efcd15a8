// Static geometry: meshes the engine merges into regions of a given size, built once all nodes
// and lights of the scene exist.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnSceneGeometry.h"
#include "Tarn/TarnUtilities.h"

#include <OgreSceneManager.h>
#include <OgreStaticGeometry.h>

#include <cstring>

namespace Tarn {

namespace {

/// Every geometry entity goes through an entity of this name, destroyed right after it is added.
const char* const TEMPORARY_ENTITY_NAME = "__staticGeometryEntity";

void ConfigureStaticGeometry(Ogre::StaticGeometry* geometry, const Geometry::ObjectSettings& settings)
{
    geometry->setCastShadows(settings.castShadows);
    if (settings.visibility != Types::OBJECT_VISIBILITY_DEFAULT)
        geometry->setVisible(settings.visibility == Types::OBJECT_VISIBLE);
    geometry->setOrigin(settings.origin);
    geometry->setRegionDimensions(settings.dimensions);
    if (!settings.renderQueue.empty())
        geometry->setRenderQueueGroup(TarnUtilities::ParseRenderQueue(settings.renderQueue));
    geometry->setRenderingDistance(settings.renderingDistance);
}

} // namespace

void TarnScene::LoadStaticGeometry(pugi::xml_node staticGeometriesElement)
{
    ElementScope scope(staticGeometriesElement);
    for (pugi::xml_node child : ChildElements(staticGeometriesElement))
    {
        if (std::strcmp(child.name(), "staticGeometry") == 0)
            LoadStaticGeometryObject(child);
    }
}

void TarnScene::LoadStaticGeometryObject(pugi::xml_node staticGeometryElement)
{
    ElementScope scope(staticGeometryElement);
    const Geometry::ObjectSettings settings =
        Geometry::ReadObjectSettings(staticGeometryElement, "TarnScene::LoadStaticGeometryObject");
    Ogre::StaticGeometry* geometry = sceneManager->createStaticGeometry(settings.name);
    ConfigureStaticGeometry(geometry, settings);
    Geometry::AddEntities(settings.entities, sceneManager, TEMPORARY_ENTITY_NAME,
                          [geometry](Ogre::Entity* entity, const Geometry::Entity& placement) {
                              geometry->addEntity(entity, placement.position, placement.rotation, placement.scale);
                          });
    geometry->build();
}

} // namespace Tarn
