// The records that scene files and model files describe in the same words: entities, planes,
// billboard sets and billboards, the cone and attenuation of lights, and node animations. The
// scene readers build engine objects from them at once; model files keep them for instancing.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnResourceNamesByCase.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSkeletonInstance.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// A cone or attenuation attribute counts only when it is given.
bool HasAttribute(pugi::xml_node element, const char* name)
{
    // An attribute that is present with an empty value reads as not given, so callers leave their
    // current value alone in that case too.
    return !TarnUtilities::ReadAttribute(element, name).empty();
}

/// The mesh file as written, or, where no group has a file of that name but the entity's group
/// has one that differs only in letter case (files exported on Windows), that one, with a
/// warning naming both for each spelling.
Ogre::String MeshFileSpelling(const Ogre::String& meshFile, const Ogre::String& groupName,
                              ResourceNamesByCase& namesByCase, pugi::xml_node element)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The order matters: the group is asked about only once it is known to exist. A file found
    // under its written name, in this group or any other, is never replaced by a near match.
    if (!groups.resourceGroupExists(groupName) || groups.resourceExists(groupName, meshFile) ||
        groups.resourceExistsInAnyGroup(meshFile))
        return meshFile;
    const Ogre::String found = namesByCase.Find(groupName, meshFile);
    // With no near match the written name goes back unchanged, so a later failure to load speaks
    // of the name that stands in the file.
    if (found.empty())
        return meshFile;
    // FirstAsked decides only about the warning; the found name is returned every time, so later
    // entities with the same spelling load the same mesh.
    if (namesByCase.FirstAsked(groupName, meshFile))
        WarningCollector::Warn(element, "mesh file \"" + MessageValue(meshFile) + "\" not found, loaded \"" + found +
                                            "\", which differs only in letter case");
    return found;
}

/// The angle of a rotation given in any of the rotation forms; its axis is not used.
Ogre::Radian RotationAngle(const Ogre::Quaternion& rotation)
{
    Ogre::Radian angle;
    // ToAngleAxis fills both outputs, so the axis needs a variable even though it is dropped. A
    // quarter turn comes back as about 1.57 radians.
    Ogre::Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    return angle;
}

/// What "entity" and "plane" elements, both drawn as engine entities, say alike after their own
/// attributes.
void ReadEngineEntityAttributes(const ElementAttributes& attributes, Types::ObjectParameters& parameters,
                                bool& castShadows, Types::ObjectExtraData& extraData, bool receiveShadowsDefault)
{
    castShadows = TarnUtilities::ReadBoolAttribute(attributes, "castShadows", true);
    // Most objects name no queue: no text is made for the parser then.
    const char* renderQueue = attributes.Text("renderQueue");
    // Looks at the first character to see whether there is any text, so this relies on Text
    // returning a string and not null for an absent attribute. The cast gives both branches the
    // same type.
    parameters.renderQueue =
        *renderQueue ? TarnUtilities::ParseRenderQueue(renderQueue) : static_cast<Ogre::uint8>(Ogre::RENDER_QUEUE_MAIN);
    parameters.renderingDistance = TarnUtilities::ReadRealAttribute(attributes, "renderingDistance", 0);
    TarnUtilities::ReadIdAttribute(attributes, extraData.id);
    // The default comes from the caller, unlike the one for castShadows, which is fixed at true.
    extraData.receiveShadows = TarnUtilities::ReadBoolAttribute(attributes, "receiveShadows", receiveShadowsDefault);
}

/// What the engine entity of an "entity" or a "plane" record takes alike; an empty material keeps
/// the mesh's own.
void ConfigureEngineEntity(Ogre::Entity* entity, const Types::ObjectParameters& parameters, bool castShadows,
                           const Ogre::String& material)
{
    TarnUtilities::ApplyObjectFlags(entity, parameters);
    entity->setCastShadows(castShadows);
    // The engine asserts that the group is not above its last queue. ParseRenderQueue limits its
    // result and the default is the main queue, so records filled by the readers here meet that.
    entity->setRenderQueueGroup(parameters.renderQueue);
    // The engine takes a distance of 0, the readers' default, as no limit.
    entity->setRenderingDistance(parameters.renderingDistance);
    TarnUtilities::SetCustomParameters(entity, parameters.customParameters);
    if (!material.empty())
        TarnUtilities::SetEntityMaterial(entity, material);
}

} // namespace

// Covers the attributes only; child elements go through ReadEntityChild. An unknown blend mode or
// render queue word throws from here, by which time the earlier fields of the record are already
// filled.
void TarnUtilities::ReadEntityAttributes(pugi::xml_node element, Types::EntityParameters& entity,
                                         Types::ObjectExtraData& extraData, bool receiveShadowsDefault)
{
    const ElementAttributes attributes(element);
    ReadObjectFlags(attributes, entity);
    // Written straight into the record's strings, which are empty or short for most entities.
    entity.meshFile.assign(attributes.Text("meshFile"));
    // The format has two names for this setting, and ChooseAttributeName settles which one is
    // read.
    entity.materialFile.assign(attributes.Text(ChooseAttributeName(attributes, "materialFile", "material")));
    const char* blendMode = attributes.Text("skeletonAnimationBlendMode");
    entity.skeletonAnimationBlendMode = *blendMode ? ParseSkeletonAnimationBlendMode(blendMode) : Ogre::ANIMBLEND_AVERAGE;
    // castShadows is passed on its own because the shared ObjectParameters part does not carry it;
    // entity and plane records each have their own.
    ReadEngineEntityAttributes(attributes, entity, entity.castShadows, extraData, receiveShadowsDefault);
}

// Handles one child per call and returns an empty node when it is done with it. Only
// "boneAttachments" comes back, for the caller to deal with. Names are compared with case, and one
// that matches nothing here is offered to the extra data loader.
pugi::xml_node TarnUtilities::ReadEntityChild(pugi::xml_node child, Types::EntityParameters& entity,
                                              Types::ObjectExtraData& extraData)
{
    const char* name = child.name();
    if (std::strcmp(name, "vertexBuffer") == 0)
        LoadBufferUsage(child, entity.vertexBufferUsage, entity.vertexBufferShadowed);
    else if (std::strcmp(name, "indexBuffer") == 0)
        LoadBufferUsage(child, entity.indexBufferUsage, entity.indexBufferShadowed);
    else if (std::strcmp(name, "customParameters") == 0)
        LoadCustomParameters(child, entity.customParameters);
    else if (std::strcmp(name, "subentities") == 0)
        LoadSubentities(child, entity.subentities);
    else if (std::strcmp(name, "boneAttachments") == 0)
        return child;
    else
        LoadObjectExtraDataChild(child, extraData);
    return pugi::xml_node();
}

// Tests only that a name was given; whether such a mesh exists shows when it is loaded. The source
// text names the calling reader in the exception.
void TarnUtilities::CheckEntityMeshFile(const Types::EntityParameters& entity, const char* source)
{
    if (entity.meshFile.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Entity '" + entity.name + "' names no meshFile", source);
}

// Finds or loads the mesh of an entity. If the record says "Tree.mesh" and the group holds only
// "tree.mesh", the first lookup misses, MeshFileSpelling returns the other name, and the second
// lookup finds the mesh if an earlier entity brought it in.
Ogre::MeshPtr TarnUtilities::LoadEntityMesh(const Types::EntityParameters& entity,
                                            const Ogre::String& resourceGroupName, ResourceNamesByCase& namesByCase,
                                            pugi::xml_node element, bool& created)
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr known = meshes.getByName(entity.meshFile, resourceGroupName);
    // The name as written, unless another spelling is looked for: no copy of it per entity.
    Ogre::String spelling;
    // Points either at the record's name or at the local spelling, which is declared outside the
    // block below so that it still exists when the mesh is loaded.
    const Ogre::String* meshFile = &entity.meshFile;
    if (!known)
    {
        spelling = MeshFileSpelling(entity.meshFile, resourceGroupName, namesByCase, element);
        meshFile = &spelling;
        // With an unchanged spelling the second lookup would only repeat the first miss.
        if (spelling != entity.meshFile)
            known = meshes.getByName(spelling, resourceGroupName);
    }
    // Tells whether the manager had no entry under either name. It is set before loading, so a
    // mesh that is known but not yet loaded counts as not created, although it still goes through
    // load below.
    created = !known;
    // Loading a mesh that is loaded already changes nothing (the buffer settings only apply to a
    // new one), so most entities of a large scene ask the manager once instead of twice.
    if (known && known->isLoaded())
        return known;
    return meshes.load(*meshFile, resourceGroupName, entity.vertexBufferUsage, entity.indexBufferUsage,
                       entity.vertexBufferShadowed, entity.indexBufferShadowed);
}

void TarnUtilities::ConfigureEntity(Ogre::Entity* entity, const Types::EntityParameters& parameters)
{
    ConfigureEngineEntity(entity, parameters, parameters.castShadows, parameters.materialFile);
    // Meshes without a skeleton give a null pointer here, and the blend mode from the record then
    // has no effect.
    if (Ogre::SkeletonInstance* skeleton = entity->getSkeleton())
        skeleton->setBlendMode(parameters.skeletonAnimationBlendMode);
}

// Expects plane.extraData to point at an object already, since it is dereferenced for the id and
// the shadow flag. Without size attributes the plane is 10 by 10 with one segment each way. Values
// are stored as read; the segment counts are checked later by CheckPlaneCanBeBuilt.
void TarnUtilities::ReadPlaneAttributes(pugi::xml_node element, Types::PlaneParameters& plane,
                                        bool receiveShadowsDefault)
{
    const ElementAttributes attributes(element);
    ReadObjectFlags(attributes, plane);
    plane.distance = ReadRealAttribute(attributes, "distance", 0);
    plane.width = ReadRealAttribute(attributes, "width", 10);
    plane.height = ReadRealAttribute(attributes, "height", 10);
    plane.xSegments = ReadIntAttribute(attributes, "xSegments", 1);
    plane.ySegments = ReadIntAttribute(attributes, "ySegments", 1);
    plane.numTexCoordSets = ReadIntAttribute(attributes, "numTexCoordSets", 1);
    plane.uTile = ReadRealAttribute(attributes, "uTile", 1);
    plane.vTile = ReadRealAttribute(attributes, "vTile", 1);
    plane.material = ReadStringAttribute(attributes, "material", Ogre::BLANKSTRING);
    plane.normals = ReadBoolAttribute(attributes, "normals", true);
    plane.movablePlane = ReadBoolAttribute(attributes, "movablePlane", true);
    ReadEngineEntityAttributes(attributes, plane, plane.castShadows, *plane.extraData, receiveShadowsDefault);
}

// Also needs plane.extraData to be set. A missing "normal" or "upVector" leaves the record's value
// in place, and of two children with the same name the later vector wins.
void TarnUtilities::ReadPlaneChildren(pugi::xml_node element, Types::PlaneParameters& plane)
{
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "normal") == 0)
            plane.normal = LoadVector3(child);
        else if (std::strcmp(name, "upVector") == 0)
            plane.upVector = LoadVector3(child);
        else if (std::strcmp(name, "vertexBuffer") == 0)
            LoadBufferUsage(child, plane.vertexBufferUsage, plane.vertexBufferShadowed);
        else if (std::strcmp(name, "indexBuffer") == 0)
            LoadBufferUsage(child, plane.indexBufferUsage, plane.indexBufferShadowed);
        else if (std::strcmp(name, "customParameters") == 0)
            LoadCustomParameters(child, plane.customParameters);
        else
            LoadObjectExtraDataChild(child, *plane.extraData);
    }
}

// Belongs between reading the record and creating the mesh. The comparison with zero is exact, so
// a very short normal such as (0, 0, 0.001) passes; the length is not examined here.
void TarnUtilities::CheckPlaneCanBeBuilt(const Types::PlaneParameters& plane, const char* source)
{
    // The mesh generator can neither place a plane without a direction nor lay out a mesh of no
    // segments.
    if (plane.normal == Ogre::Vector3::ZERO)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Plane without a normal: " + plane.name, source);
    // The attribute name and the plane's name go along for the error message, so each direction is
    // reported separately.
    CheckSegmentCount(plane.xSegments, "xSegments", plane.name, source);
    CheckSegmentCount(plane.ySegments, "ySegments", plane.name, source);
}

void TarnUtilities::CreatePlaneMesh(const Types::PlaneParameters& plane, const Ogre::String& meshName,
                                    const Ogre::String& resourceGroupName, const Ogre::Plane& enginePlane)
{
    // Under a loading listener that settles name collisions by keeping the old resource, the
    // engine would hand itself no mesh at all; a name in use stays an error here whatever listener
    // the caller installed.
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // The check uses the same name and group as the creation below, so the same mesh name in a
    // different group is looked up separately.
    if (meshes.resourceExists(meshName, resourceGroupName))
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Mesh with the name " + meshName + " already exists.",
                    "TarnUtilities::CreatePlaneMesh");
    // Position and direction come from enginePlane, which the caller prepares; plane.normal and
    // plane.distance are not read here. The returned pointer is dropped because the mesh manager
    // keeps the mesh, and it can be fetched by meshName.
    meshes.createPlane(
        meshName, resourceGroupName, enginePlane, plane.width, plane.height, plane.xSegments, plane.ySegments,
        plane.normals, static_cast<unsigned short>(plane.numTexCoordSets), plane.uTile, plane.vTile, plane.upVector,
        plane.vertexBufferUsage, plane.indexBufferUsage, plane.vertexBufferShadowed, plane.indexBufferShadowed);
}

void TarnUtilities::ConfigurePlaneEntity(Ogre::Entity* entity, const Types::PlaneParameters& plane)
{
    ConfigureEngineEntity(entity, plane, plane.castShadows, plane.material);
}

// Leaves type, origin, rotation type and render queue as text in words and does not parse them, so
// a wrong word raises no error in this method. The caller has to run the matching parsers before
// these settings can be used.
void TarnUtilities::ReadBillboardSetAttributes(pugi::xml_node element, Types::BillboardSetParameters& set,
                                               BillboardSetWords& words)
{
    const ElementAttributes attributes(element);
    ReadObjectFlags(attributes, set);
    set.material = ReadStringAttribute(attributes, "material", Ogre::BLANKSTRING);
    set.width = ReadRealAttribute(attributes, "width", 10);
    set.height = ReadRealAttribute(attributes, "height", 10);
    words.type = ReadStringAttribute(attributes, "type", "point");
    words.origin = ReadStringAttribute(attributes, "origin", "center");
    words.rotationType = ReadStringAttribute(attributes, "rotationType", "vertex");
    set.poolSize = ReadUIntAttribute(attributes, "poolSize", 0);
    // Checked while reading, before a pool of that size can be requested from the engine. A value
    // equal to the maximum is accepted.
    if (set.poolSize > MAX_BILLBOARD_POOL_SIZE)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Invalid billboard poolSize (at most " + Ogre::StringConverter::toString(MAX_BILLBOARD_POOL_SIZE) +
                        "): " + Ogre::StringConverter::toString(set.poolSize),
                    "TarnUtilities::ReadBillboardSetAttributes");
    set.autoExtendPool = ReadBoolAttribute(attributes, "autoExtendPool", true);
    set.cullIndividual = ReadBoolAttribute(attributes, "cullIndividual", false);
    set.sort = ReadBoolAttribute(attributes, "sort", false);
    set.accurateFacing = ReadBoolAttribute(attributes, "accurateFacing", false);
    // Read without a default word: ParseRenderQueue turns an empty text into the main queue.
    words.renderQueue = ReadAttribute(attributes, "renderQueue");
    set.renderingDistance = ReadRealAttribute(attributes, "renderingDistance", 0);
}

// Width and height of 0 mean that the billboard has no size of its own, which CreateBillboard
// relies on. Position, colour and texture rectangle keep the record's values when their child is
// missing.
void TarnUtilities::ReadBillboard(pugi::xml_node element, Types::BillboardParameters& billboard)
{
    billboard.width = ReadRealAttribute(element, "width", 0);
    billboard.height = ReadRealAttribute(element, "height", 0);
    // Taken as radians. A rotation child is read afterwards and replaces it: with rotation="1" and
    // a quarter turn as child, the result is about 1.57.
    billboard.rotation = Ogre::Radian(ReadRealAttribute(element, "rotation", 0));
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            billboard.position = LoadVector3(child);
        else if (IsRotationChild(child))
            billboard.rotation = RotationAngle(LoadRotation(child));
        else if (std::strcmp(name, "colourDiffuse") == 0)
            billboard.colour = LoadColour(child);
        else if (std::strcmp(name, "texCoordRectangle") == 0)
            billboard.texCoordRectangle = LoadFloatRectangle(child);
    }
}

// Builds the billboard from position and colour, then sets the rest only where the record differs
// from what a new billboard has. The set owns the result, so the caller must not delete it.
Ogre::Billboard* TarnUtilities::CreateBillboard(Ogre::BillboardSet* billboardSet,
                                                const Types::BillboardParameters& billboard)
{
    Ogre::Billboard* created = billboardSet->createBillboard(billboard.position, billboard.colour);
    // The engine hands out nothing once a pool that may not grow is used up.
    if (!created)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Billboard pool is full and may not grow: " + billboardSet->getName(),
                    "TarnUtilities::CreateBillboard");
    if (billboard.rotation != Ogre::Radian(0))
        created->setRotation(billboard.rotation);
    // Both sides must be given: a width of 5 with a height of 0 leaves the set's default size.
    // Calling setDimensions regardless would mark the billboard as having its own size and cut it
    // off from that default.
    if (billboard.width != 0 && billboard.height != 0)
        created->setDimensions(billboard.width, billboard.height);
    const Ogre::FloatRect& rectangle = billboard.texCoordRectangle;
    // A rectangle without width or height selects no part of the texture and is skipped. The test
    // is for non-zero, so a mirrored rectangle, with right smaller than left, is still applied.
    if (rectangle.right - rectangle.left != 0 && rectangle.bottom - rectangle.top != 0)
        created->setTexcoordRect(rectangle);
    return created;
}

// Overwrites only what the element gives, so the caller must fill all three values with its
// defaults first.
void TarnUtilities::ReadLightRange(pugi::xml_node element, Ogre::Radian& inner, Ogre::Radian& outer,
                                   Ogre::Real& falloff)
{
    if (HasAttribute(element, "inner"))
        inner = ReadSpotlightAngle(element, "inner");
    if (HasAttribute(element, "outer"))
        outer = ReadSpotlightAngle(element, "outer");
    // The 0 is not the default for a missing falloff; that case never gets here and keeps the
    // caller's value.
    if (HasAttribute(element, "falloff"))
        falloff = ReadRealAttribute(element, "falloff", 0);
}

// Passes each current value as its own default, so the caller's numbers survive where an attribute
// is missing and must be initialised beforehand.
void TarnUtilities::ReadLightAttenuation(pugi::xml_node element, Ogre::Real& range, Ogre::Real& constant,
                                         Ogre::Real& linear, Ogre::Real& quadric)
{
    range = ReadRealAttribute(element, "range", range);
    constant = ReadRealAttribute(element, "constant", constant);
    linear = ReadRealAttribute(element, "linear", linear);
    // The setting is known under two names, and the chosen one is read like the others.
    quadric = ReadRealAttribute(element, ChooseAttributeName(element, "quadric", "quadratic"), quadric);
}

void TarnUtilities::ReadNodeAnimationSettings(pugi::xml_node element, Types::NodeAnimationParameters& animation)
{
    animation.length = ReadRealAttribute(element, "length", animation.length);
    const Ogre::String interpolationMode = ReadAttribute(element, "interpolationMode");
    // The mode parsers have no row for an empty text and would throw, so a missing attribute is
    // skipped and the mode already in the record stays.
    if (!interpolationMode.empty())
        animation.interpolationMode = ParseAnimationInterpolationMode(interpolationMode);
    const Ogre::String rotationMode = ReadAttribute(element, "rotationInterpolationMode");
    if (!rotationMode.empty())
        animation.rotationInterpolationMode = ParseAnimationRotationInterpolationMode(rotationMode);
}

// Only the time is reset, to 0, when it is not given. Translation, rotation and scale keep what
// the record held, so a key frame that names just one of them depends on the record's starting
// values for the others.
void TarnUtilities::ReadKeyFrame(pugi::xml_node element, Types::NodeAnimationKeyFrame& keyFrame)
{
    keyFrame.time = ReadRealAttribute(element, "time", 0);
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "translation") == 0)
            keyFrame.translation = LoadVector3(child);
        else if (IsRotationChild(child))
            keyFrame.rotation = LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            keyFrame.scale = LoadVector3(child);
    }
}

} // namespace Tarn
