// The value readers every scene and model reader shares: attributes, value elements, other
// exporters' words, element walking and the records scenes and models fill alike. An attribute is
// "empty" when it is missing or present with an empty value; the readers never tell the two apart.
#pragma once

#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlForward.h"

namespace Tarn {

class ElementAttributes;
class ResourceNamesByCase;
class XmlSource;

namespace TarnUtilities {

    // --- Attribute readers -------------------------------------------------------------------

    Ogre::String ReadAttribute(pugi::xml_node element, const char* name);
    Ogre::String ReadStringAttribute(pugi::xml_node element, const char* name, const Ogre::String& defaultValue);
    /// Refuses a NaN or infinite value (the engine asserts on them) with an
    /// Ogre::InvalidParametersException naming the attribute.
    Ogre::Real ReadRealAttribute(pugi::xml_node element, const char* name, Ogre::Real defaultValue);
    int ReadIntAttribute(pugi::xml_node element, const char* name, int defaultValue);
    unsigned int ReadUIntAttribute(pugi::xml_node element, const char* name, unsigned int defaultValue);
    bool ReadBoolAttribute(pugi::xml_node element, const char* name, bool defaultValue);
    Types::NodeVisibility ReadNodeVisibilityAttribute(pugi::xml_node element, const char* name);
    Types::ObjectVisibility ReadObjectVisibilityAttribute(pugi::xml_node element, const char* name);
    void ReadIdAttribute(pugi::xml_node element, Ogre::String& id);

    // The same readers over attributes gathered once, for elements read for many names.
    Ogre::String ReadAttribute(const ElementAttributes& attributes, const char* name);
    Ogre::String ReadStringAttribute(const ElementAttributes& attributes, const char* name,
                                     const Ogre::String& defaultValue);
    Ogre::Real ReadRealAttribute(const ElementAttributes& attributes, const char* name, Ogre::Real defaultValue);
    int ReadIntAttribute(const ElementAttributes& attributes, const char* name, int defaultValue);
    unsigned int ReadUIntAttribute(const ElementAttributes& attributes, const char* name,
                                   unsigned int defaultValue);
    bool ReadBoolAttribute(const ElementAttributes& attributes, const char* name, bool defaultValue);
    Types::NodeVisibility ReadNodeVisibilityAttribute(const ElementAttributes& attributes, const char* name);
    Types::ObjectVisibility ReadObjectVisibilityAttribute(const ElementAttributes& attributes, const char* name);
    void ReadIdAttribute(const ElementAttributes& attributes, Ogre::String& id);
    /// The real and node visibility readers for the text of an attribute found already.
    Ogre::Real ReadRealText(pugi::xml_node element, const char* name, const char* text, Ogre::Real defaultValue);
    Types::NodeVisibility ReadNodeVisibilityText(const char* text);

    void ReadChildText(pugi::xml_node element, Ogre::String& text);
    /// The text of a "userData" element, empty when it has none: a later element replaces an
    /// earlier one even when it is empty.
    Ogre::String ReadUserData(pugi::xml_node element);
    /// The text and the "property" children of a "userData" element into the record; a later
    /// element replaces both.
    void ReadUserData(pugi::xml_node element, Types::ObjectExtraData& extraData);
    void ReadUserDataProperty(pugi::xml_node element, Types::UserDataProperty& property);

    // --- Other exporters' words ---------------------------------------------------------------
    // Where the format's own name is absent, the name OGRE's dotScene DTD, older exporters or a
    // scene editor give the same value; the format's own name wins when both are given. A reading
    // that is a guess is warned about, naming the word and the reading used.

    const char* ChooseAttributeName(pugi::xml_node element, const char* ownName, const char* otherName);
    const char* ChooseAttributeName(const ElementAttributes& attributes, const char* ownName,
                                    const char* otherName);
    /// A camera's "fov" in radians. Exporters of the DTD dialect write degrees: a value of pi or
    /// more cannot be radians and is read as degrees, with a warning.
    Ogre::Radian ReadFieldOfView(pugi::xml_node element, Ogre::Radian defaultValue);
    /// A spotlight cone angle ("inner", "outer" of "lightRange") in radians; above pi it cannot
    /// be radians and is read as degrees, with a warning.
    Ogre::Radian ReadSpotlightAngle(pugi::xml_node element, const char* name);
    /// Whether the child gives its parent's orientation: "rotation", or the "quaternion" (x, y,
    /// z, w) of older exporters where the parent has no "rotation". A "quaternion" beside a
    /// "rotation" is left out with a warning. LoadRotation reads both.
    bool IsRotationChild(pugi::xml_node child);
    /// The same where the child's parent element is not its XML parent (the pieces of a text
    /// read ahead): rotationGiven says whether the parent has a "rotation" child.
    bool IsRotationChild(pugi::xml_node child, bool rotationGiven);
    /// Whether the child gives a light's direction: "normal", or, where the light has none, the
    /// "direction" of older exporters or the "directionVector" of a scene editor (x, y, z all).
    bool IsLightDirectionChild(pugi::xml_node child);
    /// A light's "type" ("point" when empty): a word of ParseLightType, or "spotLight" (spot),
    /// "sun" or "hemi" (directional) in any case, with a warning naming the word and the type.
    Ogre::Light::LightTypes ReadLightType(pugi::xml_node element);

    // --- Element walking ---------------------------------------------------------------------

    pugi::xml_node NextChildElement(pugi::xml_node parent, pugi::xml_node previous);
    size_t CountElements(pugi::xml_node element, const char* name);
    size_t CountChildElements(pugi::xml_node element, const char* name);

    // --- Value forms -------------------------------------------------------------------------

    Ogre::Vector3 LoadVector3(pugi::xml_node element);
    Ogre::ColourValue LoadColour(pugi::xml_node element);
    Ogre::Plane LoadPlane(pugi::xml_node element);
    Ogre::Plane ReadPlaneAttributes(pugi::xml_node element, Ogre::Real defaultX, Ogre::Real defaultY,
                                    Ogre::Real defaultZ, Ogre::Real defaultD);
    Ogre::Quaternion LoadRotation(pugi::xml_node element);
    Ogre::FloatRect LoadFloatRectangle(pugi::xml_node element);
    /// "near" and "far", or where they are empty the "nearPlaneDist" and "farPlaneDist" other
    /// exporters write.
    void LoadClipping(pugi::xml_node element, Ogre::Real& nearClip, Ogre::Real& farClip);
    void LoadCustomParameters(pugi::xml_node element, Types::CustomParameters& parameters);

    // --- Documents ---------------------------------------------------------------------------

    /// Fills the source from a file found through the engine's resource groups.
    void LoadXmlDocument(const Ogre::String& fileName, XmlSource& source, const Ogre::String& resourceGroupName);

    // --- Enumeration parsers (strict: an unknown word throws) --------------------------------

    Ogre::TextureType ReadTextureTypeAttribute(pugi::xml_node element, const char* name, Ogre::TextureType defaultValue);
    Ogre::PixelFormat ReadPixelFormatAttribute(pugi::xml_node element, const char* name, Ogre::PixelFormat defaultValue);

    void LoadBoundingVolume(pugi::xml_node element, Types::BoundingVolume& volume);
    void LoadBoundingVolumeFaces(pugi::xml_node element, size_t faceCount, std::vector<Types::BoundingVolumeFace>& faces);
    void LoadBufferUsage(pugi::xml_node element, Ogre::HardwareBuffer::Usage& usage, bool& shadowed);

    // --- Pieces shared by the object readers of scenes and models ----------------------------

    /// "queryFlags", "visibilityFlags" and "visible" into the record.
    void ReadObjectFlags(const ElementAttributes& attributes, Types::ObjectParameters& parameters);
    /// Handles the "userDataReference", "userData" and "noteTracks" children that every object
    /// element may carry; returns false for any other child.
    bool LoadObjectExtraDataChild(pugi::xml_node child, Types::ObjectExtraData& extraData);

    void LoadSubentities(pugi::xml_node element, Types::SubentityMaterials& subentities);

    void LoadNoteTracks(pugi::xml_node element, Types::NoteTracks& noteTracks);
    void LoadNoteTrack(pugi::xml_node element, Types::NoteTrack& noteTrack);

    // --- Records that scene and model readers fill and use the same way ---------------------

    /// The attributes of an "entity" element; scenes and models differ only in the
    /// receive-shadows default.
    void ReadEntityAttributes(pugi::xml_node element, Types::EntityParameters& entity,
                              Types::ObjectExtraData& extraData, bool receiveShadowsDefault);
    /// One child of an "entity" element. Returns the child when it is the bone attachment list,
    /// which can only be read once the entity exists; otherwise a null element.
    pugi::xml_node ReadEntityChild(pugi::xml_node child, Types::EntityParameters& entity,
                                   Types::ObjectExtraData& extraData);
    /// Loads the entity's mesh with its buffer settings; created tells whether it was new. A
    /// mesh file that no group has, but that the group has in another letter case, is loaded in
    /// that spelling, with one warning for each spelling, placed at the element (a null element
    /// gives no place); namesByCase lists the group's files once, for the whole load.
    Ogre::MeshPtr LoadEntityMesh(const Types::EntityParameters& entity, const Ogre::String& resourceGroupName,
                                 ResourceNamesByCase& namesByCase, pugi::xml_node element, bool& created);

    /// The attributes of a "plane" element (the record's extra data must be set).
    void ReadPlaneAttributes(pugi::xml_node element, Types::PlaneParameters& plane, bool receiveShadowsDefault);
    void ReadPlaneChildren(pugi::xml_node element, Types::PlaneParameters& plane);

    /// The words of a billboard set, kept as text so that each reader parses them when it needs.
    struct BillboardSetWords
    {
        Ogre::String renderQueue;
        Ogre::String type;
        Ogre::String origin;
        Ogre::String rotationType;
    };
    void ReadBillboardSetAttributes(pugi::xml_node element, Types::BillboardSetParameters& set,
                                    BillboardSetWords& words);
    void ReadBillboard(pugi::xml_node element, Types::BillboardParameters& billboard);

    /// "inner", "outer" and "falloff" of a "lightRange" element; each replaces the value only
    /// when given.
    void ReadLightRange(pugi::xml_node element, Ogre::Radian& inner, Ogre::Radian& outer, Ogre::Real& falloff);
    /// "range", "constant", "linear" and "quadric" of a "lightAttenuation" element; each
    /// replaces the value only when given.
    void ReadLightAttenuation(pugi::xml_node element, Ogre::Real& range, Ogre::Real& constant,
                              Ogre::Real& linear, Ogre::Real& quadric);

    /// Length and the two interpolation modes of an "animation" element (modes parsed only when given).
    void ReadNodeAnimationSettings(pugi::xml_node element, Types::NodeAnimationParameters& animation);
    void ReadKeyFrame(pugi::xml_node element, Types::NodeAnimationKeyFrame& keyFrame);

} // namespace TarnUtilities
} // namespace Tarn
