/*
 * Exercises the readers that turn words and attributes of a scene file into engine enumeration
 * values, buffer settings and bounding volumes. The parsers that refuse unknown words share one
 * table, so a single test drives them all through the same accepted and refused spellings. The
 * fog, render queue and pixel format parsers follow rules of their own and have their own tests.
 * The attribute, buffer and volume tests start from a small XML text, and the volume tests get
 * their result by value from one loading helper.
 */
#include "UnitSupport.h"

#include "Tarn/TarnUtilitiesReaders.h"

#include <OgrePixelFormat.h>

#include <functional>
#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;
namespace Types = Tarn::Types;

namespace {

// One row of the table of strict parsers. The parser's result is reduced to int, so that functions
// with unrelated enumeration types fit into one vector and one loop.
struct StrictParser
{
    // The bare function name: it labels the trace, and ExpectRefused puts "TarnUtilities::" in
    // front of it, so a qualified name here would break the comparison.
    const char* name;
    std::function<int(const Ogre::String&)> parse;
    // Must end with the colon and the blank, because the refused text is appended to it directly.
    const char* messagePrefix;
    // Words must be written in lower case and not be empty: the test derives its other spellings
    // from them and writes to the first character.
    std::vector<std::pair<const char*, int>> words;
};

// Result is deduced from the function pointer, so one template serves each enumeration. The lambda
// holds a copy of the pointer, which stays valid for as long as the table lives.
template <typename Result>
std::function<int(const Ogre::String&)> AsInt(Result (*parse)(const Ogre::String&))
{
    return [parse](const Ogre::String& text) { return static_cast<int>(parse(text)); };
}

// To cover another strict parser, add a row here; the test loop picks it up.
const std::vector<StrictParser>& StrictParsers()
{
    // Built once, on the first call, and handed out by reference afterwards. The buffer usages are
    // given as plain numbers that combine as bits: "staticwriteonly" is 1 + 4 = 5 and
    // "dynamicwriteonly" is 2 + 4 = 6.
    static const std::vector<StrictParser> parsers = {
        {"ParseLightType", AsInt(&TarnUtilities::ParseLightType), "Invalid light type specified: ",
         {{"point", Ogre::Light::LT_POINT}, {"directional", Ogre::Light::LT_DIRECTIONAL},
          {"spot", Ogre::Light::LT_SPOTLIGHT}}},
        {"ParseProjectionType", AsInt(&TarnUtilities::ParseProjectionType), "Invalid projection type specified: ",
         {{"perspective", Ogre::PT_PERSPECTIVE}, {"orthographic", Ogre::PT_ORTHOGRAPHIC}}},
        {"ParseBillboardType", AsInt(&TarnUtilities::ParseBillboardType), "Invalid billboard type specified: ",
         {{"point", Ogre::BBT_POINT}, {"orientedcommon", Ogre::BBT_ORIENTED_COMMON},
          {"orientedself", Ogre::BBT_ORIENTED_SELF}, {"perpendicularcommon", Ogre::BBT_PERPENDICULAR_COMMON},
          {"perpendicularself", Ogre::BBT_PERPENDICULAR_SELF}}},
        {"ParseBillboardOrigin", AsInt(&TarnUtilities::ParseBillboardOrigin), "Invalid billboard origin specified: ",
         {{"topleft", Ogre::BBO_TOP_LEFT}, {"topcenter", Ogre::BBO_TOP_CENTER}, {"topright", Ogre::BBO_TOP_RIGHT},
          {"centerleft", Ogre::BBO_CENTER_LEFT}, {"center", Ogre::BBO_CENTER},
          {"centerright", Ogre::BBO_CENTER_RIGHT}, {"bottomleft", Ogre::BBO_BOTTOM_LEFT},
          {"bottomcenter", Ogre::BBO_BOTTOM_CENTER}, {"bottomright", Ogre::BBO_BOTTOM_RIGHT}}},
        {"ParseBillboardRotationType", AsInt(&TarnUtilities::ParseBillboardRotationType),
         "Invalid billboard rotation type specified: ", {{"vertex", Ogre::BBR_VERTEX}, {"texcoord", Ogre::BBR_TEXCOORD}}},
        {"ParseHardwareBufferUsage", AsInt(&TarnUtilities::ParseHardwareBufferUsage),
         "Invalid hardware buffer usage specified: ",
         {{"static", 1}, {"dynamic", 2}, {"writeonly", 4}, {"staticwriteonly", 5}, {"dynamicwriteonly", 6}}},
        {"ParseTransformSpace", AsInt(&TarnUtilities::ParseTransformSpace), "Invalid transform space specified: ",
         {{"local", Ogre::Node::TS_LOCAL}, {"parent", Ogre::Node::TS_PARENT}, {"world", Ogre::Node::TS_WORLD}}},
        {"ParseBoundingVolumeType", AsInt(&TarnUtilities::ParseBoundingVolumeType),
         "Invalid bounding volume type specified: ",
         {{"sphere", 1}, {"box", 2}, {"cylinder", 3}, {"capsule", 4}, {"mesh", 5}}},
        {"ParseShadowTechnique", AsInt(&TarnUtilities::ParseShadowTechnique), "Invalid shadow technique specified: ",
         {{"none", Ogre::SHADOWTYPE_NONE},
          {"stencilmodulative", Ogre::SHADOWTYPE_STENCIL_MODULATIVE},
          {"stenciladditive", Ogre::SHADOWTYPE_STENCIL_ADDITIVE},
          {"texturemodulative", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
          {"textureadditive", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
          {"texturemodulativeintegrated", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED},
          {"textureadditiveintegrated", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED}}},
        {"ParseAnimationInterpolationMode", AsInt(&TarnUtilities::ParseAnimationInterpolationMode),
         "Invalid animation interpolation mode specified: ",
         {{"linear", Ogre::Animation::IM_LINEAR}, {"spline", Ogre::Animation::IM_SPLINE}}},
        {"ParseAnimationRotationInterpolationMode", AsInt(&TarnUtilities::ParseAnimationRotationInterpolationMode),
         "Invalid animation rotation interpolation mode specified: ",
         {{"linear", Ogre::Animation::RIM_LINEAR}, {"spherical", Ogre::Animation::RIM_SPHERICAL}}},
        {"ParseTextureType", AsInt(&TarnUtilities::ParseTextureType), "Invalid texture type specified: ",
         {{"1d", Ogre::TEX_TYPE_1D}, {"2d", Ogre::TEX_TYPE_2D}, {"3d", Ogre::TEX_TYPE_3D},
          {"cubic", Ogre::TEX_TYPE_CUBE_MAP}}},
        {"ParseSkeletonAnimationBlendMode", AsInt(&TarnUtilities::ParseSkeletonAnimationBlendMode),
         "Invalid skeleton animation blend mode specified: ",
         {{"average", Ogre::ANIMBLEND_AVERAGE}, {"cumulative", Ogre::ANIMBLEND_CUMULATIVE}}},
    };
    return parsers;
}

// Expects the parser to throw, with a message that repeats the text exactly as given. For " Point"
// the light parser must say "Invalid light type specified: " followed by " Point", so two blanks
// stand before the word and its capital is kept.
void ExpectRefused(const StrictParser& parser, const Ogre::String& text)
{
    SCOPED_TRACE("refusing \"" + text + "\"");
    UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
        [&] { parser.parse(text); }, parser.messagePrefix + text, Ogre::String("TarnUtilities::") + parser.name);
}

// Each word must be accepted as listed, in capitals and with a capital first letter, and refused
// with a blank before it or a letter after it.
TEST(EnumerationParsers, StrictParsersAcceptTheirWordsInAnyCaseAndNothingElse)
{
    for (const StrictParser& parser : StrictParsers())
    {
        SCOPED_TRACE(parser.name);
        for (const auto& [word, value] : parser.words)
        {
            Ogre::String upper = word;
            Ogre::StringUtil::toUpperCase(upper);
            // Only the first letter is raised: "topleft" becomes "Topleft". For "1d" the first
            // character has no case, so this spelling equals the listed word, while the upper one
            // is still "1D".
            Ogre::String mixed = word;
            mixed[0] = upper[0];
            for (const Ogre::String& text : {Ogre::String(word), upper, mixed})
                EXPECT_EQ(parser.parse(text), value) << text;
            // No trimming: the blank stays in the message, in the case it was written.
            ExpectRefused(parser, " " + mixed);
            // A parser that compared only the start of the text would let "Points" through. The
            // check needs a table in which no word is another word of the same parser plus "s".
            ExpectRefused(parser, mixed + "s");
        }
        // This parser takes the empty text as a value, which the next test covers. Building an
        // Ogre::String makes the comparison one of characters; two const char pointers would be
        // compared by address.
        if (parser.name != Ogre::String("ParseSkeletonAnimationBlendMode"))
            ExpectRefused(parser, "");
    }
}

TEST(EnumerationParsers, EmptySkeletonBlendModeIsAverage)
{
    EXPECT_EQ(TarnUtilities::ParseSkeletonAnimationBlendMode(""), Ogre::ANIMBLEND_AVERAGE);
}

// Unlike the strict parsers, this one does not throw: the empty text and the unknown word "fog"
// both give FOG_NONE, and case is ignored.
TEST(EnumerationParsers, FogModeIsLenient)
{
    const std::vector<std::pair<const char*, Ogre::FogMode>> cases = {
        {"exp", Ogre::FOG_EXP},   {"EXP2", Ogre::FOG_EXP2}, {"Linear", Ogre::FOG_LINEAR},
        {"none", Ogre::FOG_NONE}, {"", Ogre::FOG_NONE},     {"fog", Ogre::FOG_NONE},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TarnUtilities::ParseFogMode(text), expected) << text;
}

// A render queue is given as a name, as a number, or as a name with an offset after a plus sign,
// and the result is held within the engine's range.
TEST(EnumerationParsers, RenderQueueNamesNumbersAndOffsets)
{
    // The value is first reduced to eight bits and only then limited to 105. So "300" gives 300 -
    // 256 = 44, where limiting first would give 105, and "skiesearly+251" gives 5 + 251 = 256,
    // which wraps to 0. "255" survives the reduction and is limited to 105, as is "overlay+10",
    // 100 + 10 = 110. An offset that is no number counts as 0, so "queue1+abc" stays 10, and a
    // second offset is ignored, so "main+5+1" stays 55.
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 50},         {"main+5", 55},     {"Main + 5", 55},  {"overlay+10", 105}, {"max", 105},
        {"7", 7},         {"300", 44},        {"background", 0}, {"skiesearly", 5},   {"SkiesLate", 95},
        {"queue4", 40},   {"worldgeometry2", 75},                {"skiesearly+251", 0},
        {"queue1+abc", 10}, {"main+5+1", 55},
        // Numbers above the engine's last queue would fail its assertion on the object.
        {"105", 105},     {"106", 105},       {"255", 105},      {"2222222222222222222222", 105},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TarnUtilities::ParseRenderQueue(text), expected) << text;

    // Blanks are allowed around the plus sign but not around the whole text, an offset needs a
    // name before it and can't be subtracted, and a number must consist of digits alone. "queue5"
    // is refused although "queue4" is a name.
    for (const char* text : {"queue5", " main", "main ", "+5", "-1", "main-5", "1.5"})
        UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
            [&] { TarnUtilities::ParseRenderQueue(text); }, std::string("Invalid render queue specified: ") + text,
            "TarnUtilities::ParseRenderQueue");
}

// Pixel format keys are the engine's names without "PF_", and unlike the strict parsers' words
// they must match in case.
TEST(EnumerationParsers, PixelFormatKeysAreTheEngineNamesExactly)
{
    const char* const keys[] = {
        "L8",          "L16",          "A8",           "BYTE_LA",    "R5G6B5",      "B5G6R5",      "R3G3B2",
        "A4R4G4B4",    "A1R5G5B5",     "R8G8B8",       "B8G8R8",     "A8R8G8B8",    "A8B8G8R8",    "B8G8R8A8",
        "R8G8B8A8",    "X8R8G8B8",     "X8B8G8R8",     "A2R10G10B10", "A2B10G10R10", "FLOAT16_R",  "FLOAT16_RGB",
        "FLOAT16_RGBA", "FLOAT32_R",   "FLOAT32_RGB",  "FLOAT32_RGBA", "FLOAT16_GR", "FLOAT32_GR", "SHORT_RGBA",
        "SHORT_GR",    "SHORT_RGB",
    };
    // A round trip through the engine's own name table: "L8" is parsed, and the format found must
    // be called "PF_L8". This avoids a second list of expected values beside the keys.
    for (const char* key : keys)
        EXPECT_EQ(Ogre::PixelUtil::getFormatName(TarnUtilities::ParsePixelFormat(key)), Ogre::String("PF_") + key);
    // Compared with the enumeration value itself, so that one result does not rest on
    // getFormatName.
    EXPECT_EQ(TarnUtilities::ParsePixelFormat("A8R8G8B8"), Ogre::PF_A8R8G8B8);
    EXPECT_EQ(TarnUtilities::ParsePixelFormat("DEPTH"), Ogre::PF_DEPTH);

    // OGRE 1.12 has no A4L4 format any more.
    for (const char* text : {"a8r8g8b8", "PF_A8R8G8B8", " L8", "DXT1", "A4L4", ""})
        UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
            [&] { TarnUtilities::ParsePixelFormat(text); }, std::string("Invalid pixel format specified: ") + text,
            "TarnUtilities::ParsePixelFormat");
}

// The default stands in for a missing or an empty attribute. A value that is present but unknown
// still throws, so a misspelling is not hidden by the default.
TEST(EnumerationParsers, AttributeReadersUseTheDefaultOnlyWhenEmpty)
{
    pugi::xml_document document;
    // The node is only a handle into the document, so the document has to outlive it. The
    // attribute "badFormat" differs from "format" only in case, which is enough to make it
    // invalid, whereas "Cubic" is a valid texture type.
    const pugi::xml_node e =
        UnitTest::ParseElement(document, "<e empty='' cube='Cubic' format='L8' bad='4d' badFormat='l8'/>");
    EXPECT_EQ(TarnUtilities::ReadTextureTypeAttribute(e, "empty", Ogre::TEX_TYPE_3D), Ogre::TEX_TYPE_3D);
    EXPECT_EQ(TarnUtilities::ReadTextureTypeAttribute(e, "missing", Ogre::TEX_TYPE_3D), Ogre::TEX_TYPE_3D);
    EXPECT_EQ(TarnUtilities::ReadTextureTypeAttribute(e, "cube", Ogre::TEX_TYPE_2D), Ogre::TEX_TYPE_CUBE_MAP);
    EXPECT_THROW(TarnUtilities::ReadTextureTypeAttribute(e, "bad", Ogre::TEX_TYPE_2D), Ogre::InvalidParametersException);
    EXPECT_EQ(TarnUtilities::ReadPixelFormatAttribute(e, "empty", Ogre::PF_R8G8B8), Ogre::PF_R8G8B8);
    EXPECT_EQ(TarnUtilities::ReadPixelFormatAttribute(e, "format", Ogre::PF_R8G8B8), Ogre::PF_L8);
    EXPECT_THROW(TarnUtilities::ReadPixelFormatAttribute(e, "badFormat", Ogre::PF_R8G8B8),
                 Ogre::InvalidParametersException);
}

// Buffer settings fall back to static write-only with a shadow copy, both when the attributes are
// missing and when they are empty.
TEST(EnumerationParsers, BufferUsage)
{
    struct Case
    {
        const char* xml;
        Ogre::HardwareBuffer::Usage usage;
        bool shadowed;
    };
    const std::vector<Case> cases = {
        {"<vertexBuffer/>", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true},
        {"<vertexBuffer usage='' useShadow=''/>", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true},
        {"<vertexBuffer usage='DynamicWriteOnly' useShadow='false'/>", Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY,
         false},
        {"<indexBuffer usage='static'/>", Ogre::HardwareBuffer::HBU_STATIC, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        pugi::xml_document document;
        // Zero is none of the expected usages, so a call that left its output untouched would fail
        // in each case.
        Ogre::HardwareBuffer::Usage usage = 0;
        bool shadowed = false;
        TarnUtilities::LoadBufferUsage(UnitTest::ParseElement(document, c.xml), usage, shadowed);
        EXPECT_EQ(usage, c.usage);
        EXPECT_EQ(shadowed, c.shadowed);
    }
    pugi::xml_document document;
    Ogre::HardwareBuffer::Usage usage = 0;
    bool shadowed = false;
    // An unknown usage throws instead of falling back to the default, which is kept for the
    // missing or empty attribute.
    EXPECT_THROW(TarnUtilities::LoadBufferUsage(UnitTest::ParseElement(document, "<vertexBuffer usage='gpu'/>"), usage,
                                                shadowed),
                 Ogre::InvalidParametersException);
}

// Loads a volume from one XML element. The document ends with this call, so the returned volume
// must hold its own values and no node or text of the document. Exceptions from the loader pass
// through, which the tests of invalid types rely on.
Types::BoundingVolume LoadVolume(const char* xml)
{
    pugi::xml_document document;
    Types::BoundingVolume volume;
    TarnUtilities::LoadBoundingVolume(UnitTest::ParseElement(document, xml), volume);
    return volume;
}

// Three faces of uneven shape: the first has a vertex too many, marked by 99, and the second has
// two too few. The vertices are named "v" or "a", since the element name is not meant to matter,
// and coordinates that are left out are zero.
const char* const THREE_FACES = "<faces>"
                                "<face><v x='1'/><v y='2'/><v z='3'/><v x='99'/></face>"
                                "<face><a x='4'/></face>"
                                "<face><a x='5'/><a x='6'/><a x='7'/></face>"
                                "</faces>";

TEST(BoundingVolumes, TypeRadiusHeightAndSize)
{
    // The type word is read in any case, and 2.5 has an exact binary form, so the radius can be
    // compared without a tolerance.
    Types::BoundingVolume sphere = LoadVolume("<boundingVolume type='Sphere' radius='2.5'/>");
    EXPECT_EQ(sphere.type, Types::BOUNDING_VOLUME_SPHERE);
    EXPECT_EQ(sphere.radius, 2.5f);
    EXPECT_TRUE(sphere.faces.empty());

    // The height has no field of its own in these checks: it arrives as the x component of the
    // size.
    EXPECT_EQ(LoadVolume("<boundingVolume type='cylinder' height='4'/>").size, Ogre::Vector3(4, 0, 0));
    // A "size" child replaces the height.
    EXPECT_EQ(LoadVolume("<boundingVolume type='box' height='4'><size x='1' y='2'/></boundingVolume>").size,
              Ogre::Vector3(1, 2, 0));

    // A volume needs a type: leaving it out is refused just like an unknown word.
    for (const char* xml : {"<boundingVolume/>", "<boundingVolume type='cube'/>"})
        EXPECT_THROW(LoadVolume(xml), Ogre::InvalidParametersException) << xml;
    // The missing type reaches the parser as an empty text, so the message ends right after its
    // prefix.
    UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
        [] { LoadVolume("<boundingVolume radius='1'/>"); }, "Invalid bounding volume type specified: ",
        "TarnUtilities::ParseBoundingVolumeType");
}

// The attribute faceCount, not the number of face elements, sets the length of the list: surplus
// elements are left unread and missing ones are filled up with zero faces.
TEST(BoundingVolumes, FaceCountDecidesHowManyFacesAreRead)
{
    const Types::BoundingVolume two =
        LoadVolume((std::string("<boundingVolume type='mesh' faceCount='2'>") + THREE_FACES + "</boundingVolume>").c_str());
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // it is shorter.
    ASSERT_EQ(two.faces.size(), 2u);
    EXPECT_EQ(two.faces[0].vertex[0], Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(two.faces[0].vertex[1], Ogre::Vector3(0, 2, 0));
    EXPECT_EQ(two.faces[0].vertex[2], Ogre::Vector3(0, 0, 3));
    EXPECT_EQ(two.faces[1].vertex[0], Ogre::Vector3(4, 0, 0));
    // The second face has a single vertex element; the vertices without an element stay zero.
    EXPECT_EQ(two.faces[1].vertex[1], Ogre::Vector3::ZERO);

    // Without the attribute the count is zero, so no face is read although three are there.
    const Types::BoundingVolume none =
        LoadVolume((std::string("<boundingVolume type='mesh'>") + THREE_FACES + "</boundingVolume>").c_str());
    EXPECT_TRUE(none.faces.empty());

    // One element and a count of 3 give three faces: the first is read and the other two hold
    // zeros.
    const Types::BoundingVolume more = LoadVolume(
        "<boundingVolume type='mesh' faceCount='3'><faces><f><v x='1'/></f></faces></boundingVolume>");
    ASSERT_EQ(more.faces.size(), 3u);
    EXPECT_EQ(more.faces[0].vertex[0], Ogre::Vector3(1, 0, 0));
    EXPECT_EQ(more.faces[2].vertex[2], Ogre::Vector3::ZERO);
}

// The count comes straight from the file, so it must not size the list unchecked. At nine
// single-precision floats, or 36 bytes, a face, two thousand million faces would ask for 72
// gigabytes.
TEST(BoundingVolumes, AnAbsurdFaceCountDoesNotAllocateForFacesThatCannotExist)
{
    const Types::BoundingVolume volume = LoadVolume(
        "<boundingVolume type='mesh' faceCount='2000000000'><faces><f><v x='1'/></f></faces></boundingVolume>");
    // The limit is loose on purpose of the test above, which needs a list somewhat longer than the
    // elements present; what counts is that the length no longer follows the attribute.
    EXPECT_LT(volume.faces.size(), 10u);
    ASSERT_FALSE(volume.faces.empty());
    EXPECT_EQ(volume.faces[0].vertex[0], Ogre::Vector3(1, 0, 0));
}

} // namespace
