// The value readers, word parsers and small utilities every scene and model reader shares.
// An attribute is "empty" when it is missing or present with an empty value; the readers never
// tell the two apart.
#pragma once

#include "Tarn/TarnTypes.h"
#include "Tarn/TarnXmlForward.h"

#include <OgreNode.h>
#include <OgreSceneManager.h>

namespace Tarn {

class ElementAttributes;
class ResourceNamesByCase;
class XmlSource;

class TarnUtilities
{
public:
    // --- Attribute readers -------------------------------------------------------------------

    static Ogre::String ReadAttribute(pugi::xml_node element, const char* name);
    static Ogre::String ReadStringAttribute(pugi::xml_node element, const char* name, const Ogre::String& defaultValue);
    /// Refuses a NaN or infinite value (the engine asserts on them) with an
    /// Ogre::InvalidParametersException naming the attribute.
    static Ogre::Real ReadRealAttribute(pugi::xml_node element, const char* name, Ogre::Real defaultValue);
    static int ReadIntAttribute(pugi::xml_node element, const char* name, int defaultValue);
    static unsigned int ReadUIntAttribute(pugi::xml_node element, const char* name, unsigned int defaultValue);
    static bool ReadBoolAttribute(pugi::xml_node element, const char* name, bool defaultValue);
    static Types::NodeVisibility ReadNodeVisibilityAttribute(pugi::xml_node element, const char* name);
    static Types::ObjectVisibility ReadObjectVisibilityAttribute(pugi::xml_node element, const char* name);
    static void ReadIdAttribute(pugi::xml_node element, Ogre::String& id);

    // The same readers over attributes gathered once, for elements read for many names.
    static Ogre::String ReadAttribute(const ElementAttributes& attributes, const char* name);
    static Ogre::String ReadStringAttribute(const ElementAttributes& attributes, const char* name,
                                            const Ogre::String& defaultValue);
    static Ogre::Real ReadRealAttribute(const ElementAttributes& attributes, const char* name, Ogre::Real defaultValue);
    static int ReadIntAttribute(const ElementAttributes& attributes, const char* name, int defaultValue);
    static unsigned int ReadUIntAttribute(const ElementAttributes& attributes, const char* name,
                                          unsigned int defaultValue);
    static bool ReadBoolAttribute(const ElementAttributes& attributes, const char* name, bool defaultValue);
    static Types::NodeVisibility ReadNodeVisibilityAttribute(const ElementAttributes& attributes, const char* name);
    static Types::ObjectVisibility ReadObjectVisibilityAttribute(const ElementAttributes& attributes, const char* name);
    static void ReadIdAttribute(const ElementAttributes& attributes, Ogre::String& id);

    /// Whole numbers are decimal in this format ("010" is ten; the engine's own converter would
    /// read it as octal); 0 when the text starts with no number, the type's limit when it is
    /// too large.
    static int ParseDecimalInt(const char* text);
    static unsigned int ParseDecimalUInt(const char* text);
    static void ReadChildText(pugi::xml_node element, Ogre::String& text);
    /// The text of a "userData" element, empty when it has none: a later element replaces an
    /// earlier one even when it is empty.
    static Ogre::String ReadUserData(pugi::xml_node element);
    /// The text and the "property" children of a "userData" element into the record; a later
    /// element replaces both.
    static void ReadUserData(pugi::xml_node element, Types::ObjectExtraData& extraData);
    static void ReadUserDataProperty(pugi::xml_node element, Types::UserDataProperty& property);

    // --- Other exporters' words ---------------------------------------------------------------
    // Where the format's own name is absent, the name OGRE's dotScene DTD, older exporters or a
    // scene editor give the same value; the format's own name wins when both are given. A reading
    // that is a guess is warned about, naming the word and the reading used.

    static const char* ChooseAttributeName(pugi::xml_node element, const char* ownName, const char* otherName);
    static const char* ChooseAttributeName(const ElementAttributes& attributes, const char* ownName,
                                           const char* otherName);
    /// A camera's "fov" in radians. Exporters of the DTD dialect write degrees: a value of pi or
    /// more cannot be radians and is read as degrees, with a warning.
    static Ogre::Radian ReadFieldOfView(pugi::xml_node element, Ogre::Radian defaultValue);
    /// A spotlight cone angle ("inner", "outer" of "lightRange") in radians; above pi it cannot
    /// be radians and is read as degrees, with a warning.
    static Ogre::Radian ReadSpotlightAngle(pugi::xml_node element, const char* name);
    /// Whether the child gives its parent's orientation: "rotation", or the "quaternion" (x, y,
    /// z, w) of older exporters where the parent has no "rotation". A "quaternion" beside a
    /// "rotation" is left out with a warning. LoadRotation reads both.
    static bool IsRotationChild(pugi::xml_node child);
    /// The same where the child's parent element is not its XML parent (the pieces of a text
    /// read ahead): rotationGiven says whether the parent has a "rotation" child.
    static bool IsRotationChild(pugi::xml_node child, bool rotationGiven);
    /// Whether the child gives a light's direction: "normal", or, where the light has none, the
    /// "direction" of older exporters or the "directionVector" of a scene editor (x, y, z all).
    static bool IsLightDirectionChild(pugi::xml_node child);
    /// A light's "type" ("point" when empty): a word of ParseLightType, or "spotLight" (spot),
    /// "sun" or "hemi" (directional) in any case, with a warning naming the word and the type.
    static Ogre::Light::LightTypes ReadLightType(pugi::xml_node element);

    // --- Element walking ---------------------------------------------------------------------

    static pugi::xml_node NextChildElement(pugi::xml_node parent, pugi::xml_node previous);
    static size_t CountElements(pugi::xml_node element, const char* name);
    static size_t CountChildElements(pugi::xml_node element, const char* name);

    // --- Value forms -------------------------------------------------------------------------

    static Ogre::Vector3 LoadVector3(pugi::xml_node element);
    static Ogre::ColourValue LoadColour(pugi::xml_node element);
    static Ogre::Plane LoadPlane(pugi::xml_node element);
    static Ogre::Plane ReadPlaneAttributes(pugi::xml_node element, Ogre::Real defaultX, Ogre::Real defaultY,
                                           Ogre::Real defaultZ, Ogre::Real defaultD);
    static Ogre::Quaternion LoadRotation(pugi::xml_node element);
    static Ogre::FloatRect LoadFloatRectangle(pugi::xml_node element);
    /// "near" and "far", or where they are empty the "nearPlaneDist" and "farPlaneDist" other
    /// exporters write.
    static void LoadClipping(pugi::xml_node element, Ogre::Real& nearClip, Ogre::Real& farClip);
    static void LoadCustomParameters(pugi::xml_node element, Types::CustomParameters& parameters);

    static void SetRenderableCustomParameters(Ogre::Renderable* renderable, const Types::CustomParameters& parameters);
    static void SetCustomParameters(Ogre::Entity* entity, const Types::CustomParameters& parameters);

    // --- Basic parsers -----------------------------------------------------------------------

    static bool ParseBool(const Ogre::String& text);
    static Types::ObjectVisibility ParseObjectVisibility(const Ogre::String& text);
    static Types::NodeVisibility ParseNodeVisibility(const Ogre::String& text);
    static bool ParseSceneManagerType(const Ogre::String& text, Ogre::SceneTypeMask& type);
    static Types::UpAxis ParseUpAxis(const Ogre::String& text);

    static void SetNodeVisibility(Ogre::SceneNode* node, Types::NodeVisibility visibility);

    // --- Paths (POSIX; a backslash read from a file counts as a separator) -------------------

    static bool IsPathSeparator(char c);
    static bool IsAbsolutePath(const Ogre::String& path);
    static void GetFullPath(Ogre::String& path);
    static Ogre::String MakeFullPath(const Ogre::String& baseDirectory, const Ogre::String& path);
    static bool FileExists(const Ogre::String& path);

    // --- Documents ---------------------------------------------------------------------------

    /// Fills the source from a file found through the engine's resource groups.
    static void LoadXmlDocument(const Ogre::String& fileName, XmlSource& source, const Ogre::String& resourceGroupName);

    // --- Enumeration parsers (strict: an unknown word throws) --------------------------------

    static Ogre::Light::LightTypes ParseLightType(const Ogre::String& text);
    static Ogre::ProjectionType ParseProjectionType(const Ogre::String& text);
    static Ogre::BillboardType ParseBillboardType(const Ogre::String& text);
    static Ogre::BillboardOrigin ParseBillboardOrigin(const Ogre::String& text);
    static Ogre::BillboardRotationType ParseBillboardRotationType(const Ogre::String& text);
    static Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const Ogre::String& text);
    static Ogre::Node::TransformSpace ParseTransformSpace(const Ogre::String& text);
    static Types::BoundingVolumeType ParseBoundingVolumeType(const Ogre::String& text);
    static Ogre::ShadowTechnique ParseShadowTechnique(const Ogre::String& text);
    static Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const Ogre::String& text);
    static Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const Ogre::String& text);
    static Ogre::TextureType ParseTextureType(const Ogre::String& text);
    static Ogre::SkeletonAnimationBlendMode ParseSkeletonAnimationBlendMode(const Ogre::String& text);
    /// Lenient: any unknown word gives FOG_NONE.
    static Ogre::FogMode ParseFogMode(const Ogre::String& text);
    static Ogre::uint8 ParseRenderQueue(const Ogre::String& text);
    static Ogre::PixelFormat ParsePixelFormat(const Ogre::String& text);

    static Ogre::TextureType ReadTextureTypeAttribute(pugi::xml_node element, const char* name, Ogre::TextureType defaultValue);
    static Ogre::PixelFormat ReadPixelFormatAttribute(pugi::xml_node element, const char* name, Ogre::PixelFormat defaultValue);

    static void LoadBoundingVolume(pugi::xml_node element, Types::BoundingVolume& volume);
    static void LoadBoundingVolumeFaces(pugi::xml_node element, size_t faceCount, std::vector<Types::BoundingVolumeFace>& faces);
    static void LoadBufferUsage(pugi::xml_node element, Ogre::HardwareBuffer::Usage& usage, bool& shadowed);

    // --- Node, plane and numeric utilities ---------------------------------------------------

    static bool IsAllDigits(const Ogre::String& text);
    static bool IsPowerOfTwo(unsigned int n);
    static unsigned int PreviousPowerOfTwo(unsigned int n);
    static Ogre::String GetMovablePlaneName(const Ogre::String& objectName);
    /// A name no other call in this process gives, for what the file leaves unnamed.
    static Ogre::String GenerateUnnamedName();
    /// A generated name that no node of the scene manager has. The engine would leave an unnamed
    /// node's name empty, and objects and model instances take their names from nodes.
    static Ogre::String NewUnnamedNodeName(const Ogre::SceneManager* sceneManager);
    static void SetIdentityInitialState(Ogre::SceneNode* node);
    static const Ogre::Quaternion& GetUpAxisRotation(Types::UpAxis upAxis);
    static const Ogre::Vector3& GetUpVector(Types::UpAxis upAxis);

    // --- Pieces shared by the object readers of scenes and models ----------------------------

    /// "queryFlags", "visibilityFlags" and "visible" into the record.
    static void ReadObjectFlags(const ElementAttributes& attributes, Types::ObjectParameters& parameters);
    /// Flags only when not 0, visibility only when given.
    static void ApplyObjectFlags(Ogre::MovableObject* object, const Types::ObjectParameters& parameters);
    /// Handles the "userDataReference", "userData" and "noteTracks" children that every object
    /// element may carry; returns false for any other child.
    static bool LoadObjectExtraDataChild(pugi::xml_node child, Types::ObjectExtraData& extraData);

    static void LoadSubentities(pugi::xml_node element, Types::SubentityMaterials& subentities);
    /// The mesh is looked for in the group first, when one is given (see GroupToFindIn).
    static Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const Ogre::String& entityName,
                                      const Ogre::String& meshFile, const Types::SubentityMaterials& subentities,
                                      const Ogre::String& resourceGroupName = Ogre::BLANKSTRING);
    /// Applies the listed subentity materials, skipping empty entries.
    static void SetSubentityMaterials(Ogre::Entity* entity, const Types::SubentityMaterials& subentities);
    /// Where a resource that a file names is looked up: the group when it holds the resource (or a
    /// file of that name), else every group. Two scenes may be loaded side by side, each in a
    /// group of its own that is kept out of the global pool, both holding a material of the same
    /// name; the engine's search of every group would pick either one.
    static Ogre::String GroupToFindIn(Ogre::ResourceManager& manager, const Ogre::String& name,
                                      const Ogre::String& resourceGroupName);
    /// A material for the entity, looked up first in the group of the entity's mesh.
    static void SetEntityMaterial(Ogre::Entity* entity, const Ogre::String& material);
    static bool CreateDefaultLighting(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis);

    static void LoadNoteTracks(pugi::xml_node element, Types::NoteTracks& noteTracks);
    static void LoadNoteTrack(pugi::xml_node element, Types::NoteTrack& noteTrack);

    // --- Records that scene and model readers fill and use the same way ---------------------

    /// The attributes of an "entity" element; scenes and models differ only in the
    /// receive-shadows default.
    static void ReadEntityAttributes(pugi::xml_node element, Types::EntityParameters& entity,
                                     Types::ObjectExtraData& extraData, bool receiveShadowsDefault);
    /// One child of an "entity" element. Returns the child when it is the bone attachment list,
    /// which can only be read once the entity exists; otherwise a null element.
    static pugi::xml_node ReadEntityChild(pugi::xml_node child, Types::EntityParameters& entity,
                                          Types::ObjectExtraData& extraData);
    /// Refuses an entity without a mesh, which the engine would refuse only with an internal
    /// assertion text.
    static void CheckEntityMeshFile(const Types::EntityParameters& entity, const char* source);
    /// Loads the entity's mesh with its buffer settings; created tells whether it was new. A
    /// mesh file that no group has, but that the group has in another letter case, is loaded in
    /// that spelling, with one warning for each spelling, placed at the element (a null element
    /// gives no place); namesByCase lists the group's files once, for the whole load.
    static Ogre::MeshPtr LoadEntityMesh(const Types::EntityParameters& entity, const Ogre::String& resourceGroupName,
                                        ResourceNamesByCase& namesByCase, pugi::xml_node element, bool& created);
    /// Flags, visibility, shadows, render queue, distance, custom parameters, material, blend mode.
    static void ConfigureEntity(Ogre::Entity* entity, const Types::EntityParameters& parameters);

    /// The attributes of a "plane" element (the record's extra data must be set).
    static void ReadPlaneAttributes(pugi::xml_node element, Types::PlaneParameters& plane, bool receiveShadowsDefault);
    static void ReadPlaneChildren(pugi::xml_node element, Types::PlaneParameters& plane);
    /// Refuses a plane the mesh generator cannot build (no normal, no segments), naming the object.
    static void CheckPlaneCanBeBuilt(const Types::PlaneParameters& plane, const char* source);
    static void CreatePlaneMesh(const Types::PlaneParameters& plane, const Ogre::String& meshName,
                                const Ogre::String& resourceGroupName, const Ogre::Plane& enginePlane);
    static void ConfigurePlaneEntity(Ogre::Entity* entity, const Types::PlaneParameters& plane);

    /// The words of a billboard set, kept as text so that each reader parses them when it needs.
    struct BillboardSetWords
    {
        Ogre::String renderQueue;
        Ogre::String type;
        Ogre::String origin;
        Ogre::String rotationType;
    };
    static void ReadBillboardSetAttributes(pugi::xml_node element, Types::BillboardSetParameters& set,
                                           BillboardSetWords& words);
    static void ReadBillboard(pugi::xml_node element, Types::BillboardParameters& billboard);
    /// Creates the billboard and applies rotation, size and texture rectangle when given.
    static Ogre::Billboard* CreateBillboard(Ogre::BillboardSet* billboardSet, const Types::BillboardParameters& billboard);

    /// "inner", "outer" and "falloff" of a "lightRange" element; each replaces the value only
    /// when given.
    static void ReadLightRange(pugi::xml_node element, Ogre::Radian& inner, Ogre::Radian& outer, Ogre::Real& falloff);
    /// "range", "constant", "linear" and "quadric" of a "lightAttenuation" element; each
    /// replaces the value only when given.
    static void ReadLightAttenuation(pugi::xml_node element, Ogre::Real& range, Ogre::Real& constant,
                                     Ogre::Real& linear, Ogre::Real& quadric);

    /// Length and the two interpolation modes of an "animation" element (modes parsed only when given).
    static void ReadNodeAnimationSettings(pugi::xml_node element, Types::NodeAnimationParameters& animation);
    static void ReadKeyFrame(pugi::xml_node element, Types::NodeAnimationKeyFrame& keyFrame);
};

} // namespace Tarn
