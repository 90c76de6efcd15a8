// Static geometry: meshes the engine merges into regions of a given size, built once all nodes
// and lights of the scene exist.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnSceneGeometry.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreSceneManager.h>
#include <OgreStaticGeometry.h>

#include <pugixml.hpp>

#include <cstring>
#include <memory>

namespace Tarn {

namespace {

/// Every geometry entity goes through an entity of this name, destroyed right after it is added.
const char* const TEMPORARY_ENTITY_NAME = "__staticGeometryEntity";

/// A static geometry of the element's settings; the engine merges its entities at the build.
class StaticGeometryBuilder : public Geometry::Builder
{
public:
    StaticGeometryBuilder(Ogre::SceneManager* sceneManager, const Geometry::ObjectSettings& settings)
        : geometry(sceneManager->createStaticGeometry(settings.name))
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

    void Add(Ogre::Entity* entity, const Geometry::Entity& placement) override
    {
        geometry->addEntity(entity, placement.position, placement.rotation, placement.scale);
    }

    void Build() override { geometry->build(); }

private:
    Ogre::StaticGeometry* geometry;
};

} // namespace

void TarnScene::Impl::LoadStaticGeometry(pugi::xml_node staticGeometriesElement)
{
    ElementScope scope(staticGeometriesElement);
    Geometry::LoadObjects(staticGeometriesElement, "staticGeometry",
                          [this](pugi::xml_node element) {
                              ReadOrKeepError(element, [this, element] { LoadStaticGeometryObject(element); });
                          });
}

void TarnScene::Impl::LoadStaticGeometryObject(pugi::xml_node staticGeometryElement)
{
    const auto makeBuilder = [this](const Geometry::ObjectSettings& settings) {
        return std::make_unique<StaticGeometryBuilder>(sceneManager, settings);
    };
    Geometry::LoadObject(staticGeometryElement, "TarnScene::LoadStaticGeometryObject", sceneManager,
                         defaultResourceGroupName, TEMPORARY_ENTITY_NAME, makeBuilder);
}

} // namespace Tarn
