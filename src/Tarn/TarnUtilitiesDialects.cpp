// The words other exporters write for what the format names otherwise: OGRE's dotScene DTD,
// older exporters and a scene editor. Each is read where the format's own name is absent, so a
// file in the format's own words reads as it always did.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnWarningCollector.h"

#include <OgreStringConverter.h>
#include <OgreString.h>

#include <pugixml.hpp>

#include <cstring>
#include <initializer_list>

namespace Tarn {

namespace {

bool IsNamed(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

/// Whether the child has one of the names.
bool IsNamedAny(pugi::xml_node child, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (IsNamed(child, name))
            return true;
    return false;
}

/// Whether the child gives the value its parent names ownName: a child of that name, or one of
/// another exporter's names for it where the parent has no ownName child (ownGiven tells), which
/// wins, with a warning.
bool GivesValueOf(pugi::xml_node child, const char* ownName, std::initializer_list<const char*> otherNames,
                  bool ownGiven)
{
    if (IsNamed(child, ownName))
        return true;
    if (!IsNamedAny(child, otherNames))
        return false;
    if (!ownGiven)
        return true;
    WarningCollector::Warn(child, Ogre::String("\"") + child.name() + "\" left out: \"" + ownName + "\" is given too");
    return false;
}

/// The same, asking the child's parent; only when the child has another name, which is rare.
bool GivesValueOf(pugi::xml_node child, const char* ownName, std::initializer_list<const char*> otherNames)
{
    if (IsNamed(child, ownName))
        return true;
    return IsNamedAny(child, otherNames) && GivesValueOf(child, ownName, otherNames, child.parent().child(ownName));
}

/// The angle of the attribute in radians, as the format writes angles; some exporters write
/// degrees, and a value that cannot be radians for this angle (canBeRadians false, beyond says
/// why) is read as degrees, with a warning.
Ogre::Radian RadiansOrDegrees(pugi::xml_node element, const char* name, Ogre::Real value, bool canBeRadians,
                              const char* beyond)
{
    if (canBeRadians)
        return Ogre::Radian(value);
    WarningCollector::Warn(element, Ogre::String(name) + " " + Ogre::StringConverter::toString(value) + " is " +
                                        beyond + ", read as degrees");
    return Ogre::Degree(value);
}

} // namespace

const char* TarnUtilities::ChooseAttributeName(pugi::xml_node element, const char* ownName, const char* otherName)
{
    return *element.attribute(ownName).value() == '\0' ? otherName : ownName;
}

const char* TarnUtilities::ChooseAttributeName(const ElementAttributes& attributes, const char* ownName,
                                               const char* otherName)
{
    return *attributes.Text(ownName) == '\0' ? otherName : ownName;
}

Ogre::Radian TarnUtilities::ReadFieldOfView(pugi::xml_node element, Ogre::Radian defaultValue)
{
    const Ogre::Real fov = ReadRealAttribute(element, "fov", defaultValue.valueRadians());
    return RadiansOrDegrees(element, "fov", fov, fov < Ogre::Math::PI, "pi or more");
}

Ogre::Radian TarnUtilities::ReadSpotlightAngle(pugi::xml_node element, const char* name)
{
    const Ogre::Real angle = ReadRealAttribute(element, name, 0);
    return RadiansOrDegrees(element, name, angle, angle <= Ogre::Math::PI, "more than pi");
}

bool TarnUtilities::IsRotationChild(pugi::xml_node child)
{
    return GivesValueOf(child, "rotation", {"quaternion"});
}

bool TarnUtilities::IsRotationChild(pugi::xml_node child, bool rotationGiven)
{
    return GivesValueOf(child, "rotation", {"quaternion"}, rotationGiven);
}

bool TarnUtilities::IsLightDirectionChild(pugi::xml_node child)
{
    return GivesValueOf(child, "normal", {"direction", "directionVector"});
}

Ogre::Light::LightTypes TarnUtilities::ReadLightType(pugi::xml_node element)
{
    // Other exporters' words for the engine's types; "hemi" (a hemisphere light) is nearest to a
    // directional one.
    static const struct
    {
        const char* word;
        const char* typeWord;
        Ogre::Light::LightTypes type;
    } otherWords[] = {{"spotlight", "spot", Ogre::Light::LT_SPOTLIGHT},
                      {"sun", "directional", Ogre::Light::LT_DIRECTIONAL},
                      {"hemi", "directional", Ogre::Light::LT_DIRECTIONAL}};
    const Ogre::String text = ReadStringAttribute(element, "type", "point");
    Ogre::String lower = text;
    Ogre::StringUtil::toLowerCase(lower);
    for (const auto& other : otherWords)
    {
        if (lower != other.word)
            continue;
        WarningCollector::Warn(element, "light type \"" + MessageValue(text) + "\" read as \"" + other.typeWord + "\"");
        return other.type;
    }
    return ParseLightType(text);
}

} // namespace Tarn
