// Movable objects: what every object shares, then each type's own settings.
#include "SceneDumpParts.h"

#include "EngineNames.h"
#include "JsonEngineValues.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnScene.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreBone.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMesh.h>
#include <OgreMovablePlane.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTagPoint.h>

namespace TarnTools {

namespace {

/// The entity and bone of an object hung on a bone, else null.
JsonValue BoneOf(const Ogre::MovableObject* object)
{
    // This test has to come first: the static_cast below checks nothing, and only an object hung
    // on a bone has a tag point as its parent node.
    if (!object->isParentTagPoint())
        return JsonValue();
    const auto* tagPoint = static_cast<const Ogre::TagPoint*>(object->getParentNode());
    JsonValue bone = JsonValue::MakeObject();
    bone["entity"] = tagPoint->getParentEntity() ? JsonValue(tagPoint->getParentEntity()->getName()) : JsonValue();
    // A tag point is a child node of the bone it hangs on, so its parent's name is the bone's
    // name.
    bone["bone"] = NameOrNull(tagPoint->getParent());
    return bone;
}

// Gathers the settings that DumpObjectsOfType and DumpCameras write for every object before the
// settings of its type are added to the same JSON object.
JsonValue CommonSettings(const Ogre::MovableObject* object)
{
    JsonValue json = JsonValue::MakeObject();
    json["name"] = object->getName();
    // For an object on a bone the engine answers with the scene node of the entity that has the
    // bone, so "parentNode" and "bone" can both be set.
    json["parentNode"] = NameOrNull(object->getParentSceneNode());
    json["bone"] = BoneOf(object);
    json["castShadows"] = object->getCastShadows();
    json["renderQueue"] = object->getRenderQueueGroup();
    json["renderingDistance"] = object->getRenderingDistance();
    // The flags are unsigned 32-bit values and are written as such: a mask with all bits set comes
    // out as 4294967295, not -1.
    json["queryFlags"] = object->getQueryFlags();
    json["visibilityFlags"] = object->getVisibilityFlags();
    // This is the object's own switch. The engine's isVisible would also take in things such as
    // the rendering distance, which depend on the current view.
    json["visible"] = object->getVisible();
    return json;
}

// Object has to be the class that the factory named by typeName creates, since the cast below is
// unchecked. Settings is deduced from the function passed in, so callers spell out only Object.
template <typename Object, typename Settings>
JsonValue DumpObjectsOfType(Ogre::SceneManager* sceneManager, const Ogre::String& typeName, Settings addSettings)
{
    // The engine keeps its objects in a map by name, so this list is in name order already.
    JsonValue list = JsonValue::MakeArray();
    for (const auto& entry : sceneManager->getMovableObjects(typeName))
    {
        JsonValue json = CommonSettings(entry.second);
        // The type's settings go into the object that already holds the common ones; a key used by
        // both would be overwritten here.
        addSettings(static_cast<const Object*>(entry.second), json);
        list.Append(std::move(json));
    }
    return list;
}

void AddEntitySettings(const Ogre::Entity* entity, JsonValue& json)
{
    json["mesh"] = entity->getMesh() ? JsonValue(entity->getMesh()->getName()) : JsonValue();
    JsonValue materials = JsonValue::MakeArray();
    // Materials stay in sub-entity order and repeated names are kept, because the position in the
    // list tells which sub-entity uses the material.
    for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
        materials.Append(entity->getSubEntity(i)->getMaterialName());
    json["materials"] = std::move(materials);
    json["hasSkeleton"] = entity->hasSkeleton();
    NamedList boneAttachments;
    for (const Ogre::MovableObject* child : entity->getAttachedObjects())
    {
        JsonValue attachment = JsonValue::MakeObject();
        attachment["object"] = child->getName();
        // The name is taken out of BoneOf's result because the entity is already known here. If
        // BoneOf returns null, operator[] turns that temporary into an object and yields null for
        // the bone.
        attachment["bone"] = BoneOf(child)["bone"];
        boneAttachments.Add(child->getName(), std::move(attachment));
    }
    json["boneAttachments"] = boneAttachments.ToJson();
}

// The attenuation and spotlight groups are written whatever the light's type, so every light has
// the same keys.
void AddLightSettings(const Ogre::Light* light, JsonValue& json)
{
    json["type"] = LightTypeName(light->getType());
    json["diffuse"] = ToJson(light->getDiffuseColour());
    json["specular"] = ToJson(light->getSpecularColour());
    JsonValue attenuation = JsonValue::MakeObject();
    attenuation["range"] = light->getAttenuationRange();
    attenuation["constant"] = light->getAttenuationConstant();
    attenuation["linear"] = light->getAttenuationLinear();
    attenuation["quadratic"] = light->getAttenuationQuadric();
    json["attenuation"] = std::move(attenuation);
    json["power"] = light->getPowerScale();
    JsonValue spotlight = JsonValue::MakeObject();
    // Ogre's angle type has no JsonValue constructor, so angles are written as plain radians: 45
    // degrees comes out as 0.7854.
    spotlight["innerAngle"] = light->getSpotlightInnerAngle().valueRadians();
    spotlight["outerAngle"] = light->getSpotlightOuterAngle().valueRadians();
    spotlight["falloff"] = light->getSpotlightFalloff();
    json["spotlight"] = std::move(spotlight);
    json["position"] = ToJson(Tarn::DeprecatedEngineCalls::GetLightPosition(light));
    json["direction"] = ToJson(Tarn::DeprecatedEngineCalls::GetLightDirection(light));
}

void AddCameraSettings(const Ogre::Camera* camera, JsonValue& json)
{
    json["projection"] = ProjectionTypeName(camera->getProjectionType());
    json["fovY"] = camera->getFOVy().valueRadians();
    json["aspectRatio"] = camera->getAspectRatio();
    json["nearClipDistance"] = camera->getNearClipDistance();
    json["farClipDistance"] = camera->getFarClipDistance();
    // The braces build a two-element array, written on one line as [width, height].
    json["orthoWindow"] = JsonValue::Array{camera->getOrthoWindowWidth(), camera->getOrthoWindowHeight()};
    json["position"] = ToJson(Tarn::DeprecatedEngineCalls::GetCameraPosition(camera));
    json["orientation"] = ToJson(Tarn::DeprecatedEngineCalls::GetCameraOrientation(camera));
    json["autoTrackTarget"] = NameOrNull(Tarn::DeprecatedEngineCalls::GetCameraAutoTrackTarget(camera));
}

void AddParticleSystemSettings(const Ogre::ParticleSystem* particleSystem, JsonValue& json)
{
    json["material"] = particleSystem->getMaterialName();
    json["quota"] = particleSystem->getParticleQuota();
    // Emitters and affectors appear as counts only, and live particles are not listed.
    json["emitters"] = particleSystem->getNumEmitters();
    json["affectors"] = particleSystem->getNumAffectors();
    json["defaultWidth"] = particleSystem->getDefaultWidth();
    json["defaultHeight"] = particleSystem->getDefaultHeight();
}

JsonValue DumpBillboard(const Ogre::Billboard* billboard)
{
    JsonValue json = JsonValue::MakeObject();
    json["position"] = ToJson(billboard->getPosition());
    json["colour"] = ToJson(billboard->getColour());
    json["rotation"] = billboard->getRotation().valueRadians();
    // Null means that the billboard has no size of its own and takes the set's default width and
    // height.
    json["dimensions"] = billboard->hasOwnDimensions()
                             ? JsonValue(JsonValue::Array{billboard->getOwnWidth(), billboard->getOwnHeight()})
                             : JsonValue();
    // Null means that the billboard has no rectangle of its own and refers to one of the set's
    // texture rectangles by index.
    json["texcoordRect"] = billboard->isUseTexcoordRect() ? ToJson(billboard->getTexcoordRect()) : JsonValue();
    return json;
}

void AddBillboardSetSettings(const Ogre::BillboardSet* billboardSet, JsonValue& json)
{
    // Some getters of the engine's billboard set are not const.
    auto* set = const_cast<Ogre::BillboardSet*>(billboardSet);
    json["material"] = set->getMaterialName();
    json["defaultWidth"] = set->getDefaultWidth();
    json["defaultHeight"] = set->getDefaultHeight();
    json["billboardType"] = BillboardTypeName(set->getBillboardType());
    json["billboardOrigin"] = BillboardOriginName(set->getBillboardOrigin());
    json["billboardRotationType"] = BillboardRotationTypeName(set->getBillboardRotationType());
    // The pool size is a capacity, so it can be larger than the number of billboards listed below.
    json["poolSize"] = set->getPoolSize();
    json["autoExtendPool"] = set->getAutoextend();
    json["cullIndividually"] = set->getCullIndividually();
    json["sortingEnabled"] = set->getSortingEnabled();
    json["accurateFacing"] = set->getUseAccurateFacing();
    json["commonDirection"] = ToJson(set->getCommonDirection());
    json["commonUpVector"] = ToJson(set->getCommonUpVector());
    JsonValue billboards = JsonValue::MakeArray();
    // Billboards have no names to sort by, so they keep the set's own index order.
    for (int i = 0; i < set->getNumBillboards(); ++i)
        billboards.Append(DumpBillboard(set->getBillboard(i)));
    json["billboards"] = std::move(billboards);
}

} // namespace

JsonValue DumpEntities(Ogre::SceneManager* sceneManager)
{
    return DumpObjectsOfType<Ogre::Entity>(sceneManager, Ogre::EntityFactory::FACTORY_TYPE_NAME, AddEntitySettings);
}

JsonValue DumpLights(Ogre::SceneManager* sceneManager)
{
    return DumpObjectsOfType<Ogre::Light>(sceneManager, Ogre::LightFactory::FACTORY_TYPE_NAME, AddLightSettings);
}

JsonValue DumpCameras(Ogre::SceneManager* sceneManager, const std::string& ownCameraName)
{
    // Cameras are not in the engine's movable object collections; they have their own map.
    JsonValue list = JsonValue::MakeArray();
    // This loop repeats the steps of DumpObjectsOfType, common settings first and then the
    // camera's own. The map is keyed by name, which gives name order here too.
    for (const auto& entry : sceneManager->getCameras())
    {
        // Camera names are unique within a scene manager, so this skips one camera at most.
        if (entry.first == ownCameraName)
            continue;
        JsonValue json = CommonSettings(entry.second);
        AddCameraSettings(entry.second, json);
        list.Append(std::move(json));
    }
    return list;
}

JsonValue DumpParticleSystems(Ogre::SceneManager* sceneManager)
{
    return DumpObjectsOfType<Ogre::ParticleSystem>(sceneManager, Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME,
                                                   AddParticleSystemSettings);
}

JsonValue DumpBillboardSets(Ogre::SceneManager* sceneManager)
{
    return DumpObjectsOfType<Ogre::BillboardSet>(sceneManager, Ogre::BillboardSetFactory::FACTORY_TYPE_NAME,
                                                 AddBillboardSetSettings);
}

JsonValue DumpMovablePlanes(const Tarn::TarnScene& scene)
{
    JsonValue list = JsonValue::MakeArray();
    for (const auto& entry : scene.GetMovablePlanes())
    {
        // The scene keeps ownership of the plane; the raw pointer is borrowed for this pass only.
        const Ogre::MovablePlane* plane = entry.second.get();
        JsonValue json = JsonValue::MakeObject();
        json["name"] = entry.first;
        // The normal and d are the plane's own values, before its node's transform. Points p on it
        // satisfy normal · p + d = 0, so a plane facing up at height 5 has the normal [0, 1, 0]
        // and d = -5.
        json["normal"] = ToJson(plane->normal);
        json["d"] = plane->d;
        json["parentNode"] = NameOrNull(plane->getParentSceneNode());
        list.Append(std::move(json));
    }
    return list;
}

} // namespace TarnTools
