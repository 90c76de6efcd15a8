// Lights of a scene file, with their spotlight cone and attenuation. Every light the scene's own
// readers create means the scene needs no default light.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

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
        // Fixed function takes only the way a direction points, generated shaders its length too:
        // a direction longer than 1 would light brighter on GL3+ than on GL.
        DeprecatedEngineCalls::SetLightDirection(light, TarnUtilities::LoadVector3(child).normalisedCopy());
    else
        TarnUtilities::LoadObjectExtraDataChild(child, extraData);
}

} // namespace

void TarnScene::LoadLight(pugi::xml_node lightElement, const ObjectAttachTarget& target)
{
    ElementScope scope(lightElement);
    const ObjectStart start = StartObject(lightElement, target);

    Ogre::Light* light = sceneManager->createLight(start.name);
    TarnUtilities::ApplyObjectFlags(light, start.flags);
    light->setType(TarnUtilities::ParseLightType(TarnUtilities::ReadStringAttribute(lightElement, "type", "point")));
    light->setCastShadows(TarnUtilities::ReadBoolAttribute(lightElement, "castShadows", true));
    light->setPowerScale(TarnUtilities::ReadRealAttribute(
        lightElement, TarnUtilities::ChooseAttributeName(lightElement, "power", "powerScale"), 1));

    for (pugi::xml_node child = TarnUtilities::NextChildElement(lightElement, {}); child;
         child = TarnUtilities::NextChildElement(lightElement, child))
    {
        if (std::strcmp(child.name(), "lightRange") == 0)
            LoadLightRange(child, light);
        else if (std::strcmp(child.name(), "lightAttenuation") == 0)
            LoadLightAttenuation(child, light);
        else
            LoadLightChild(child, light, *start.extraData);
    }

    FinishObject(light, target, start.name, start.extraData);
    if (callback)
        callback->LightCreated(this, light);
    loadOptions &= ~DEFAULT_LIGHTING;
}

void TarnScene::LoadLightRange(pugi::xml_node lightRangeElement, Ogre::Light* light)
{
    ElementScope scope(lightRangeElement);
    if (light->getType() != Ogre::Light::LT_SPOTLIGHT)
        return;
    // What the element leaves out keeps the engine's value.
    Ogre::Radian inner = light->getSpotlightInnerAngle();
    Ogre::Radian outer = light->getSpotlightOuterAngle();
    Ogre::Real falloff = light->getSpotlightFalloff();
    TarnUtilities::ReadLightRange(lightRangeElement, inner, outer, falloff);
    light->setSpotlightInnerAngle(inner);
    light->setSpotlightOuterAngle(outer);
    light->setSpotlightFalloff(falloff);
}

void TarnScene::LoadLightAttenuation(pugi::xml_node lightAttenuationElement, Ogre::Light* light)
{
    ElementScope scope(lightAttenuationElement);
    Ogre::Real range = light->getAttenuationRange();
    Ogre::Real constant = light->getAttenuationConstant();
    Ogre::Real linear = light->getAttenuationLinear();
    Ogre::Real quadric = light->getAttenuationQuadric();
    TarnUtilities::ReadLightAttenuation(lightAttenuationElement, range, constant, linear, quadric);
    light->setAttenuation(range, constant, linear, quadric);
}

} // namespace Tarn
