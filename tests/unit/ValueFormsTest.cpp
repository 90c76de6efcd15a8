/*
 * Feeds small XML snippets to the TarnUtilities value readers and compares the engine values they
 * return. The cases pin down what a missing or empty attribute becomes, which form wins when an
 * element mixes several, and which rotations are refused. Nodes are handles into a
 * pugi::xml_document owned by the test, so that document has to stay alive while a reader works on
 * them. Rotations are compared within a small tolerance, the other values exactly.
 */
#include "UnitSupport.h"

#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreMatrix3.h>

#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;
namespace Types = Tarn::Types;

namespace {

// The returned node points into the document, and loading another text into the same document
// invalidates it, so finish with one node before parsing the next.
pugi::xml_node Parse(pugi::xml_document& document, const char* text)
{
    return UnitTest::ParseElement(document, text);
}

// Compares component by component, so a quaternion and its negation differ here although they
// describe the same rotation.
void ExpectNear(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    EXPECT_NEAR(actual.w, expected.w, 1e-6) << actual << " expected " << expected;
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << actual << " expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << actual << " expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << actual << " expected " << expected;
}

TEST(ValueForms, VectorAndColour)
{
    pugi::xml_document document;
    EXPECT_EQ(TarnUtilities::LoadVector3(Parse(document, "<v x='1' y='-2.5' z='3'/>")), Ogre::Vector3(1, -2.5f, 3));
    // An empty attribute (x) and a missing one (y) both read as 0.
    EXPECT_EQ(TarnUtilities::LoadVector3(Parse(document, "<v x='' z='3'/>")), Ogre::Vector3(0, 0, 3));
    EXPECT_EQ(TarnUtilities::LoadColour(Parse(document, "<c r='0.5' g='0.25' b='1' a='0.1'/>")),
              Ogre::ColourValue(0.5f, 0.25f, 1, 0.1f));
    // Alpha falls back to 1 when empty, unlike the colour channels, which fall back to 0.
    EXPECT_EQ(TarnUtilities::LoadColour(Parse(document, "<c r='1' a=''/>")), Ogre::ColourValue(1, 0, 0, 1));
}

TEST(ValueForms, PlanesKeepTheirFourConstantsAsWritten)
{
    pugi::xml_document document;
    // The constant must arrive with its sign unchanged. OGRE's plane constructor taking a normal
    // and a constant negates the constant, so a reader going through it would give 5 here.
    const Ogre::Plane plane = TarnUtilities::LoadPlane(Parse(document, "<p x='0' y='1' z='0' d='-5'/>"));
    EXPECT_EQ(plane.normal, Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(plane.d, -5.0f);
    EXPECT_EQ(TarnUtilities::LoadPlane(Parse(document, "<p/>")), Ogre::Plane(0, 0, 0, 0));

    // The four numbers passed to the reader are the fallbacks for planeX, planeY, planeZ and
    // planeD. The empty planeY therefore becomes -1 and the missing planeX and planeZ become 0,
    // while the written 7 replaces 5000.
    const pugi::xml_node defaults = Parse(document, "<skyPlane planeY='' planeD='7'/>");
    EXPECT_EQ(TarnUtilities::ReadPlaneAttributes(defaults, 0, -1, 0, 5000), Ogre::Plane(0, -1, 0, 7));
    const pugi::xml_node given = Parse(document, "<skyPlane planeX='1' planeY='2' planeZ='3' planeD='4'/>");
    EXPECT_EQ(TarnUtilities::ReadPlaneAttributes(given, 0, -1, 0, 5000), Ogre::Plane(1, 2, 3, 4));
}

TEST(ValueForms, RotationForms)
{
    Ogre::Quaternion quarterAboutY;
    quarterAboutY.FromAngleAxis(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Y);

    // Ogre::Quaternion takes w first, so qx='1' alone gives (0, 1, 0, 0): the missing qw reads as
    // 0, not 1. An angle without any axis attribute does not select the axis form, and with no
    // Euler angles given the result is the identity.
    const std::vector<std::pair<const char*, Ogre::Quaternion>> cases = {
        {"<rotation qx='1'/>", Ogre::Quaternion(0, 1, 0, 0)},
        {"<rotation qx='0.5' qy='0.5' qz='0.5' qw='0.5'/>", Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f)},
        // Presence decides the form, even when empty, in the order quaternion, axis, Euler.
        {"<rotation qx='' qw='1' angleX='1'/>", Ogre::Quaternion(1, 0, 0, 0)},
        {"<rotation qx='1' axisX='1' angle='2'/>", Ogre::Quaternion(0, 1, 0, 0)},
        {"<rotation axisX='0' axisY='1' axisZ='0' angle='1.5707963' angleX='1'/>", quarterAboutY},
        {"<rotation/>", Ogre::Quaternion::IDENTITY},
        {"<rotation angle='1'/>", Ogre::Quaternion::IDENTITY},
    };
    for (const auto& [xml, expected] : cases)
    {
        SCOPED_TRACE(xml);
        pugi::xml_document document;
        ExpectNear(TarnUtilities::LoadRotation(Parse(document, xml)), expected);
    }
}

TEST(ValueForms, RotationsTheEngineCannotNormaliseAreRefused)
{
    // The first two have zero length. The others overflow single precision when squared for the
    // length: 3e19 squared is 9e38, above the float limit of about 3.4e38.
    for (const char* xml : {"<rotation qx='0'/>", "<rotation qx='0' qy='0' qz='0' qw='0'/>",
                            "<rotation qx='3e19' qy='3e19' qz='3e19' qw='3e19'/>",
                            "<rotation axisX='3e30' axisY='3e30' axisZ='0' angle='1'/>"})
    {
        SCOPED_TRACE(xml);
        pugi::xml_document document;
        EXPECT_THROW(TarnUtilities::LoadRotation(Parse(document, xml)), Ogre::InvalidParametersException);
    }
}

TEST(ValueForms, EulerOrderChoosesTheBuilderByItsFirstTwoLowerCaseLetters)
{
    typedef void (Ogre::Matrix3::*Builder)(const Ogre::Radian&, const Ogre::Radian&, const Ogre::Radian&);
    // A missing or empty order, or a lone "x", means XYZ. After "x", any second letter but "y"
    // gives XZY, so "xx" and "xY" both land there. A first letter that is neither "x" nor "y" is
    // handled like "z", which is why the upper-case "XZY" ends at ZYX.
    const std::vector<std::pair<const char*, Builder>> cases = {
        {nullptr, &Ogre::Matrix3::FromEulerAnglesXYZ}, {"", &Ogre::Matrix3::FromEulerAnglesXYZ},
        {"x", &Ogre::Matrix3::FromEulerAnglesXYZ},     {"xyz", &Ogre::Matrix3::FromEulerAnglesXYZ},
        {"xz", &Ogre::Matrix3::FromEulerAnglesXZY},    {"xx", &Ogre::Matrix3::FromEulerAnglesXZY},
        {"yx", &Ogre::Matrix3::FromEulerAnglesYXZ},    {"yz", &Ogre::Matrix3::FromEulerAnglesYZX},
        {"zx", &Ogre::Matrix3::FromEulerAnglesZXY},    {"zyx", &Ogre::Matrix3::FromEulerAnglesZYX},
        {"XZY", &Ogre::Matrix3::FromEulerAnglesZYX},   {"Xy", &Ogre::Matrix3::FromEulerAnglesZYX},
        {"xY", &Ogre::Matrix3::FromEulerAnglesXZY},
    };
    // Three different non-zero angles make the six orders give different rotations, so a wrong
    // builder shows. They must match the attribute texts below.
    const Ogre::Radian ax(0.3f), ay(0.5f), az(0.7f);
    for (const auto& [order, builder] : cases)
    {
        SCOPED_TRACE(order ? order : "(absent)");
        pugi::xml_document document;
        pugi::xml_node rotation = document.append_child("rotation");
        rotation.append_attribute("angleX") = "0.3";
        rotation.append_attribute("angleY") = "0.5";
        rotation.append_attribute("angleZ") = "0.7";
        // A null order leaves the attribute out altogether, which keeps the absent case apart from
        // the empty one.
        if (order)
            rotation.append_attribute("order") = order;
        Ogre::Matrix3 matrix;
        (matrix.*builder)(ax, ay, az);
        ExpectNear(TarnUtilities::LoadRotation(rotation), Ogre::Quaternion(matrix));
    }
}

TEST(ValueForms, RectangleAndClipping)
{
    pugi::xml_document document;
    const Ogre::FloatRect rectangle =
        TarnUtilities::LoadFloatRectangle(Parse(document, "<r left='0.1' top='0.2' right='0.9' bottom=''/>"));
    EXPECT_EQ(rectangle, Ogre::FloatRect(0.1f, 0.2f, 0.9f, 0));

    // Starting from -1, a value no case expects, proves that the reader writes its defaults even
    // when both attributes are missing.
    Ogre::Real nearClip = -1, farClip = -1;
    TarnUtilities::LoadClipping(Parse(document, "<clipping/>"), nearClip, farClip);
    EXPECT_EQ(nearClip, 1.0f);
    EXPECT_EQ(farClip, 100000.0f);
    TarnUtilities::LoadClipping(Parse(document, "<clipping near='0.5' far='250'/>"), nearClip, farClip);
    EXPECT_EQ(nearClip, 0.5f);
    EXPECT_EQ(farClip, 250.0f);
}

TEST(ValueForms, CustomParametersInDocumentOrder)
{
    pugi::xml_document document;
    // The list starts with five entries, so a final size of two shows that loading replaces the
    // old content instead of appending to it.
    Types::CustomParameters parameters(5);
    TarnUtilities::LoadCustomParameters(
        Parse(document, "<customParameters><customParameter id='3' x='1' y='2' z='3' w='4'/>"
                        "<customParameter x='9'/></customParameters>"),
        parameters);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].id, 3);
    EXPECT_EQ(parameters[0].value, Ogre::Vector4(1, 2, 3, 4));
    EXPECT_EQ(parameters[1].id, 0);
    EXPECT_EQ(parameters[1].value, Ogre::Vector4(9, 0, 0, 0));
}

TEST(ValueForms, CustomParametersAreCountedDeepButFilledFromDirectChildren)
{
    // Entries that no direct child fills are dropped rather than left to reset parameter 0, and
    // a child beyond the count is not read past the list.
    pugi::xml_document document;
    Types::CustomParameters parameters;
    // The deep count is three, as the nested id 4 is included, but just two direct children fill
    // entries, so the third is dropped.
    TarnUtilities::LoadCustomParameters(
        Parse(document, "<customParameters><customParameter id='2'/>"
                        "<customParameter id='3'><customParameter id='4'/></customParameter></customParameters>"),
        parameters);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].id, 2);
    EXPECT_EQ(parameters[1].id, 3);

    // The list still holds two entries from the load above. The one direct child has another name,
    // so the count is zero and the list must end up empty.
    TarnUtilities::LoadCustomParameters(Parse(document, "<customParameters><other id='1'/></customParameters>"),
                                        parameters);
    EXPECT_TRUE(parameters.empty());
}

} // namespace
