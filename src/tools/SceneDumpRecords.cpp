// What the scene object keeps besides engine objects: the root attributes, the environment it
// read, externals, user data, extra-data records, flag names and render textures.
#include "SceneDumpParts.h"

#include "EngineNames.h"
#include "JsonEngineValues.h"

#include "Tarn/TarnScene.h"

#include <OgreMovableObject.h>
#include <OgrePixelFormat.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace TarnTools {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// without a case. A value outside them all falls through to the last return.
std::string BoundingVolumeTypeName(Tarn::Types::BoundingVolumeType type)
{
    switch (type)
    {
    case Tarn::Types::BOUNDING_VOLUME_NONE: return "none";
    case Tarn::Types::BOUNDING_VOLUME_SPHERE: return "sphere";
    case Tarn::Types::BOUNDING_VOLUME_BOX: return "box";
    case Tarn::Types::BOUNDING_VOLUME_CYLINDER: return "cylinder";
    case Tarn::Types::BOUNDING_VOLUME_CAPSULE: return "capsule";
    case Tarn::Types::BOUNDING_VOLUME_MESH: return "mesh";
    }
    return "unknown";
}

// Tracks go into a NamedList under their names, while the notes of one track keep the order the
// track holds them in. DumpExtraDataRecord has to test its pointer before calling this; an
// external's tracks are passed directly.
JsonValue DumpNoteTracks(const Tarn::Types::NoteTracks& noteTracks)
{
    NamedList tracks;
    for (const Tarn::Types::NoteTrack& track : noteTracks)
    {
        JsonValue notes = JsonValue::MakeArray();
        for (const Tarn::Types::Note& note : track.notes)
            notes.Append(JsonValue::Object{{"time", note.time}, {"text", note.text}});
        tracks.Add(track.name, JsonValue::Object{{"name", track.name}, {"notes", std::move(notes)}});
    }
    return tracks.ToJson();
}

// Puts the raw text under "data" and the typed member chosen by the type under "value". A property
// with data "3", TYPE_INT and intValue 3 gives data "3", type "int" and value 3.
JsonValue DumpUserDataProperty(const Tarn::Types::UserDataProperty& property)
{
    JsonValue json = JsonValue::Object{{"name", property.name}, {"data", property.data}};
    // A type outside these four cases leaves out both "type" and "value"; the name and the raw
    // text are still written.
    switch (property.type)
    {
    case Tarn::Types::UserDataProperty::TYPE_BOOL:
        json["type"] = "bool";
        json["value"] = property.boolValue;
        break;
    case Tarn::Types::UserDataProperty::TYPE_FLOAT:
        json["type"] = "float";
        json["value"] = property.floatValue;
        break;
    case Tarn::Types::UserDataProperty::TYPE_INT:
        json["type"] = "int";
        json["value"] = property.intValue;
        break;
    case Tarn::Types::UserDataProperty::TYPE_STRING:
        json["type"] = "str";
        // A string has no typed member of its own here, so "data" and "value" hold the same text.
        json["value"] = property.data;
        break;
    }
    return json;
}

// Callers add their own keys to the object returned here. A new key must therefore differ from
// "object", "node" and the attribute keys of DumpSceneAttributes, or one value would replace the
// other.
JsonValue DumpExtraDataRecord(const Tarn::Types::ObjectExtraData& extraData)
{
    JsonValue json = JsonValue::MakeObject();
    json["id"] = extraData.id;
    json["userDataReference"] = extraData.userDataReference;
    json["userData"] = extraData.userData;
    json["receiveShadows"] = extraData.receiveShadows;
    // The track list is optional. Without one the key still appears, with an empty array, so every
    // record has it.
    json["noteTracks"] = extraData.noteTracks ? DumpNoteTracks(*extraData.noteTracks) : JsonValue::MakeArray();
    // Only files in the DTD dialect have properties; the dump of any other file stays as it was.
    if (!extraData.userDataProperties.empty())
    {
        JsonValue properties = JsonValue::MakeArray();
        for (const Tarn::Types::UserDataProperty& property : extraData.userDataProperties)
            properties.Append(DumpUserDataProperty(property));
        json["userDataProperties"] = std::move(properties);
    }
    return json;
}

// Density, start and end are written whatever the mode, although Ogre uses start and end for
// linear fog and density for the exponential modes. A difference in a value that has no effect on
// the picture still shows in the dump.
JsonValue DumpFog(Ogre::SceneManager* sceneManager)
{
    JsonValue fog = JsonValue::MakeObject();
    fog["mode"] = FogModeName(sceneManager->getFogMode());
    fog["colour"] = ToJson(sceneManager->getFogColour());
    fog["density"] = sceneManager->getFogDensity();
    fog["start"] = sceneManager->getFogStart();
    fog["end"] = sceneManager->getFogEnd();
    return fog;
}

// Reads the scene manager's current settings, not a copy kept from the file, so a change made
// after the load shows up here.
JsonValue DumpShadows(Ogre::SceneManager* sceneManager)
{
    JsonValue shadows = JsonValue::MakeObject();
    shadows["technique"] = ShadowTechniqueName(sceneManager->getShadowTechnique());
    shadows["colour"] = ToJson(sceneManager->getShadowColour());
    shadows["farDistance"] = sceneManager->getShadowFarDistance();
    shadows["textureSelfShadow"] = sceneManager->getShadowTextureSelfShadow();
    return shadows;
}

// Needs the scene object and not just its scene manager, because "last" is the node the scene
// itself keeps. The pointers go to NameOrNull untested, so that is where a null one has to be
// handled.
JsonValue DumpSkyNodes(const Tarn::TarnScene& scene)
{
    Ogre::SceneManager* sceneManager = scene.GetSceneManager();
    JsonValue sky = JsonValue::MakeObject();
    sky["box"] = NameOrNull(sceneManager->getSkyBoxNode());
    sky["dome"] = NameOrNull(sceneManager->getSkyDomeNode());
    sky["plane"] = NameOrNull(sceneManager->getSkyPlaneNode());
    sky["last"] = NameOrNull(scene.GetSkyNode());
    return sky;
}

// Radius, size and face count are written for every type, so a sphere shows a size as well.
JsonValue DumpBoundingVolume(const Tarn::Types::BoundingVolume& volume)
{
    JsonValue json = JsonValue::MakeObject();
    json["type"] = BoundingVolumeTypeName(volume.type);
    json["radius"] = volume.radius;
    json["size"] = ToJson(volume.size);
    // Only the number of faces is kept: two meshes of 12 faces with different corners look alike
    // in the dump.
    json["faces"] = volume.faces.size();
    return json;
}

JsonValue DumpFlagAliasList(const std::vector<Tarn::Types::FlagAlias>& aliases)
{
    NamedList list;
    for (const Tarn::Types::FlagAlias& alias : aliases)
        list.Add(alias.name, JsonValue::Object{{"name", alias.name}, {"bit", alias.bit}});
    return list.ToJson();
}

// Keeps the order and any repeats of the names given, since nothing here sorts or merges them.
JsonValue NameList(const std::vector<Ogre::String>& names)
{
    JsonValue list = JsonValue::MakeArray();
    for (const Ogre::String& name : names)
        list.Append(name);
    return list;
}

JsonValue DumpRenderTexture(const Tarn::TarnRenderTextureInfo& renderTexture)
{
    JsonValue json = JsonValue::MakeObject();
    json["name"] = renderTexture.name;
    json["width"] = renderTexture.width;
    json["height"] = renderTexture.height;
    json["pixelFormat"] = Ogre::PixelUtil::getFormatName(renderTexture.pixelFormat);
    // Goes out as the enum's number, whereas the pixel format is written under the engine's name
    // for it.
    json["textureType"] = static_cast<int>(renderTexture.textureType);
    json["camera"] = renderTexture.camera;
    json["scheme"] = renderTexture.scheme;
    json["backgroundColour"] = ToJson(renderTexture.backgroundColour);
    json["clearEveryFrame"] = renderTexture.clearEveryFrame;
    json["autoUpdate"] = renderTexture.autoUpdate;
    json["hideRenderObject"] = renderTexture.hideRenderObject;
    json["renderObjectName"] = renderTexture.renderObjectName;
    json["hiddenObjects"] = NameList(renderTexture.hiddenObjects);
    json["exclusiveObjects"] = NameList(renderTexture.exclusiveObjects);
    // The texture pointer may be empty, and its name can be asked for only when it is not.
    json["texture"] = renderTexture.texture ? JsonValue(renderTexture.texture->getName()) : JsonValue();
    return json;
}

} // namespace

JsonValue DumpSceneAttributes(const Tarn::TarnScene& scene)
{
    // The attributes are added to the root's own extra-data record, so both sit side by side in
    // one object and not nested.
    JsonValue json = DumpExtraDataRecord(scene.GetSceneExtraData());
    json["formatVersion"] = scene.GetFormatVersion().ToString();
    json["minOgreVersion"] = scene.GetMinOgreVersion().ToString();
    json["exporterVersion"] = scene.GetExporterVersion().ToString();
    json["author"] = scene.GetAuthor();
    json["application"] = scene.GetApplication();
    // Any axis other than UP_AXIS_Z is written as "y".
    json["upAxis"] = scene.GetUpAxis() == Tarn::Types::UP_AXIS_Z ? "z" : "y";
    json["unitsPerMeter"] = scene.GetUnitsPerMeter();
    json["unitType"] = scene.GetUnitType();
    return json;
}

// Ambient light, fog and shadows are read from the scene manager as it stands now, background and
// clipping from what the scene object kept. The manager is used without a null test, so the scene
// must already have one.
JsonValue DumpEnvironment(const Tarn::TarnScene& scene)
{
    Ogre::SceneManager* sceneManager = scene.GetSceneManager();
    JsonValue json = JsonValue::MakeObject();
    json["ambient"] = ToJson(sceneManager->getAmbientLight());
    json["background"] = ToJson(scene.GetBackgroundColour());
    // The order is near, then far: distances 0.5 and 1000 give [0.5, 1000].
    json["clipping"] = JsonValue::Array{scene.GetEnvironmentNear(), scene.GetEnvironmentFar()};
    json["fog"] = DumpFog(sceneManager);
    json["shadows"] = DumpShadows(sceneManager);
    json["skyNodes"] = DumpSkyNodes(scene);
    return json;
}

JsonValue DumpExternals(const Tarn::TarnScene& scene)
{
    NamedList list;
    for (const Tarn::Types::ExternalItem& item : scene.GetExternalItems())
    {
        JsonValue json = JsonValue::MakeObject();
        json["name"] = item.name;
        json["type"] = item.type;
        json["file"] = item.file;
        json["userDataReference"] = item.userDataReference;
        json["userData"] = item.userData;
        json["position"] = ToJson(item.position);
        json["rotation"] = ToJson(item.rotation);
        json["scale"] = ToJson(item.scale);
        json["boundingVolume"] = DumpBoundingVolume(item.boundingVolume);
        json["noteTracks"] = DumpNoteTracks(item.noteTracks);
        // The record is moved into the list, so nothing may be added to it after this line.
        list.Add(item.name, std::move(json));
    }
    return list.ToJson();
}

JsonValue DumpExternalUserData(const Tarn::TarnScene& scene)
{
    NamedList list;
    for (const Tarn::Types::ExternalUserData& userData : scene.GetExternalUserData())
    {
        JsonValue json = JsonValue::MakeObject();
        json["name"] = userData.name;
        json["type"] = userData.type;
        json["id"] = userData.id;
        json["userDataReference"] = userData.userDataReference;
        json["userData"] = userData.userData;
        list.Add(userData.name, std::move(json));
    }
    return list.ToJson();
}

JsonValue DumpExtraData(const Tarn::TarnScene& scene)
{
    NamedList objects;
    // The key is a pointer to the engine object, whose name is read now, so every object and node
    // in the two maps must still exist when the dump runs. The record pointer is followed untested
    // and must not be null.
    for (const auto& entry : scene.GetObjectExtraDataMap())
    {
        JsonValue json = DumpExtraDataRecord(*entry.second);
        json["object"] = entry.first->getName();
        objects.Add(entry.first->getName(), std::move(json));
    }
    // Nodes get a list of their own, because a node and an object may have the same name in Ogre.
    NamedList nodes;
    for (const auto& entry : scene.GetNodeExtraDataMap())
    {
        JsonValue json = DumpExtraDataRecord(*entry.second);
        json["node"] = entry.first->getName();
        nodes.Add(entry.first->getName(), std::move(json));
    }
    JsonValue json = JsonValue::MakeObject();
    json["objects"] = objects.ToJson();
    json["nodes"] = nodes.ToJson();
    // The sky and terrain records belong to the scene itself, so these four keys appear whether or
    // not it has a sky or terrain.
    json["skyBox"] = DumpExtraDataRecord(scene.GetSkyBoxExtraData());
    json["skyDome"] = DumpExtraDataRecord(scene.GetSkyDomeExtraData());
    json["skyPlane"] = DumpExtraDataRecord(scene.GetSkyPlaneExtraData());
    json["terrain"] = DumpExtraDataRecord(scene.GetTerrainExtraData());
    return json;
}

JsonValue DumpFlagAliases(const Tarn::TarnScene& scene)
{
    JsonValue json = JsonValue::MakeObject();
    json["query"] = DumpFlagAliasList(scene.GetQueryFlagAliases());
    json["visibility"] = DumpFlagAliasList(scene.GetVisibilityFlagAliases());
    return json;
}

JsonValue DumpRenderTextures(const Tarn::TarnScene& scene)
{
    NamedList list;
    // The list key is the name the scene keeps, which is written separately from the engine
    // texture's own name.
    for (const auto& renderTexture : scene.GetRenderTextures())
        list.Add(renderTexture->name, DumpRenderTexture(*renderTexture));
    return list.ToJson();
}

} // namespace TarnTools
