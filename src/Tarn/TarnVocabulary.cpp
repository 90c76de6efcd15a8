#include "Tarn/TarnVocabulary.h"

#include "Tarn/TarnLoadProblems.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace Tarn {

namespace {

typedef std::unordered_set<std::string_view> NameSet;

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
        "lightSourceSize", "property", "terrainGroup"};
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
        "instanced", "isTarget", "powerScale", "quadratic", "static", "template", "worldSize"};
    return names;
}

/// Names of XML itself (namespaces, schema locations) belong to no format.
bool IsXmlOwnAttribute(const char* name)
{
    return std::strncmp(name, "xmlns", 5) == 0 || std::strchr(name, ':') != nullptr;
}

void WarnUnknownNamesOf(pugi::xml_node element, bool isTop)
{
    if (!isTop && !IsKnownElementName(element.name()))
        WarningCollector::Warn(element, Ogre::String("unknown element \"") + element.name() + "\"");
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
    {
        if (!IsKnownAttributeName(attribute.name()) && !IsXmlOwnAttribute(attribute.name()))
            WarningCollector::Warn(element, Ogre::String("unknown attribute \"") + attribute.name() + "\"");
    }
}

/// The next element in document order after the element's subtree, staying below the top.
pugi::xml_node NextElementAfter(pugi::xml_node element, pugi::xml_node top)
{
    for (pugi::xml_node at = element; at && at != top; at = at.parent())
    {
        for (pugi::xml_node sibling = at.next_sibling(); sibling; sibling = sibling.next_sibling())
            if (sibling.type() == pugi::node_element)
                return sibling;
    }
    return pugi::xml_node();
}

pugi::xml_node FirstChildElement(pugi::xml_node element)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return pugi::xml_node();
}

void WarnUnknownNamesOfTree(pugi::xml_node top, bool topMayHaveAnyName, pugi::xml_node splitElement,
                            const std::function<void()>& warnPieces)
{
    // A walk without recursion: files nest far deeper than the loader reads.
    for (pugi::xml_node element = top; element;)
    {
        WarnUnknownNamesOf(element, topMayHaveAnyName && element == top);
        if (element == splitElement)
            warnPieces();
        const pugi::xml_node child =
            std::strcmp(element.name(), "userData") == 0 ? pugi::xml_node() : FirstChildElement(element);
        element = child ? child : NextElementAfter(element, top);
    }
}

} // namespace

bool IsKnownElementName(const char* name)
{
    return ElementNames().count(name) > 0;
}

bool IsKnownAttributeName(const char* name)
{
    return AttributeNames().count(name) > 0;
}

void WarnUnknownNames(pugi::xml_node top)
{
    WarnUnknownNamesOfTree(top, true, pugi::xml_node(), {});
}

void WarnUnknownNames(pugi::xml_node top, pugi::xml_node splitElement, const std::function<void()>& warnPieces)
{
    WarnUnknownNamesOfTree(top, true, splitElement, warnPieces);
}

void WarnUnknownNamesBelow(pugi::xml_node parent)
{
    for (pugi::xml_node child = FirstChildElement(parent); child; child = NextElementAfter(child, parent))
        WarnUnknownNamesOfTree(child, false, pugi::xml_node(), {});
}

} // namespace Tarn
