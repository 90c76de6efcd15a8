#include "Tarn/TarnVocabulary.h"

#include "Tarn/TarnLoadProblems.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace Tarn {

namespace {

/// A fixed set of names in one flat table with open addressing. Every element and attribute of a
/// file is looked up, so a lookup hashes the name in the same pass that measures it and, with the
/// table at most a sixth full, mostly compares one entry.
class NameSet
{
public:
    NameSet(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            size_t length = 0;
            size_t slot = SlotOf(name, length);
            while (slots[slot].data())
                slot = (slot + 1) % SLOTS;
            slots[slot] = std::string_view(name, length);
        }
    }

    bool Contains(const char* name) const
    {
        size_t length = 0;
        for (size_t slot = SlotOf(name, length);; slot = (slot + 1) % SLOTS)
        {
            const std::string_view entry = slots[slot];
            if (!entry.data())
                return false;
            if (entry.size() == length && SameChars(entry.data(), name, length))
                return true;
        }
    }

private:
    /// More than six times the longest list below.
    static constexpr int SLOT_BITS = 10;
    static constexpr size_t SLOTS = size_t(1) << SLOT_BITS;

    /// FNV-1a, reduced to a slot by the top bits of a multiplication (the low bits alone crowd
    /// the one-letter names together); measures the name as it goes.
    static size_t SlotOf(const char* name, size_t& length)
    {
        std::uint32_t hash = 2166136261u;
        const char* c = name;
        for (; *c; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        length = static_cast<size_t>(c - name);
        return static_cast<std::uint32_t>(hash * 0x9e3779b9u) >> (32 - SLOT_BITS);
    }

    /// The names are a few characters long: a loop in place beats a call to memcmp.
    static bool SameChars(const char* a, const char* b, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    std::array<std::string_view, SLOTS> slots{};
};

const NameSet& ElementNames()
{
    static const NameSet names = {
        // the format
        "animation", "animations", "backgroundColor", "billboard", "billboardSet", "boneAttachment",
        "boneAttachments", "boundingVolume", "camera", "clipping", "colourAmbient", "colourBackground",
        "colourDiffuse", "colourShadow", "colourSpecular", "commonDirection", "commonUpVector", "customParameter",
        "customParameters", "dimensions", "entities", "entity", "environment", "exclusiveObject", "exclusiveObjects",
        "externalUserData", "externals", "face", "faces", "file", "fog", "hiddenObject", "hiddenObjects",
        "indexBuffer", "instancedGeometries", "instancedGeometry", "item", "keyframe", "light", "lightAttenuation",
        "lightRange", "localDirection", "lookTarget", "material", "materials", "modelInstance", "node", "nodes",
        "normal", "note", "noteTrack", "noteTracks", "offset", "origin", "particleSystem", "plane",
        "portalConnectedZones", "position", "queryFlag", "queryFlags", "renderPlane", "renderTexture",
        "renderTextures", "resourceLocation", "resourceLocations", "rotation", "scale", "scene",
        "shadowCameraSetup", "shadowTextures", "shadows", "size", "skyBox", "skyDome", "skyPlane",
        "staticGeometries", "staticGeometry", "subentities", "subentity", "terrain", "texCoordRectangle",
        "trackTarget", "translation", "upVector", "userData", "userDataReference", "vertex", "vertexBuffer",
        "visibilityFlag", "visibilityFlags",
        // the DTD only
        "lightSourceSize", "property", "terrainGroup",
        // older exporters and a scene editor
        "colour", "direction", "directionVector", "quaternion"};
    return names;
}

const NameSet& AttributeNames()
{
    static const NameSet names = {
        // the format
        "a", "accurateFacing", "angle", "angleX", "angleY", "angleZ", "application", "aspectRatio", "author",
        "autoExtendPool", "autoUpdate", "axisX", "axisY", "axisZ", "b", "batchCount", "bit", "bone", "bottom",
        "bow", "camera", "castShadows", "clearEveryFrame", "constant", "count", "cullIndividual", "curvature", "d",
        "data", "dataFile", "distance", "drawFirst", "enable", "expDensity", "exporterVersion", "faceCount",
        "fadeEnd", "fadeStart", "falloff", "far", "farDistance", "file", "formatVersion", "fov", "g", "height",
        "hideRenderObject", "id", "index", "inner", "interpolationMode", "left", "length",
        "lightDirectionThreshold", "linear", "linearEnd", "linearStart", "loop", "material", "materialFile",
        "materialName", "meshFile", "minOgreVersion", "mode", "modelFile", "modelName", "movablePlane", "name",
        "near", "nodeName", "normals", "numTexCoordSets", "optimalAdjustFactor", "order", "origin", "orthoHeight",
        "orthoWidth", "outer", "pass", "pixelFormat", "planeD", "planeX", "planeY", "planeZ", "poolSize", "power",
        "projectionType", "quadric", "queryFlags", "qw", "qx", "qy", "qz", "r", "radius", "range",
        "receiveShadows", "recursive", "relativeTo", "renderObjectName", "renderQueue", "renderingDistance",
        "right", "rotation", "rotationInterpolationMode", "rotationType", "scale", "sceneManager", "scheme",
        "selfShadow", "shadowCasterMaterial", "shadowReceiverMaterial", "size", "skeletonAnimationBlendMode",
        "sort", "splitCount", "splitFarDistance", "splitNearDistance", "splitPadding", "splitReduction",
        "technique", "textureType", "textureUnit", "tiling", "time", "top", "type", "uTile", "unitType",
        "unitsPerMeter", "upAxis", "usage", "useAggressiveFocusRegion", "useDepthTexture", "useShadow",
        "useSimpleOptimalAdjust", "userDataReference", "vTile", "visibility", "visibilityFlags", "visible", "w",
        "width", "x", "xSegments", "y", "ySegments", "z",
        // the DTD only
        "instanced", "isTarget", "powerScale", "quadratic", "static", "template", "worldSize",
        // older exporters and a scene editor
        "density", "end", "farPlaneDist", "nearPlaneDist", "start"};
    return names;
}

/// Names of XML itself (namespaces, schema locations) belong to no format.
bool IsXmlOwnAttribute(const char* name)
{
    return std::strncmp(name, "xmlns", 5) == 0 || std::strchr(name, ':') != nullptr;
}


bool IsUserData(const char* elementName)
{
    return std::strcmp(elementName, "userData") == 0;
}

bool IsNamed(pugi::xml_node element, const char* name)
{
    return element && std::strcmp(element.name(), name) == 0;
}

/// The faces of a bounding volume's "faces" (its children) and their vertices (their children)
/// are read whatever their names.
bool IsBoundingVolumeFacePart(pugi::xml_node element)
{
    const pugi::xml_node parent = element.parent();
    for (const pugi::xml_node faces : {parent, parent.parent()})
        if (IsNamed(faces, "faces") && IsNamed(faces.parent(), "boundingVolume"))
            return true;
    return false;
}

/// pugixml's walker goes through the tree in document order without recursion (files nest far
/// deeper than the loader reads) and with one call per node instead of one per step.
class UnknownNameWalker : public pugi::xml_tree_walker
{
public:
    UnknownNameWalker() = default;
    /// A scene file: with a text parsed in pieces, the split element's content is warned about by
    /// warnPieces_.
    UnknownNameWalker(pugi::xml_node splitElement_, const std::function<void()>& warnPieces_)
        : splitElement(splitElement_), warnPieces(&warnPieces_), sceneFile(true)
    {
    }

    /// A piece's walk, which ends once the pieces before it fill the load's warnings.
    explicit UnknownNameWalker(const std::function<bool()>& othersFilledTheCap_)
        : othersFilledTheCap(othersFilledTheCap_ ? &othersFilledTheCap_ : nullptr)
    {
    }

    bool begin(pugi::xml_node& top_) override
    {
        top = top_;
        return WarnUnknownAttributes(top) && !IsUserData(top.name());
    }

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        if (userDataDepth >= 0)
        {
            if (depth() > userDataDepth)
                return true;
            userDataDepth = -1;
        }
        const char* name = node.name();
        if (!IsKnownElementName(name) && !IsFreelyNamed(node))
        {
            if (MayWarn())
                WarningCollector::Warn(node, Ogre::String("unknown element \"") + name + "\"");
            else if (othersFilledTheCap)
                return false;
        }
        if (!WarnUnknownAttributes(node))
            return false;
        if (IsUserData(name))
            userDataDepth = depth();
        if (warnPieces && node == splitElement)
            (*warnPieces)();
        return true;
    }

private:
    /// Whether a warning found now would be kept. A piece's walk has nothing more to do once
    /// none would: a scene file's own walk goes on for the pieces' warnings.
    bool MayWarn() const { return WarningCollector::TakesMore() && !(othersFilledTheCap && (*othersFilledTheCap)()); }

    /// False when a piece's walk is to end.
    bool WarnUnknownAttributes(pugi::xml_node element) const
    {
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute())
        {
            if (IsKnownAttributeName(attribute.name()) || IsXmlOwnAttribute(attribute.name()))
                continue;
            if (!MayWarn())
                return !othersFilledTheCap;
            WarningCollector::Warn(element, Ogre::String("unknown attribute \"") + attribute.name() + "\"");
        }
        return true;
    }

    /// Elements whose reader takes them whatever their names: a scene's render textures (each
    /// child of its "renderTextures") and a bounding volume's faces and vertices.
    bool IsFreelyNamed(pugi::xml_node element) const
    {
        const pugi::xml_node parent = element.parent();
        if (sceneFile && parent.parent() == top && IsNamed(parent, "renderTextures"))
            return true;
        return IsBoundingVolumeFacePart(element);
    }

    pugi::xml_node top;
    pugi::xml_node splitElement;
    const std::function<void()>* warnPieces = nullptr;
    const std::function<bool()>* othersFilledTheCap = nullptr;
    bool sceneFile = false;
    /// While inside a "userData" element, its depth; otherwise -1.
    int userDataDepth = -1;
};

} // namespace

bool IsKnownElementName(const char* name)
{
    return ElementNames().Contains(name);
}

bool IsKnownAttributeName(const char* name)
{
    return AttributeNames().Contains(name);
}

void WarnUnknownNames(pugi::xml_node top)
{
    UnknownNameWalker walker;
    top.traverse(walker);
}

void WarnUnknownNames(pugi::xml_node top, pugi::xml_node splitElement, const std::function<void()>& warnPieces)
{
    UnknownNameWalker walker(splitElement, warnPieces);
    top.traverse(walker);
}

void WarnUnknownNamesBelow(pugi::xml_node parent, const std::function<bool()>& othersFilledTheCap)
{
    // The parent is a piece's document, which has no name and no attributes of its own.
    UnknownNameWalker walker(othersFilledTheCap);
    parent.traverse(walker);
}

} // namespace Tarn
