#include "Tarn/TarnVocabulary.h"

#include "Tarn/TarnWarningCollector.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Tarn {

namespace {

/// A fixed set of names, bucketed by their first two characters. Every element and attribute of
/// a file is looked up: a lookup picks a bucket of a few names by two loads and compares the name
/// once against each, without measuring it or hashing it first.
class NameSet
{
public:
    NameSet(std::initializer_list<const char*> names)
    {
        std::array<std::vector<const char*>, BUCKETS> byBucket;
        for (const char* name : names)
            byBucket[BucketOf(name)].push_back(name);
        for (size_t bucket = 0; bucket < BUCKETS; ++bucket)
        {
            starts[bucket] = static_cast<std::uint16_t>(entries.size());
            entries.insert(entries.end(), byBucket[bucket].begin(), byBucket[bucket].end());
        }
        starts[BUCKETS] = static_cast<std::uint16_t>(entries.size());
    }

    bool Contains(const char* name) const
    {
        const size_t bucket = BucketOf(name);
        for (size_t entry = starts[bucket]; entry < starts[bucket + 1]; ++entry)
            if (Same(entries[entry], name))
                return true;
        return false;
    }

private:
    static constexpr size_t BUCKETS = 64 * 64;

    /// The low six bits of the first two characters (the second is the end of a one-letter name).
    static size_t BucketOf(const char* name)
    {
        const unsigned char first = static_cast<unsigned char>(name[0]);
        const unsigned char second = first ? static_cast<unsigned char>(name[1]) : 0;
        return (size_t(first & 63) << 6) | (second & 63);
    }

    /// The names are a few characters long: a loop in place beats strcmp's call.
    static bool Same(const char* known, const char* name)
    {
        for (; *known; ++known, ++name)
            if (*known != *name)
                return false;
        return *name == 0;
    }

    std::vector<const char*> entries;
    std::array<std::uint16_t, BUCKETS + 1> starts{};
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
