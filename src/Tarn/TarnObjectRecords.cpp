// The reading rules of scene and model files.
#include "Tarn/TarnObjectRecords.h"

#include <cstring>

namespace Tarn {

// The values fill the struct by position, in the order the header declares its fields. Swapping
// two neighbouring flags or angles there would still compile and change how files are read.
const ObjectReadingRules& ObjectReadingRules::Scene()
{
    // The cone and direction of a new engine light, which a scene light keeps unless the file
    // says otherwise.
    static const ObjectReadingRules rules{
        true, true, Ogre::Degree(30), Ogre::Degree(40), Ogre::Vector3::NEGATIVE_UNIT_Z, false, true};
    return rules;
}

const ObjectReadingRules& ObjectReadingRules::Model()
{
    // Default-constructed only to lend its field values; the rules copy them on the first call, so
    // nothing refers to this local afterwards.
    const Types::LightParameters light;
    static const ObjectReadingRules rules{false, light.castShadows, light.spotlightInnerAngle,
                                          light.spotlightOuterAngle, light.direction, true, false};
    return rules;
}

bool ObjectRecords::IsObjectElement(const char* name)
{
    // Keep these names in step with the branches of ReadObject: ReadNodeChild asks here first, and
    // a name without a branch there would give a null record with no failure.
    static const char* const names[] = {"entity", "light", "camera", "particleSystem", "billboardSet", "plane"};
    for (const char* objectName : names)
        if (std::strcmp(name, objectName) == 0)
            return true;
    return false;
}

// Only an entity can set boneAttachments; for other elements it stays as the caller passed it.
Types::ObjectParametersPtr ObjectRecords::ReadObject(pugi::xml_node element, const ObjectReadingRules& rules,
                                                     pugi::xml_node& boneAttachments)
{
    const char* name = element.name();
    if (std::strcmp(name, "entity") == 0)
        return ReadEntity(element, rules, boneAttachments);
    if (std::strcmp(name, "light") == 0)
        return ReadLight(element, rules);
    if (std::strcmp(name, "camera") == 0)
        return ReadCamera(element, rules);
    if (std::strcmp(name, "particleSystem") == 0)
        return ReadParticleSystem(element, rules);
    if (std::strcmp(name, "billboardSet") == 0)
        return ReadBillboardSet(element, rules);
    if (std::strcmp(name, "plane") == 0)
        return ReadPlane(element, rules);
    return nullptr;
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
