// Lights of a scene file, with their spotlight cone and attenuation. Every light the scene's own
// readers create means the scene needs no default light.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnUtilities.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <cstring>

namespace Tarn {

namespace {

void LoadLightChild(pugi::xml_node child, Ogre::Light* light, Types::ObjectExtraData& extraData)
{
    const char* name = child.name();
    if (std::strcmp(name, "colourDiffuse") == 0)
        light->setDiffuseColour(TarnUtilities::LoadColour(child));
    else if (std::strcmp(name, "colourSpecular") == 0)
        light->setSpecularColour(TarnUtilities::LoadColour(child));
    else if (std::strcmp(name, "position") == 0)
        DeprecatedEngineCalls::SetLightPosition(light, TarnUtilities::LoadVector3(child));
    else if (std::strcmp(name, "normal") == 0)
        DeprecatedEngineCalls::SetLightDirection(light, TarnUtilities::LoadVector3(child));
    else
        TarnUtilities::LoadObjectExtraDataChild(child, extraData);
}

/// A cone attribute counts only when it is given; an absent one leaves the engine's value.
bool HasAttribute(pugi::xml_node element, const char* name)
{
    return !TarnUtilities::ReadAttribute(element, name).empty();
}

} // namespace

void TarnScene::LoadLight(pugi::xml_node lightElement, const ObjectAttachTarget& target)
{
    ElementScope scope(lightElement);
    Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    const Ogre::String name = GetNewObjectName(lightElement, target.node);
    TarnUtilities::ReadIdAttribute(lightElement, extraData->id);
    Types::ObjectParameters flags;
    TarnUtilities::ReadObjectFlags(lightElement, flags);

    Ogre::Light* light = sceneManager->createLight(name);
    TarnUtilities::ApplyObjectFlags(light, flags);
    light->setType(TarnUtilities::ParseLightType(TarnUtilities::ReadStringAttribute(lightElement, "type", "point")));
    light->setCastShadows(TarnUtilities::ReadBoolAttribute(lightElement, "castShadows", true));
    light->setPowerScale(TarnUtilities::ReadRealAttribute(lightElement, "power", 1));

    for (pugi::xml_node child = TarnUtilities::NextChildElement(lightElement, {}); child;
         child = TarnUtilities::NextChildElement(lightElement, child))
    {
        if (std::strcmp(child.name(), "lightRange") == 0)
            LoadLightRange(child, light);
        else if (std::strcmp(child.name(), "lightAttenuation") == 0)
            LoadLightAttenuation(child, light);
        else
            LoadLightChild(child, light, *extraData);
    }

    FinishObject(light, target, name, extraData);
    if (callback)
        callback->LightCreated(this, light);
    loadOptions &= ~DEFAULT_LIGHTING;
}

void TarnScene::LoadLightRange(pugi::xml_node lightRangeElement, Ogre::Light* light)
{
    ElementScope scope(lightRangeElement);
    if (light->getType() != Ogre::Light::LT_SPOTLIGHT)
        return;
    if (HasAttribute(lightRangeElement, "inner"))
        light->setSpotlightInnerAngle(Ogre::Radian(TarnUtilities::ReadRealAttribute(lightRangeElement, "inner", 0)));
    if (HasAttribute(lightRangeElement, "outer"))
        light->setSpotlightOuterAngle(Ogre::Radian(TarnUtilities::ReadRealAttribute(lightRangeElement, "outer", 0)));
    if (HasAttribute(lightRangeElement, "falloff"))
        light->setSpotlightFalloff(TarnUtilities::ReadRealAttribute(lightRangeElement, "falloff", 0));
}

void TarnScene::LoadLightAttenuation(pugi::xml_node lightAttenuationElement, Ogre::Light* light)
{
    ElementScope scope(lightAttenuationElement);
    const Ogre::Real range =
        TarnUtilities::ReadRealAttribute(lightAttenuationElement, "range", light->getAttenuationRange());
    const Ogre::Real constant =
        TarnUtilities::ReadRealAttribute(lightAttenuationElement, "constant", light->getAttenuationConstant());
    const Ogre::Real linear =
        TarnUtilities::ReadRealAttribute(lightAttenuationElement, "linear", light->getAttenuationLinear());
    const Ogre::Real quadric =
        TarnUtilities::ReadRealAttribute(lightAttenuationElement, "quadric", light->getAttenuationQuadric());
    light->setAttenuation(range, constant, linear, quadric);
}

} // namespace Tarn
