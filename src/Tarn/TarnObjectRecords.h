// Object elements read into records, and engine objects built from records. Scene files and
// model files describe objects in the same words; the few points where the two kinds of file
// differ are the reading rules below, so every other rule is written once.
#pragma once

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnRecordBlocks.h"
#include "Tarn/TarnXmlSource.h"
#include "Tarn/TarnTypes.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <pugixml.hpp>

namespace Tarn {

/// Where scene files and model files read the same object element differently.
struct ObjectReadingRules
{
    /// "receiveShadows" of an object element that leaves it out.
    bool receiveShadowsDefault;
    /// "castShadows" of a light element that leaves it out.
    bool lightCastShadowsDefault;
    /// The spotlight cone a light has until its "lightRange" element says otherwise.
    Ogre::Radian spotlightInnerAngle;
    Ogre::Radian spotlightOuterAngle;
    /// The direction of a light without "normal".
    Ogre::Vector3 lightDirection;
    /// Particle systems and billboard sets keep "receiveShadows", particle systems their
    /// "customParameters".
    bool effectsKeepShadowsAndParameters;
    /// Cameras read "lookTarget" and "trackTarget", and their "rotation" and "normal" apply in
    /// the order the file gives them; otherwise the direction always applies last.
    bool camerasOfScenes;

    /// Scene objects start from what the engine gives a new object.
    static const ObjectReadingRules& Scene();
    /// Model objects start from the records' own values.
    static const ObjectReadingRules& Model();
};

namespace ObjectRecords {

/// Whether the element is one of the objects a node, a bone or the scene can carry.
bool IsObjectElement(const char* name);

/// The record of an object element by its name, or none when the element is not an object's;
/// an entity's "boneAttachments" child goes to boneAttachments.
Types::ObjectParametersPtr ReadObject(pugi::xml_node element, const ObjectReadingRules& rules,
                                      pugi::xml_node& boneAttachments);

/// A new record of the element's type: its name as written and a fresh extra-data record.
template <typename Parameters>
std::unique_ptr<Parameters> Start(pugi::xml_node element)
{
    auto record = std::make_unique<Parameters>();
    record->name.assign(element.attribute("name").value());
    record->extraData = std::allocate_shared<Types::ObjectExtraData>(RecordBlockAllocator<Types::ObjectExtraData>());
    return record;
}

/// "id" into the extra data, then the flags and visibility.
void ReadIdAndFlags(pugi::xml_node element, Types::ObjectParameters& record);

/// The entity's attributes and children; boneAttachments receives the last "boneAttachments"
/// child, which scene and model files attach in their own ways.
std::unique_ptr<Types::EntityParameters> ReadEntity(pugi::xml_node element, const ObjectReadingRules& rules,
                                                    pugi::xml_node& boneAttachments);
std::unique_ptr<Types::LightParameters> ReadLight(pugi::xml_node element, const ObjectReadingRules& rules);
std::unique_ptr<Types::CameraParameters> ReadCamera(pugi::xml_node element, const ObjectReadingRules& rules);
std::unique_ptr<Types::ParticleSystemParameters> ReadParticleSystem(pugi::xml_node element,
                                                                    const ObjectReadingRules& rules);
std::unique_ptr<Types::BillboardSetParameters> ReadBillboardSet(pugi::xml_node element,
                                                                const ObjectReadingRules& rules);
std::unique_ptr<Types::PlaneParameters> ReadPlane(pugi::xml_node element, const ObjectReadingRules& rules);

/// A "lookTarget" or "trackTarget" element of a scene node or camera, for no node or camera yet.
Types::LookTarget ReadLookTarget(pugi::xml_node element);
Types::TrackTarget ReadTrackTarget(pugi::xml_node element);

/// An "animation" element of a node.
void ReadNodeAnimation(pugi::xml_node element, Types::NodeAnimationParameters& animation);
/// The same without "length" and the interpolation modes, which count only for the element that
/// makes the animation: a scene reads them when it makes it.
void ReadNodeAnimationTrack(pugi::xml_node element, Types::NodeAnimationParameters& animation);

} // namespace ObjectRecords

namespace ObjectBuilders {

Ogre::Light* BuildLight(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                        const Types::LightParameters& light);
/// The frustum check names source when it refuses the camera.
Ogre::Camera* BuildCamera(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                          const Types::CameraParameters& camera, const char* source);
Ogre::ParticleSystem* BuildParticleSystem(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                          const Types::ParticleSystemParameters& particleSystem);
/// The material is looked for in the group first.
Ogre::BillboardSet* BuildBillboardSet(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                      const Types::BillboardSetParameters& billboardSet,
                                      const Ogre::String& resourceGroupName);
/// The key frames of the record on a new track of the node.
void BuildKeyFrames(Ogre::NodeAnimationTrack* track, const std::vector<Types::NodeAnimationKeyFrame>& keyFrames);

} // namespace ObjectBuilders

} // namespace Tarn
