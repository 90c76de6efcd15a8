// The value parsers and small utilities every scene and model reader shares, for callers too: the
// words of the format (light types, fog modes, ...), paths, names, up axes, and the entity, plane
// and billboard steps that scenes and model instances take alike. The readers of elements and
// attributes are the library's own (src/Tarn/TarnUtilitiesReaders.h).
#pragma once

#include "Tarn/TarnTypes.h"

#include <OgreNode.h>
#include <OgreSceneManager.h>

namespace Tarn {
namespace TarnUtilities {

    // --- Numbers -----------------------------------------------------------------------------

    /// Whole numbers are decimal in this format ("010" is ten; the engine's own converter would
    /// read it as octal); 0 when the text starts with no number, the type's limit when it is
    /// too large.
    int ParseDecimalInt(const char* text);
    unsigned int ParseDecimalUInt(const char* text);

    // --- Custom parameters -------------------------------------------------------------------

    void SetRenderableCustomParameters(Ogre::Renderable* renderable, const Types::CustomParameters& parameters);
    void SetCustomParameters(Ogre::Entity* entity, const Types::CustomParameters& parameters);

    // --- Basic parsers -----------------------------------------------------------------------

    bool ParseBool(const Ogre::String& text);
    Types::ObjectVisibility ParseObjectVisibility(const Ogre::String& text);
    Types::NodeVisibility ParseNodeVisibility(const Ogre::String& text);
    bool ParseSceneManagerType(const Ogre::String& text, Ogre::SceneTypeMask& type);
    Types::UpAxis ParseUpAxis(const Ogre::String& text);

    void SetNodeVisibility(Ogre::SceneNode* node, Types::NodeVisibility visibility);

    // --- Paths (POSIX; a backslash read from a file counts as a separator) -------------------

    bool IsPathSeparator(char c);
    bool IsAbsolutePath(const Ogre::String& path);
    void GetFullPath(Ogre::String& path);
    Ogre::String MakeFullPath(const Ogre::String& baseDirectory, const Ogre::String& path);
    bool FileExists(const Ogre::String& path);

    // --- Enumeration parsers (strict: an unknown word throws) --------------------------------

    Ogre::Light::LightTypes ParseLightType(const Ogre::String& text);
    Ogre::ProjectionType ParseProjectionType(const Ogre::String& text);
    Ogre::BillboardType ParseBillboardType(const Ogre::String& text);
    Ogre::BillboardOrigin ParseBillboardOrigin(const Ogre::String& text);
    Ogre::BillboardRotationType ParseBillboardRotationType(const Ogre::String& text);
    Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const Ogre::String& text);
    Ogre::Node::TransformSpace ParseTransformSpace(const Ogre::String& text);
    Types::BoundingVolumeType ParseBoundingVolumeType(const Ogre::String& text);
    Ogre::ShadowTechnique ParseShadowTechnique(const Ogre::String& text);
    Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const Ogre::String& text);
    Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const Ogre::String& text);
    Ogre::TextureType ParseTextureType(const Ogre::String& text);
    Ogre::SkeletonAnimationBlendMode ParseSkeletonAnimationBlendMode(const Ogre::String& text);
    /// Lenient: any unknown word gives FOG_NONE.
    Ogre::FogMode ParseFogMode(const Ogre::String& text);
    Ogre::uint8 ParseRenderQueue(const Ogre::String& text);
    Ogre::PixelFormat ParsePixelFormat(const Ogre::String& text);

    // --- Node, plane and numeric utilities ---------------------------------------------------

    bool IsAllDigits(const Ogre::String& text);
    bool IsPowerOfTwo(unsigned int n);
    unsigned int PreviousPowerOfTwo(unsigned int n);
    Ogre::String GetMovablePlaneName(const Ogre::String& objectName);
    /// A name no other call in this process gives, for what the file leaves unnamed.
    Ogre::String GenerateUnnamedName();
    /// A generated name that no node of the scene manager has. The engine would leave an unnamed
    /// node's name empty, and objects and model instances take their names from nodes.
    Ogre::String NewUnnamedNodeName(const Ogre::SceneManager* sceneManager);
    void SetIdentityInitialState(Ogre::SceneNode* node);
    const Ogre::Quaternion& GetUpAxisRotation(Types::UpAxis upAxis);
    const Ogre::Vector3& GetUpVector(Types::UpAxis upAxis);

    // --- Pieces shared by the object readers of scenes and models ----------------------------

    /// Flags only when not 0, visibility only when given.
    void ApplyObjectFlags(Ogre::MovableObject* object, const Types::ObjectParameters& parameters);

    /// The mesh is looked for in the group first, when one is given (see GroupToFindIn).
    Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const Ogre::String& entityName,
                               const Ogre::String& meshFile, const Types::SubentityMaterials& subentities,
                               const Ogre::String& resourceGroupName = Ogre::BLANKSTRING);
    /// Applies the listed subentity materials, skipping empty entries.
    void SetSubentityMaterials(Ogre::Entity* entity, const Types::SubentityMaterials& subentities);
    /// Where a resource that a file names is looked up: the group when it holds the resource (or a
    /// file of that name), else every group. Two scenes may be loaded side by side, each in a
    /// group of its own that is kept out of the global pool, both holding a material of the same
    /// name; the engine's search of every group would pick either one.
    Ogre::String GroupToFindIn(Ogre::ResourceManager& manager, const Ogre::String& name,
                               const Ogre::String& resourceGroupName);
    /// A material for the entity, looked up first in the group of the entity's mesh.
    void SetEntityMaterial(Ogre::Entity* entity, const Ogre::String& material);
    bool CreateDefaultLighting(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis);

    // --- Records that scene and model readers fill and use the same way ----------------------

    /// Refuses an entity without a mesh, which the engine would refuse only with an internal
    /// assertion text.
    void CheckEntityMeshFile(const Types::EntityParameters& entity, const char* source);
    /// Flags, visibility, shadows, render queue, distance, custom parameters, material, blend mode.
    void ConfigureEntity(Ogre::Entity* entity, const Types::EntityParameters& parameters);

    /// Refuses a plane the mesh generator cannot build (no normal, no segments), naming the object.
    void CheckPlaneCanBeBuilt(const Types::PlaneParameters& plane, const char* source);
    void CreatePlaneMesh(const Types::PlaneParameters& plane, const Ogre::String& meshName,
                         const Ogre::String& resourceGroupName, const Ogre::Plane& enginePlane);
    void ConfigurePlaneEntity(Ogre::Entity* entity, const Types::PlaneParameters& plane);

    /// Creates the billboard and applies rotation, size and texture rectangle when given.
    Ogre::Billboard* CreateBillboard(Ogre::BillboardSet* billboardSet, const Types::BillboardParameters& billboard);

} // namespace TarnUtilities
} // namespace Tarn
