// The objects a node, a bone attachment or the scene can carry: one row each, with the element's
// name, the kind of record it is read into, its reader, its builders for scenes and for model
// instances, and the callback notifications that report it. Every dispatch on an object element
// or record reads this table.
//
// A new kind is a file of its own that holds those functions (TarnSceneLights.cpp is one) and a
// row in TarnObjectKinds.cpp, beside its record and ObjectType value and the callbacks' new
// notifications; the compiler refuses a row that leaves a column out and an ObjectType value
// without a row.
#pragma once

#include "Tarn/TarnModelInstance.h"
#include "Tarn/TarnSceneImpl.h"
#include "Tarn/TarnXmlForward.h"

namespace Tarn {

struct ObjectReadingRules;
struct SceneObjectRecord;

struct ObjectKind
{
    const char* elementName;
    Types::ObjectType type;
    /// Reads the element into a record of this kind; an entity's "boneAttachments" child goes to
    /// boneAttachments.
    Types::ObjectParametersPtr (*read)(pugi::xml_node element, const ObjectReadingRules& rules,
                                       pugi::xml_node& boneAttachments);
    /// Makes the scene's object from the record: named, attached and registered.
    Ogre::MovableObject* (TarnScene::Impl::*createInScene)(SceneObjectRecord& object, const ObjectAttachTarget& target);
    /// Makes a model instance's object under the name given; attaching it is the instance's.
    Ogre::MovableObject* (*buildInModel)(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                         const Types::ObjectParameters& record);
    /// The load callback's and the instance callback's notification that the object was made.
    void (*tellScene)(TarnSceneLoadCallback& callback, TarnScene* scene, const Types::ObjectParameters& record,
                      Ogre::MovableObject* object);
    void (*tellModel)(TarnModelInstanceCallback& callback, TarnModel* model, const Types::ObjectParameters& record,
                      Ogre::MovableObject* object);
};

/// The row of an object element's name; null when the element is not an object's.
const ObjectKind* FindObjectKind(const char* elementName);
/// The row of a record's kind; null for ObjectType::NONE or a number no kind has.
const ObjectKind* ObjectKindOf(Types::ObjectType type);

namespace ObjectBuilders {

// The model instance builders of the kinds, each in its kind's file.
Ogre::MovableObject* BuildModelEntity(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                      const Types::ObjectParameters& record);
Ogre::MovableObject* BuildModelLight(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                     const Types::ObjectParameters& record);
Ogre::MovableObject* BuildModelCamera(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                      const Types::ObjectParameters& record);
Ogre::MovableObject* BuildModelParticleSystem(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                              const Types::ObjectParameters& record);
Ogre::MovableObject* BuildModelBillboardSet(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                            const Types::ObjectParameters& record);
Ogre::MovableObject* BuildModelPlane(const TarnModel::InstanceContext& context, const Ogre::String& name,
                                     const Types::ObjectParameters& record);

} // namespace ObjectBuilders

} // namespace Tarn
