// The reading rules of scene and model files.
#include "Tarn/TarnObjectRecords.h"

#include <cstring>

namespace Tarn {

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
    const Types::LightParameters light;
    static const ObjectReadingRules rules{false, light.castShadows, light.spotlightInnerAngle,
                                          light.spotlightOuterAngle, light.direction, true, false};
    return rules;
}

bool ObjectRecords::IsObjectElement(const char* name)
{
    static const char* const names[] = {"entity", "light", "camera", "particleSystem", "billboardSet", "plane"};
    for (const char* objectName : names)
        if (std::strcmp(name, objectName) == 0)
            return true;
    return false;
}

void ObjectRecords::ReadIdAndFlags(pugi::xml_node element, Types::ObjectParameters& record)
{
    const ElementAttributes attributes(element);
    TarnUtilities::ReadIdAttribute(attributes, record.extraData->id);
    TarnUtilities::ReadObjectFlags(attributes, record);
}

} // namespace Tarn
