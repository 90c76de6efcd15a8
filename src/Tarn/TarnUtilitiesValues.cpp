// Element walking and the value forms (vectors, colours, planes, rotations, rectangles,
// clipping, custom parameters) that the readers share.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreEntity.h>
#include <OgreMatrix3.h>
#include <OgreRenderable.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tarn {

namespace {

// The type is tested as well because pugixml also gives names to processing instructions and
// declarations, which must not be counted as elements.
bool IsElementNamed(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// An empty attribute gives 0, but a NaN or infinite value still throws in ReadRealAttribute.
Ogre::Real RealOrZero(pugi::xml_node element, const char* name)
{
    return TarnUtilities::ReadRealAttribute(element, name, 0);
}

Ogre::Real RealOrZero(const ElementAttributes& attributes, const char* name)
{
    return TarnUtilities::ReadRealAttribute(attributes, name, 0);
}

// The names must be the array the attributes were gathered with, since the index i selects both
// the name and its text; the shared N makes the lengths agree at compile time.
template <std::size_t N>
Ogre::Real RealOrZero(const NamedAttributes<N>& attributes, const char* const (&names)[N], std::size_t i)
{
    return TarnUtilities::ReadRealText(attributes.Element(), names[i], attributes.Text(i), 0);
}

typedef void (Ogre::Matrix3::*EulerBuilder)(const Ogre::Radian&, const Ogre::Radian&, const Ogre::Radian&);

/// The builder named by the first two characters of the order; lower-case letters only.
EulerBuilder ChooseEulerBuilder(const char* order)
{
    // The first character is tested before the second, so an empty order is never read past its
    // terminator. A missing "order" arrives here as an empty string and gives XYZ.
    if (order[0] == '\0' || order[1] == '\0')
        return &Ogre::Matrix3::FromEulerAnglesXYZ;
    const char first = order[0];
    const char second = order[1];
    if (first == 'x')
        return second == 'y' ? &Ogre::Matrix3::FromEulerAnglesXYZ : &Ogre::Matrix3::FromEulerAnglesXZY;
    if (first == 'y')
        return second == 'x' ? &Ogre::Matrix3::FromEulerAnglesYXZ : &Ogre::Matrix3::FromEulerAnglesYZX;
    // Every order that starts with neither x nor y ends here: "zxy" gives ZXY and "zyx" gives ZYX.
    // The third letter is never looked at, as the first two settle the order.
    return second == 'x' ? &Ogre::Matrix3::FromEulerAnglesZXY : &Ogre::Matrix3::FromEulerAnglesZYX;
}

// The angles are radians and go through a matrix to reach the quaternion. With no order and only
// angleX="1.5708", the result is about w 0.707, x 0.707, y 0, z 0.
Ogre::Quaternion LoadEulerRotation(pugi::xml_node element)
{
    const Ogre::Radian ax(RealOrZero(element, "angleX"));
    const Ogre::Radian ay(RealOrZero(element, "angleY"));
    const Ogre::Radian az(RealOrZero(element, "angleZ"));
    Ogre::Matrix3 matrix;
    (matrix.*ChooseEulerBuilder(element.attribute("order").value()))(ax, ay, az);
    Ogre::Quaternion rotation;
    rotation.FromRotationMatrix(matrix);
    return rotation;
}

} // namespace

// A null previous asks for the first child element. Loops must stop at the null result, because
// passing it back in would start the walk over.
pugi::xml_node TarnUtilities::NextChildElement(pugi::xml_node parent, pugi::xml_node previous)
{
    if (!parent)
        return pugi::xml_node();
    return ChildElements::FirstElementFrom(previous ? previous.next_sibling() : parent.first_child());
}

// Counts matches at every depth and the element itself, unlike CountChildElements. Callers that
// fill a list from direct children therefore get an upper bound: two direct matches and one nested
// deeper give 3.
size_t TarnUtilities::CountElements(pugi::xml_node element, const char* name)
{
    // pugixml's walker is iterative: a deeply nested file cannot exhaust the stack here.
    struct Counter : pugi::xml_tree_walker
    {
        explicit Counter(const char* name_) : name(name_) {}
        const char* name;
        size_t count = 0;
        bool for_each(pugi::xml_node& node) override
        {
            if (IsElementNamed(node, name))
                ++count;
            // Returning false would end the traversal at this node and cut the count short.
            return true;
        }
    } counter(name);
    if (!element)
        return 0;
    element.traverse(counter);
    // The traversal visits descendants only, so the starting element is added here.
    return counter.count + (IsElementNamed(element, name) ? 1 : 0);
}

// Looks at direct children only, which is what the note loaders need to pair each record with one
// child. A null element has no first child and gives 0.
size_t TarnUtilities::CountChildElements(pugi::xml_node element, const char* name)
{
    size_t count = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (IsElementNamed(child, name))
            ++count;
    return count;
}

// Each missing component is 0 on its own: x="1" z="3" loads as (1, 0, 3).
Ogre::Vector3 TarnUtilities::LoadVector3(pugi::xml_node element)
{
    static const char* const names[] = {"x", "y", "z"};
    const NamedAttributes<3> attributes(element, names);
    return Ogre::Vector3(RealOrZero(attributes, names, 0), RealOrZero(attributes, names, 1),
                         RealOrZero(attributes, names, 2));
}

Ogre::ColourValue TarnUtilities::LoadColour(pugi::xml_node element)
{
    const ElementAttributes attributes(element);
    // A missing alpha is 1, so a colour given only as r, g and b is opaque, while a missing r, g
    // or b is 0.
    return Ogre::ColourValue(RealOrZero(attributes, "r"), RealOrZero(attributes, "g"), RealOrZero(attributes, "b"),
                             ReadRealAttribute(attributes, "a", 1));
}

// A point p lies on the plane when normal · p + d is 0, so y="1" d="-5" describes the level plane
// at height 5.
Ogre::Plane TarnUtilities::LoadPlane(pugi::xml_node element)
{
    // The four plane constants as written: normal and d, not the engine's negated constant.
    return Ogre::Plane(RealOrZero(element, "x"), RealOrZero(element, "y"), RealOrZero(element, "z"), RealOrZero(element, "d"));
}

// Each default stands in for its own attribute, so a file may give planeD alone and keep the
// caller's normal.
Ogre::Plane TarnUtilities::ReadPlaneAttributes(pugi::xml_node element, Ogre::Real defaultX, Ogre::Real defaultY,
                                               Ogre::Real defaultZ, Ogre::Real defaultD)
{
    return Ogre::Plane(ReadRealAttribute(element, "planeX", defaultX), ReadRealAttribute(element, "planeY", defaultY),
                       ReadRealAttribute(element, "planeZ", defaultZ), ReadRealAttribute(element, "planeD", defaultD));
}

namespace {

// The forms are tried in a fixed order and the first one present wins: qx, then axisX, then
// angleX, then the plain names of a "quaternion" element. Only the leading attribute of a form
// decides whether it is used; its other components fall back to 0.
Ogre::Quaternion ReadRotationForm(pugi::xml_node element)
{
    // The form exporters write, found in one walk; the others are looked for only without it.
    static const char* const quaternionNames[] = {"qx", "qy", "qz", "qw"};
    const NamedAttributes<4> quaternion(element, quaternionNames);
    // The engine's constructor takes w first, hence index 3 before 0, 1 and 2.
    if (quaternion.Has(0))
        return Ogre::Quaternion(RealOrZero(quaternion, quaternionNames, 3), RealOrZero(quaternion, quaternionNames, 0),
                                RealOrZero(quaternion, quaternionNames, 1), RealOrZero(quaternion, quaternionNames, 2));
    const ElementAttributes attributes(element);
    if (attributes.Has("axisX"))
    {
        // With the axis (0, 1, 0) and an angle of 1.5708 radians this gives about w 0.707, y
        // 0.707, a quarter turn about y.
        const Ogre::Vector3 axis(RealOrZero(attributes, "axisX"), RealOrZero(attributes, "axisY"),
                                 RealOrZero(attributes, "axisZ"));
        Ogre::Quaternion rotation;
        rotation.FromAngleAxis(Ogre::Radian(RealOrZero(attributes, "angle")), axis);
        return rotation;
    }
    if (attributes.Has("angleX"))
        return LoadEulerRotation(element);
    // Older exporters' "quaternion" element names its components plainly.
    if (std::strcmp(element.name(), "quaternion") == 0)
        return Ogre::Quaternion(RealOrZero(attributes, "w"), RealOrZero(attributes, "x"), RealOrZero(attributes, "y"),
                                RealOrZero(attributes, "z"));
    // An element with none of the forms means no rotation, and identity also passes the norm check
    // in LoadRotation.
    return Ogre::Quaternion::IDENTITY;
}

} // namespace

Ogre::Quaternion TarnUtilities::LoadRotation(pugi::xml_node element)
{
    const Ogre::Quaternion rotation = ReadRotationForm(element);
    // The engine normalises every orientation it is given: a zero quaternion (qx="0" without
    // qw) or one too large to square turns into NaN there and aborts the first frame.
    const Ogre::Real norm = rotation.Norm();
    // Written as a negated comparison so that a NaN norm fails too; the second test catches
    // infinity, as when a float component of 1e30 is squared.
    if (!(norm > 0) || !std::isfinite(norm))
    {
        // The element has to be recorded before the throw, since the exception's text carries the
        // rotation but not its place in the file.
        ElementScope::KeepFailure(element);
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Invalid rotation specified: " + Ogre::StringConverter::toString(rotation) +
                        " (w x y z) cannot be normalised",
                    "TarnUtilities::LoadRotation");
    }
    // The rotation is returned as written, not scaled to unit length: qx="0" qw="2" comes back
    // with w 2.
    return rotation;
}

Ogre::FloatRect TarnUtilities::LoadFloatRectangle(pugi::xml_node element)
{
    return Ogre::FloatRect(RealOrZero(element, "left"), RealOrZero(element, "top"), RealOrZero(element, "right"),
                           RealOrZero(element, "bottom"));
}

// Near and far are chosen separately, so a file may mix the names: near="0.5" with
// farPlaneDist="2000" gives 0.5 and 2000. Both outputs are always overwritten, with 1 and 100000
// when nothing is given.
void TarnUtilities::LoadClipping(pugi::xml_node element, Ogre::Real& nearClip, Ogre::Real& farClip)
{
    const ElementAttributes attributes(element);
    nearClip = ReadRealAttribute(attributes, ChooseAttributeName(attributes, "near", "nearPlaneDist"), 1);
    farClip = ReadRealAttribute(attributes, ChooseAttributeName(attributes, "far", "farPlaneDist"), 100000);
}

void TarnUtilities::LoadCustomParameters(pugi::xml_node element, Types::CustomParameters& parameters)
{
    // This count includes nested elements and so may exceed the number of direct children; the
    // loop's bound on filled keeps writes inside the list, and the last resize trims it. With a
    // count of 3 and two direct children, two entries remain.
    parameters.resize(CountElements(element, "customParameter"));
    size_t filled = 0;
    for (pugi::xml_node child = NextChildElement(element, pugi::xml_node()); child && filled < parameters.size();
         child = NextChildElement(element, child))
    {
        Types::CustomParameter& parameter = parameters[filled++];
        parameter.id = ReadIntAttribute(child, "id", 0);
        parameter.value = Ogre::Vector4(RealOrZero(child, "x"), RealOrZero(child, "y"), RealOrZero(child, "z"), RealOrZero(child, "w"));
    }
    // Entries no direct child filled would set parameter 0 to zero over a real one; drop them.
    parameters.resize(filled);
}

// Parameters are set in list order, so when an id occurs twice the later value stays.
void TarnUtilities::SetRenderableCustomParameters(Ogre::Renderable* renderable,
                                                  const Types::CustomParameters& parameters)
{
    for (const Types::CustomParameter& parameter : parameters)
        renderable->setCustomParameter(parameter.id, parameter.value);
}

// Every subentity gets the same full list, since the engine keeps custom parameters on each
// renderable and not on the entity.
void TarnUtilities::SetCustomParameters(Ogre::Entity* entity, const Types::CustomParameters& parameters)
{
    if (parameters.empty())
        return;
    for (size_t index = 0; index < entity->getNumSubEntities(); ++index)
        SetRenderableCustomParameters(entity->getSubEntity(index), parameters);
}

} // namespace Tarn
