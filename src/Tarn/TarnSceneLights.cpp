// Lights: the "light" element with its spotlight cone and attenuation, read into a record and
// built from it. Every light a scene's own elements create means the scene needs no default light.
#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

// Applies one child element to the record, chosen by its name. A repeated colour, position or
// direction element overwrites the earlier one, and a name matched by no branch is passed on as
// extra data.
void ReadLightChild(pugi::xml_node child, Types::LightParameters& light)
{
    const char* name = child.name();
    if (std::strcmp(name, "colourDiffuse") == 0)
        light.diffuseColour = TarnUtilities::LoadColour(child);
    else if (std::strcmp(name, "colourSpecular") == 0)
        light.specularColour = TarnUtilities::LoadColour(child);
    else if (std::strcmp(name, "lightRange") == 0)
    {
        // Opened before the type check, so that an exception from the range reader is placed at
        // this element and not at the light around it.
        ElementScope scope(child);
        // The cone belongs to spotlights only, judged by the type read so far.
        if (light.lightType == Ogre::Light::LT_SPOTLIGHT)
            TarnUtilities::ReadLightRange(child, light.spotlightInnerAngle, light.spotlightOuterAngle,
                                          light.spotlightFalloff);
    }
    else if (std::strcmp(name, "lightAttenuation") == 0)
    {
        ElementScope scope(child);
        TarnUtilities::ReadLightAttenuation(child, light.attenuationRange, light.attenuationConstant,
                                            light.attenuationLinear, light.attenuationQuadric);
    }
    else if (std::strcmp(name, "position") == 0)
        light.position = TarnUtilities::LoadVector3(child);
    else if (TarnUtilities::IsLightDirectionChild(child))
        light.direction = TarnUtilities::LoadVector3(child);
    else
        TarnUtilities::LoadObjectExtraDataChild(child, *light.extraData);
}

} // namespace

// Fills the record in layers: defaults from the rules first, then attributes, then children, so
// that the later source wins. A light without a direction child keeps the direction of the rules.
std::unique_ptr<Types::LightParameters> ObjectRecords::ReadLight(pugi::xml_node element,
                                                                 const ObjectReadingRules& rules)
{
    ElementScope scope(element);
    auto light = ObjectRecords::Start<Types::LightParameters>(element);
    ObjectRecords::ReadIdAndFlags(element, *light);
    light->spotlightInnerAngle = rules.spotlightInnerAngle;
    light->spotlightOuterAngle = rules.spotlightOuterAngle;
    light->direction = rules.lightDirection;
    // Has to be read before the children: a "lightRange" child is applied only if the type is
    // already known to be a spotlight, otherwise the angles of the rules stay.
    light->lightType = TarnUtilities::ReadLightType(element);
    light->castShadows = TarnUtilities::ReadBoolAttribute(element, "castShadows", rules.lightCastShadowsDefault);
    // The record's present power is passed as the fallback, so a light that gives neither
    // attribute keeps it.
    light->power = TarnUtilities::ReadRealAttribute(
        element, TarnUtilities::ChooseAttributeName(element, "power", "powerScale"), light->power);
    // The record's extra data must exist by now, since ReadLightChild dereferences it for
    // unmatched children.
    for (pugi::xml_node child : ChildElements(element))
        ReadLightChild(child, *light);
    return light;
}

// Makes the engine light from a finished record, for scenes and models alike, without attaching it
// to a node. The name must be unused among the scene manager's lights, or the creation throws. The
// direction is scaled to length 1: (0, -3, 4), of length 5, is set as (0, -0.6, 0.8).
Ogre::Light* ObjectBuilders::BuildLight(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                        const Types::LightParameters& parameters)
{
    Ogre::Light* light = sceneManager->createLight(name);
    TarnUtilities::ApplyObjectFlags(light, parameters);
    light->setType(parameters.lightType);
    light->setCastShadows(parameters.castShadows);
    light->setPowerScale(parameters.power);
    light->setDiffuseColour(parameters.diffuseColour);
    light->setSpecularColour(parameters.specularColour);
    light->setSpotlightInnerAngle(parameters.spotlightInnerAngle);
    light->setSpotlightOuterAngle(parameters.spotlightOuterAngle);
    light->setSpotlightFalloff(parameters.spotlightFalloff);
    light->setAttenuation(parameters.attenuationRange, parameters.attenuationConstant, parameters.attenuationLinear,
                          parameters.attenuationQuadric);
    DeprecatedEngineCalls::SetLightPosition(light, parameters.position);
    // Fixed function takes only the way a direction points, generated shaders its length too:
    // a direction longer than 1 would light brighter on GL3+ than on GL.
    DeprecatedEngineCalls::SetLightDirection(light, parameters.direction.normalisedCopy());
    return light;
}

Ogre::MovableObject* TarnScene::Impl::CreateLight(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    // The cast is unchecked and relies on CreateObject choosing this method by the record's object
    // type, after raising any read failure.
    const auto& record = static_cast<const Types::LightParameters&>(*object.record);
    const Ogre::String name = GetNewObjectName(record.name, target.node);
    Ogre::Light* light = ObjectBuilders::BuildLight(sceneManager, name, record);
    FinishObject(light, target, name, record.extraData);
    // Cleared last, so a light that throws on the way here leaves the option set while a
    // KEEP_GOING load continues. The other option bits are kept.
    loadOptions &= ~DEFAULT_LIGHTING;
    return light;
}

// The model route to the same builder. It leaves the scene's load options alone, so a light made
// here does not clear DEFAULT_LIGHTING. The record must be a light's, as the cast is unchecked.
Ogre::MovableObject* ObjectBuilders::BuildModelLight(const TarnModel::InstanceContext& context,
                                                     const Ogre::String& name, const Types::ObjectParameters& record)
{
    return BuildLight(context.sceneManager, name, static_cast<const Types::LightParameters&>(record));
}

} // namespace Tarn
