// The reading rules of scene and model files.
#include "Tarn/TarnObjectRecords.h"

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

void ObjectRecords::ReadIdAndFlags(pugi::xml_node element, Types::ObjectParameters& record)
{
    const ElementAttributes attributes(element);
    TarnUtilities::ReadIdAttribute(attributes, record.extraData->id);
    TarnUtilities::ReadObjectFlags(attributes, record);
}

} // namespace Tarn
