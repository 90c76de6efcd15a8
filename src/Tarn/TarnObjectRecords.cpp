// The reading rules of scene and model files, and the reading of an object element by its kind.
#include "Tarn/TarnObjectRecords.h"

#include "Tarn/TarnObjectKinds.h"

namespace Tarn {

const ObjectReadingRules& ObjectReadingRules::Scene()
{
    static const ObjectReadingRules rules = [] {
        ObjectReadingRules scene;
        scene.receiveShadowsDefault = true;
        scene.lightCastShadowsDefault = true;
        // The cone and direction of a new engine light, which a scene light keeps unless the file
        // says otherwise.
        scene.spotlightInnerAngle = Ogre::Degree(30);
        scene.spotlightOuterAngle = Ogre::Degree(40);
        scene.lightDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;
        scene.effectsKeepShadowsAndParameters = false;
        scene.camerasOfScenes = true;
        return scene;
    }();
    return rules;
}

const ObjectReadingRules& ObjectReadingRules::Model()
{
    static const ObjectReadingRules rules = [] {
        const Types::LightParameters light;
        ObjectReadingRules model;
        model.receiveShadowsDefault = false;
        model.lightCastShadowsDefault = light.castShadows;
        // The record's own cone, inner 40 degrees and outer 30 (the inner the larger, unlike the
        // engine's): model files have always been instanced with it, and the look of their
        // spotlights without "lightRange" depends on it.
        model.spotlightInnerAngle = light.spotlightInnerAngle;
        model.spotlightOuterAngle = light.spotlightOuterAngle;
        model.lightDirection = light.direction;
        model.effectsKeepShadowsAndParameters = true;
        model.camerasOfScenes = false;
        return model;
    }();
    return rules;
}

bool ObjectRecords::IsObjectElement(const char* name)
{
    return FindObjectKind(name) != nullptr;
}

Types::ObjectParametersPtr ObjectRecords::ReadObject(pugi::xml_node element, const ObjectReadingRules& rules,
                                                     pugi::xml_node& boneAttachments)
{
    const ObjectKind* kind = FindObjectKind(element.name());
    return kind ? kind->read(element, rules, boneAttachments) : nullptr;
}

// The record's extraData must already exist, as Start makes it, since the id is written straight
// through that pointer.
void ObjectRecords::ReadIdAndFlags(pugi::xml_node element, Types::ObjectParameters& record)
{
    const ElementAttributes attributes(element);
    TarnUtilities::ReadIdAttribute(attributes, record.extraData->id);
    TarnUtilities::ReadObjectFlags(attributes, record);
}

} // namespace Tarn
