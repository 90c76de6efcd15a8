// What static and instanced geometry share: the settings of one geometry object, its entities
// read one at a time into a temporary engine entity, and whether instancing can work at all.
#pragma once

#include "Tarn/TarnTypes.h"

#include <OgreRenderSystemCapabilities.h>

#include <pugixml.hpp>

#include <functional>

namespace Tarn {
namespace Geometry {

    /// One "staticGeometry" or "instancedGeometry" element.
    struct ObjectSettings
    {
        Ogre::String name;
        bool castShadows = true;
        Types::ObjectVisibility visibility = Types::OBJECT_VISIBILITY_DEFAULT;
        /// Parsed only when the engine object exists, as the other object readers do.
        Ogre::String renderQueue;
        Ogre::Real renderingDistance = 0;
        Ogre::Vector3 origin = Ogre::Vector3::ZERO;
        Ogre::Vector3 dimensions = Ogre::Vector3(1000000, 1000000, 1000000);
        /// The last "entities" child, or null.
        pugi::xml_node entities;
    };

    /// One "entity" of a geometry object.
    struct Entity
    {
        Ogre::String meshFile;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        Types::SubentityMaterials subentities;
    };

    /// Reads the attributes and children; refuses dimensions that are not all positive, which
    /// no region or cell can be cut from. The source names the reader in the error.
    ObjectSettings ReadObjectSettings(pugi::xml_node element, const char* source);

    typedef std::function<void(Ogre::Entity*, const Entity&)> AddEntity;

    /// For every "entity" child with a mesh, in order: creates a temporary entity of the fixed
    /// name with the entity's materials, hands it to add, and destroys it again so the name is
    /// free for the next one.
    void AddEntities(pugi::xml_node entitiesElement, Ogre::SceneManager* sceneManager,
                     const Ogre::String& temporaryName, const AddEntity& add);

    /// Instances are drawn by vertex programs from per-instance vertex data: the render system
    /// must offer both. No capabilities (no render system) means no.
    bool SupportsInstancing(const Ogre::RenderSystemCapabilities* capabilities);

} // namespace Geometry
} // namespace Tarn
