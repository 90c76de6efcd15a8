// The table of object kinds.
#include "Tarn/TarnObjectKinds.h"

#include "Tarn/TarnObjectRecords.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>

#include <cstring>
#include <iterator>

namespace Tarn {

namespace {

template <auto read>
Types::ObjectParametersPtr ReadKind(pugi::xml_node element, const ObjectReadingRules& rules, pugi::xml_node&)
{
    return read(element, rules);
}

template <auto read>
Types::ObjectParametersPtr ReadKindWithBones(pugi::xml_node element, const ObjectReadingRules& rules,
                                             pugi::xml_node& boneAttachments)
{
    return read(element, rules, boneAttachments);
}

template <typename Object, void (TarnSceneLoadCallback::*created)(TarnScene*, Object*)>
void TellScene(TarnSceneLoadCallback& callback, TarnScene* scene, const Types::ObjectParameters&,
               Ogre::MovableObject* object)
{
    (callback.*created)(scene, static_cast<Object*>(object));
}

template <typename Object, void (TarnModelInstanceCallback::*created)(TarnModel*, Object*)>
void TellModel(TarnModelInstanceCallback& callback, TarnModel* model, const Types::ObjectParameters&,
               Ogre::MovableObject* object)
{
    (callback.*created)(model, static_cast<Object*>(object));
}

/// A plane is reported with the plane it lies in, which its entity does not tell.
Ogre::Plane PlaneOf(const Types::ObjectParameters& record)
{
    const auto& plane = static_cast<const Types::PlaneParameters&>(record);
    return Ogre::Plane(plane.normal, plane.distance);
}

void TellScenePlane(TarnSceneLoadCallback& callback, TarnScene* scene, const Types::ObjectParameters& record,
                    Ogre::MovableObject* object)
{
    callback.PlaneCreated(scene, PlaneOf(record), static_cast<Ogre::Entity*>(object));
}

void TellModelPlane(TarnModelInstanceCallback& callback, TarnModel* model, const Types::ObjectParameters& record,
                    Ogre::MovableObject* object)
{
    callback.PlaneCreated(model, PlaneOf(record), static_cast<Ogre::Entity*>(object));
}

using Types::ObjectType;
using Scene = TarnScene::Impl;
using Load = TarnSceneLoadCallback;
using Instance = TarnModelInstanceCallback;

// In the order of ObjectType, from 1.
constexpr ObjectKind objectKinds[] = {
    {"entity", ObjectType::ENTITY, ReadKindWithBones<ObjectRecords::ReadEntity>, &Scene::CreateEntity,
     ObjectBuilders::BuildModelEntity, TellScene<Ogre::Entity, &Load::EntityCreated>,
     TellModel<Ogre::Entity, &Instance::EntityCreated>},
    {"light", ObjectType::LIGHT, ReadKind<ObjectRecords::ReadLight>, &Scene::CreateLight,
     ObjectBuilders::BuildModelLight, TellScene<Ogre::Light, &Load::LightCreated>,
     TellModel<Ogre::Light, &Instance::LightCreated>},
    {"camera", ObjectType::CAMERA, ReadKind<ObjectRecords::ReadCamera>, &Scene::CreateCamera,
     ObjectBuilders::BuildModelCamera, TellScene<Ogre::Camera, &Load::CameraCreated>,
     TellModel<Ogre::Camera, &Instance::CameraCreated>},
    {"particleSystem", ObjectType::PARTICLE_SYSTEM, ReadKind<ObjectRecords::ReadParticleSystem>,
     &Scene::CreateParticleSystem, ObjectBuilders::BuildModelParticleSystem,
     TellScene<Ogre::ParticleSystem, &Load::ParticleSystemCreated>,
     TellModel<Ogre::ParticleSystem, &Instance::ParticleSystemCreated>},
    {"billboardSet", ObjectType::BILLBOARD_SET, ReadKind<ObjectRecords::ReadBillboardSet>, &Scene::CreateBillboardSet,
     ObjectBuilders::BuildModelBillboardSet, TellScene<Ogre::BillboardSet, &Load::BillboardSetCreated>,
     TellModel<Ogre::BillboardSet, &Instance::BillboardSetCreated>},
    {"plane", ObjectType::PLANE, ReadKind<ObjectRecords::ReadPlane>, &Scene::CreatePlane,
     ObjectBuilders::BuildModelPlane, TellScenePlane, TellModelPlane},
};

constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < std::size(objectKinds); ++i)
        if (static_cast<size_t>(objectKinds[i].type) != i + 1)
            return false;
    return true;
}
// A row that leaves a column out is a -Wmissing-field-initializers warning. Its function pointers
// are not compared here: with the sanitizers on, the compiler no longer takes such a comparison
// for a constant.
static_assert(RowsInOrder(), "the rows of objectKinds follow the order of ObjectType");

/// The row of a kind, checked while compiling.
template <ObjectType type>
const ObjectKind* Row()
{
    static_assert(static_cast<size_t>(type) >= 1 && static_cast<size_t>(type) <= std::size(objectKinds),
                  "an ObjectType without a row in objectKinds");
    return &objectKinds[static_cast<size_t>(type) - 1];
}

} // namespace

const ObjectKind* FindObjectKind(const char* elementName)
{
    // Asked for every child of every node, most of them no object: a first letter that differs
    // settles a row without a call.
    for (const ObjectKind& kind : objectKinds)
        if (kind.elementName[0] == elementName[0] && std::strcmp(elementName, kind.elementName) == 0)
            return &kind;
    return nullptr;
}

const ObjectKind* ObjectKindOf(ObjectType type)
{
    // No default: a new ObjectType value is a warning here until it has its case and its row.
    switch (type)
    {
    case ObjectType::NONE:
        return nullptr;
    case ObjectType::ENTITY:
        return Row<ObjectType::ENTITY>();
    case ObjectType::LIGHT:
        return Row<ObjectType::LIGHT>();
    case ObjectType::CAMERA:
        return Row<ObjectType::CAMERA>();
    case ObjectType::PARTICLE_SYSTEM:
        return Row<ObjectType::PARTICLE_SYSTEM>();
    case ObjectType::BILLBOARD_SET:
        return Row<ObjectType::BILLBOARD_SET>();
    case ObjectType::PLANE:
        return Row<ObjectType::PLANE>();
    }
    // A number that no kind has, set by a caller's own record.
    return nullptr;
}

} // namespace Tarn
