// What static and instanced geometry share: the list of geometry objects, the settings of each,
// its entities read one at a time into a temporary engine entity and handed to the kind's own
// builder, and whether instancing can work at all.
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

    /// What one kind of geometry makes of an element's entities.
    class Builder
    {
    public:
        virtual ~Builder() = default;
        /// One entity with a mesh, made for the call under a temporary name and destroyed after it.
        virtual void Add(Ogre::Entity* entity, const Entity& placement) = 0;
        virtual void Build() = 0;
    };

    typedef std::function<std::unique_ptr<Builder>(const ObjectSettings&)> MakeBuilder;

    /// Reads every child of the list element named objectElementName through loadObject, in order.
    void LoadObjects(pugi::xml_node listElement, const char* objectElementName,
                     const std::function<void(pugi::xml_node)>& loadObject);

    /// One geometry element in the shape both kinds share: its settings (refusing dimensions that
    /// are not all positive, which no region or cell can be cut from; the source names the reader
    /// in that error), a builder made for them, every "entity" with a mesh added to it in order
    /// through a temporary engine entity of the fixed name, then the build.
    void LoadObject(pugi::xml_node element, const char* source, Ogre::SceneManager* sceneManager,
                    const Ogre::String& resourceGroupName, const Ogre::String& temporaryEntityName,
                    const MakeBuilder& makeBuilder);

    /// Instances are drawn by vertex programs from per-instance vertex data: the render system
    /// must offer both. No capabilities (no render system) means no.
    bool SupportsInstancing(const Ogre::RenderSystemCapabilities* capabilities);

} // namespace Geometry
} // namespace Tarn
