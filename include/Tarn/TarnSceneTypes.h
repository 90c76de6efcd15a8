// The records of what a scene holds besides its nodes and objects: its up axis, environment,
// render textures, externals, flag aliases and resource locations. Values only, like the object
// records.
#pragma once

#include "Tarn/TarnObjectTypes.h"

#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgrePixelFormat.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreTexture.h>
#include <OgreVector.h>

#include <array>
#include <optional>
#include <vector>

namespace Tarn {
namespace Types {

    enum UpAxis
    {
        UP_AXIS_Y = 0,
        UP_AXIS_Z = 1
    };

    enum BoundingVolumeType
    {
        BOUNDING_VOLUME_NONE = 0,
        BOUNDING_VOLUME_SPHERE = 1,
        BOUNDING_VOLUME_BOX = 2,
        BOUNDING_VOLUME_CYLINDER = 3,
        BOUNDING_VOLUME_CAPSULE = 4,
        BOUNDING_VOLUME_MESH = 5
    };

    struct BoundingVolumeFace
    {
        std::array<Ogre::Vector3, 3> vertex{{Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO}};
    };

    struct BoundingVolume
    {
        BoundingVolumeType type = BOUNDING_VOLUME_NONE;
        Ogre::Real radius = 0;
        /// Box size; the "height" attribute is kept in the first component.
        Ogre::Vector3 size = Ogre::Vector3::ZERO;
        std::vector<BoundingVolumeFace> faces;
    };

    /// Fog as read from the environment; linearStart and linearEnd are fractions of the far
    /// clip distance.
    struct FogParameters
    {
        Ogre::FogMode mode = Ogre::FOG_NONE;
        Ogre::Real expDensity = 0.001f;
        Ogre::Real linearStart = 0;
        Ogre::Real linearEnd = 1;
        Ogre::ColourValue colour = Ogre::ColourValue::White;
        /// The absolute "start" and "end" distances that other exporters write, used in place of
        /// linearStart and linearEnd (fractions of the far clip distance) while they are given
        /// and the format's own names are not.
        std::optional<Ogre::Real> startDistance;
        std::optional<Ogre::Real> endDistance;
    };

    struct SkyBoxParameters
    {
        bool enabled = true;
        Ogre::String material;
        Ogre::Real distance = 5000;
        bool drawFirst = true;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::String resourceGroupName;
        ObjectExtraData extraData;
    };

    struct SkyDomeParameters
    {
        bool enabled = true;
        Ogre::String material;
        Ogre::Real curvature = 10;
        Ogre::Real tiling = 8;
        Ogre::Real distance = 4000;
        bool drawFirst = true;
        int xSegments = 16;
        int ySegments = 16;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::String resourceGroupName;
        ObjectExtraData extraData;
    };

    struct SkyPlaneParameters
    {
        bool enabled = true;
        Ogre::String material;
        Ogre::Plane plane = Ogre::Plane(0, -1, 0, 5000);
        Ogre::Real scale = 1000;
        Ogre::Real bow = 0;
        Ogre::Real tiling = 10;
        bool drawFirst = true;
        int xSegments = 1;
        int ySegments = 1;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::String resourceGroupName;
        ObjectExtraData extraData;
    };

    struct ShadowParameters
    {
        Ogre::ShadowTechnique technique = Ogre::SHADOWTYPE_NONE;
        bool selfShadow = true;
        bool useDepthTexture = false;
        Ogre::Real farDistance = 0;
        int textureSize = 512;
        int textureCount = 2;
        Ogre::Real textureOffset = 0.6f;
        Ogre::Real textureFadeStart = 0.7f;
        Ogre::Real textureFadeEnd = 0.9f;
        Ogre::String textureShadowCasterMaterial;
        Ogre::String textureShadowReceiverMaterial;
        Ogre::PixelFormat pixelFormat = Ogre::PF_UNKNOWN;
        Ogre::ColourValue shadowColour = Ogre::ColourValue::Black;
        Ogre::String cameraSetup;
    };

    struct RenderTextureParameters
    {
        struct Material
        {
            Ogre::String name;
            Ogre::uint16 technique = 0;
            Ogre::uint16 pass = 0;
            Ogre::uint16 textureUnit = 0;
        };

        Ogre::String name;
        int width = 512;
        int height = 512;
        Ogre::PixelFormat pixelFormat = Ogre::PF_A8R8G8B8;
        Ogre::TextureType textureType = Ogre::TEX_TYPE_2D;
        Ogre::String camera;
        Ogre::String scheme;
        Ogre::ColourValue backgroundColour = Ogre::ColourValue::White;
        bool clearEveryFrame = true;
        bool autoUpdate = true;
        bool hideRenderObject = true;
        Ogre::String renderObjectName;
        Ogre::Plane renderPlane = Ogre::Plane(Ogre::Vector3::ZERO, 0);
        std::vector<Ogre::String> hiddenObjects;
        std::vector<Ogre::String> exclusiveObjects;
        Ogre::String resourceGroupName;
        std::vector<Material> materials;
    };

    /// An item the scene only describes and hands to its caller.
    struct ExternalItem
    {
        Ogre::String name;
        Ogre::String type;
        Ogre::String file;
        Ogre::String userDataReference;
        Ogre::String userData;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        BoundingVolume boundingVolume;
        NoteTracks noteTracks;
    };

    struct ExternalUserData
    {
        Ogre::String type;
        Ogre::String name;
        Ogre::String id;
        Ogre::String userDataReference;
        Ogre::String userData;
    };

    /// A name the scene file gives to one bit of the query or visibility flags.
    struct FlagAlias
    {
        Ogre::String name;
        int bit = 0;
    };

    struct ResourceLocation
    {
        Ogre::String name;
        Ogre::String type;
        bool recursive = false;
        /// True once the location has been given to the engine.
        mutable bool initialised = false;

        /// Locations are ordered and made unique by name.
        bool operator<(const ResourceLocation& other) const { return name < other.name; }
    };

} // namespace Types
} // namespace Tarn
