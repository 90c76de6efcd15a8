// Word parsers for the enumerated settings of the formats, and the readers built on them.
// Words are compared on a lower-case copy (pixel formats excepted); an unknown word is refused
// with the text as the file wrote it (cut, when long).
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnLoadProblems.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreException.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

#include <algorithm>

namespace Tarn {

namespace {

// Turns setting words and attribute texts into engine values by looking them up in small constant
// tables. ParseWord serves most of the enumerations: it lowers the text, asks FindWord for the row
// and throws when there is none. Fog modes, render queues and pixel formats call FindWord
// themselves, because each treats case, offsets or unknown words in its own way. The attribute
// readers put a default in front of the parsers, and the bounding volume loader fits the face list
// to the element before it fills it. No table changes after it is built, so calls share no mutable
// state.
template <typename Value>
struct Word
{
    // FindWord compares exactly, so a table searched with a lowered key must spell its words in
    // lower case; a row written "Main" there could never match.
    const char* text;
    Value value;
};

// The engine's toLowerCase works in place, so it gets a copy and the caller's text stays as
// written for the error message.
Ogre::String LowerCaseCopy(const Ogre::String& text)
{
    Ogre::String lower = text;
    Ogre::StringUtil::toLowerCase(lower);
    return lower;
}

// Taking the table as an array reference lets the compiler deduce its length, so a new row needs
// no other change. The search is linear and the first matching row wins. The result points into
// the table, and null leaves it to the caller whether an unknown word is an error (ParseWord) or
// has a fallback (ParseFogMode).
template <typename Value, size_t Count>
const Word<Value>* FindWord(const Word<Value> (&words)[Count], const Ogre::String& key)
{
    for (const Word<Value>& word : words)
        if (key == word.text)
            return &word;
    return nullptr;
}

// Only the lookup uses the lowered copy; the message carries the original text. "Spot" therefore
// finds the row "spot", while "Spott" is reported with its capital letter. OGRE_EXCEPT throws, so
// the row is never null when its value is returned.
template <typename Value, size_t Count>
Value ParseWord(const Ogre::String& text, const Word<Value> (&words)[Count], const char* messagePrefix,
                const char* source)
{
    const Word<Value>* word = FindWord(words, LowerCaseCopy(text));
    if (!word)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, messagePrefix + MessageValue(text), source);
    return word->value;
}

// The names follow the engine's constants, which have no queue 5: "main" stands between "queue4"
// and "queue6", and "queue5" is refused. The values are kept as uint8, the type in which
// ParseRenderQueue adds offsets and applies its limit.
const Word<Ogre::uint8> RENDER_QUEUES[] = {
    {"background", Ogre::RENDER_QUEUE_BACKGROUND},
    {"skiesearly", Ogre::RENDER_QUEUE_SKIES_EARLY},
    {"queue1", Ogre::RENDER_QUEUE_1},
    {"queue2", Ogre::RENDER_QUEUE_2},
    {"worldgeometry1", Ogre::RENDER_QUEUE_WORLD_GEOMETRY_1},
    {"queue3", Ogre::RENDER_QUEUE_3},
    {"queue4", Ogre::RENDER_QUEUE_4},
    {"main", Ogre::RENDER_QUEUE_MAIN},
    {"queue6", Ogre::RENDER_QUEUE_6},
    {"queue7", Ogre::RENDER_QUEUE_7},
    {"worldgeometry2", Ogre::RENDER_QUEUE_WORLD_GEOMETRY_2},
    {"queue8", Ogre::RENDER_QUEUE_8},
    {"queue9", Ogre::RENDER_QUEUE_9},
    {"skieslate", Ogre::RENDER_QUEUE_SKIES_LATE},
    {"overlay", Ogre::RENDER_QUEUE_OVERLAY},
    {"max", Ogre::RENDER_QUEUE_MAX},
};

// The engine's uncompressed format names without "PF_". OGRE 1.12 no longer has A4L4, so that
// name is refused like any unknown one.
const Word<Ogre::PixelFormat> PIXEL_FORMATS[] = {
    {"L8", Ogre::PF_L8},
    {"L16", Ogre::PF_L16},
    {"A8", Ogre::PF_A8},
    {"BYTE_LA", Ogre::PF_BYTE_LA},
    {"R5G6B5", Ogre::PF_R5G6B5},
    {"B5G6R5", Ogre::PF_B5G6R5},
    {"R3G3B2", Ogre::PF_R3G3B2},
    {"A4R4G4B4", Ogre::PF_A4R4G4B4},
    {"A1R5G5B5", Ogre::PF_A1R5G5B5},
    {"R8G8B8", Ogre::PF_R8G8B8},
    {"B8G8R8", Ogre::PF_B8G8R8},
    {"A8R8G8B8", Ogre::PF_A8R8G8B8},
    {"A8B8G8R8", Ogre::PF_A8B8G8R8},
    {"B8G8R8A8", Ogre::PF_B8G8R8A8},
    {"R8G8B8A8", Ogre::PF_R8G8B8A8},
    {"X8R8G8B8", Ogre::PF_X8R8G8B8},
    {"X8B8G8R8", Ogre::PF_X8B8G8R8},
    {"A2R10G10B10", Ogre::PF_A2R10G10B10},
    {"A2B10G10R10", Ogre::PF_A2B10G10R10},
    {"FLOAT16_R", Ogre::PF_FLOAT16_R},
    {"FLOAT16_RGB", Ogre::PF_FLOAT16_RGB},
    {"FLOAT16_RGBA", Ogre::PF_FLOAT16_RGBA},
    {"FLOAT32_R", Ogre::PF_FLOAT32_R},
    {"FLOAT32_RGB", Ogre::PF_FLOAT32_RGB},
    {"FLOAT32_RGBA", Ogre::PF_FLOAT32_RGBA},
    {"FLOAT16_GR", Ogre::PF_FLOAT16_GR},
    {"FLOAT32_GR", Ogre::PF_FLOAT32_GR},
    {"DEPTH", Ogre::PF_DEPTH},
    {"SHORT_RGBA", Ogre::PF_SHORT_RGBA},
    {"SHORT_GR", Ogre::PF_SHORT_GR},
    {"SHORT_RGB", Ogre::PF_SHORT_RGB},
};

/// Elements anywhere below the element; pugixml's walker is iterative, so depth is no risk.
size_t CountDescendantElements(pugi::xml_node element)
{
    // The walker keeps its total in itself, so one object serves one count; a second traversal
    // with it would add to the first total.
    struct Counter : pugi::xml_tree_walker
    {
        size_t count = 0;
        bool for_each(pugi::xml_node& node) override
        {
            // The walker also meets text, comments and other node kinds, which must not raise the
            // count.
            if (node.type() == pugi::node_element)
                ++count;
            // Returning false would end the whole traversal at this node, not just skip its
            // children.
            return true;
        }
    } counter;
    // The traversal reports the nodes below the element and not the element itself, so an element
    // without children counts 0.
    element.traverse(counter);
    return counter.count;
}

// Cuts and does not clamp: 255 stays 255, 256 becomes 0 and 300 becomes 44. Callers that need an
// upper bound apply LimitToLastQueue to the result.
Ogre::uint8 LowEightBits(unsigned int value)
{
    return static_cast<Ogre::uint8>(value & 0xFF);
}

Ogre::uint8 LimitToLastQueue(Ogre::uint8 queue)
{
    return queue > Ogre::RENDER_QUEUE_MAX ? static_cast<Ogre::uint8>(Ogre::RENDER_QUEUE_MAX) : queue;
}

// The name is what gets looked up and the text is what gets reported. For "foo+3" the lookup uses
// "foo", but the message shows the whole setting so that it can be found in the file.
Ogre::uint8 ParseRenderQueueName(const Ogre::String& name, const Ogre::String& text)
{
    const Word<Ogre::uint8>* queue = FindWord(RENDER_QUEUES, LowerCaseCopy(name));
    if (!queue)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid render queue specified: " + MessageValue(text),
                    "TarnUtilities::ParseRenderQueue");
    return queue->value;
}

} // namespace

// The accepted word for a spotlight is "spot"; "spotlight" is refused.
Ogre::Light::LightTypes TarnUtilities::ParseLightType(const Ogre::String& text)
{
    static const Word<Ogre::Light::LightTypes> words[] = {
        {"point", Ogre::Light::LT_POINT},
        {"directional", Ogre::Light::LT_DIRECTIONAL},
        {"spot", Ogre::Light::LT_SPOTLIGHT},
    };
    return ParseWord(text, words, "Invalid light type specified: ", "TarnUtilities::ParseLightType");
}

Ogre::ProjectionType TarnUtilities::ParseProjectionType(const Ogre::String& text)
{
    static const Word<Ogre::ProjectionType> words[] = {
        {"perspective", Ogre::PT_PERSPECTIVE},
        {"orthographic", Ogre::PT_ORTHOGRAPHIC},
    };
    return ParseWord(text, words, "Invalid projection type specified: ", "TarnUtilities::ParseProjectionType");
}

Ogre::BillboardType TarnUtilities::ParseBillboardType(const Ogre::String& text)
{
    static const Word<Ogre::BillboardType> words[] = {
        {"point", Ogre::BBT_POINT},
        {"orientedcommon", Ogre::BBT_ORIENTED_COMMON},
        {"orientedself", Ogre::BBT_ORIENTED_SELF},
        {"perpendicularcommon", Ogre::BBT_PERPENDICULAR_COMMON},
        {"perpendicularself", Ogre::BBT_PERPENDICULAR_SELF},
    };
    return ParseWord(text, words, "Invalid billboard type specified: ", "TarnUtilities::ParseBillboardType");
}

// The vertical part comes first in each two-part word and the middle point is plain "center", so
// "lefttop" and "centercenter" are refused.
Ogre::BillboardOrigin TarnUtilities::ParseBillboardOrigin(const Ogre::String& text)
{
    static const Word<Ogre::BillboardOrigin> words[] = {
        {"topleft", Ogre::BBO_TOP_LEFT},
        {"topcenter", Ogre::BBO_TOP_CENTER},
        {"topright", Ogre::BBO_TOP_RIGHT},
        {"centerleft", Ogre::BBO_CENTER_LEFT},
        {"center", Ogre::BBO_CENTER},
        {"centerright", Ogre::BBO_CENTER_RIGHT},
        {"bottomleft", Ogre::BBO_BOTTOM_LEFT},
        {"bottomcenter", Ogre::BBO_BOTTOM_CENTER},
        {"bottomright", Ogre::BBO_BOTTOM_RIGHT},
    };
    return ParseWord(text, words, "Invalid billboard origin specified: ", "TarnUtilities::ParseBillboardOrigin");
}

Ogre::BillboardRotationType TarnUtilities::ParseBillboardRotationType(const Ogre::String& text)
{
    static const Word<Ogre::BillboardRotationType> words[] = {
        {"vertex", Ogre::BBR_VERTEX},
        {"texcoord", Ogre::BBR_TEXCOORD},
    };
    return ParseWord(text, words, "Invalid billboard rotation type specified: ",
                     "TarnUtilities::ParseBillboardRotationType");
}

// The engine's discardable usage has no word here, so a file that asks for it by name is refused.
Ogre::HardwareBuffer::Usage TarnUtilities::ParseHardwareBufferUsage(const Ogre::String& text)
{
    static const Word<Ogre::HardwareBuffer::Usage> words[] = {
        {"static", Ogre::HardwareBuffer::HBU_STATIC},
        {"dynamic", Ogre::HardwareBuffer::HBU_DYNAMIC},
        {"writeonly", Ogre::HardwareBuffer::HBU_WRITE_ONLY},
        {"staticwriteonly", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY},
        {"dynamicwriteonly", Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY},
    };
    return ParseWord(text, words, "Invalid hardware buffer usage specified: ",
                     "TarnUtilities::ParseHardwareBufferUsage");
}

Ogre::Node::TransformSpace TarnUtilities::ParseTransformSpace(const Ogre::String& text)
{
    static const Word<Ogre::Node::TransformSpace> words[] = {
        {"local", Ogre::Node::TS_LOCAL},
        {"parent", Ogre::Node::TS_PARENT},
        {"world", Ogre::Node::TS_WORLD},
    };
    return ParseWord(text, words, "Invalid transform space specified: ", "TarnUtilities::ParseTransformSpace");
}

Types::BoundingVolumeType TarnUtilities::ParseBoundingVolumeType(const Ogre::String& text)
{
    static const Word<Types::BoundingVolumeType> words[] = {
        {"sphere", Types::BOUNDING_VOLUME_SPHERE},
        {"box", Types::BOUNDING_VOLUME_BOX},
        {"cylinder", Types::BOUNDING_VOLUME_CYLINDER},
        {"capsule", Types::BOUNDING_VOLUME_CAPSULE},
        {"mesh", Types::BOUNDING_VOLUME_MESH},
    };
    return ParseWord(text, words, "Invalid bounding volume type specified: ",
                     "TarnUtilities::ParseBoundingVolumeType");
}

Ogre::ShadowTechnique TarnUtilities::ParseShadowTechnique(const Ogre::String& text)
{
    static const Word<Ogre::ShadowTechnique> words[] = {
        {"none", Ogre::SHADOWTYPE_NONE},
        {"stencilmodulative", Ogre::SHADOWTYPE_STENCIL_MODULATIVE},
        {"stenciladditive", Ogre::SHADOWTYPE_STENCIL_ADDITIVE},
        {"texturemodulative", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
        {"textureadditive", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
        {"texturemodulativeintegrated", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED},
        {"textureadditiveintegrated", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED},
    };
    return ParseWord(text, words, "Invalid shadow technique specified: ", "TarnUtilities::ParseShadowTechnique");
}

Ogre::Animation::InterpolationMode TarnUtilities::ParseAnimationInterpolationMode(const Ogre::String& text)
{
    static const Word<Ogre::Animation::InterpolationMode> words[] = {
        {"linear", Ogre::Animation::IM_LINEAR},
        {"spline", Ogre::Animation::IM_SPLINE},
    };
    return ParseWord(text, words, "Invalid animation interpolation mode specified: ",
                     "TarnUtilities::ParseAnimationInterpolationMode");
}

Ogre::Animation::RotationInterpolationMode
TarnUtilities::ParseAnimationRotationInterpolationMode(const Ogre::String& text)
{
    static const Word<Ogre::Animation::RotationInterpolationMode> words[] = {
        {"linear", Ogre::Animation::RIM_LINEAR},
        {"spherical", Ogre::Animation::RIM_SPHERICAL},
    };
    return ParseWord(text, words, "Invalid animation rotation interpolation mode specified: ",
                     "TarnUtilities::ParseAnimationRotationInterpolationMode");
}

Ogre::TextureType TarnUtilities::ParseTextureType(const Ogre::String& text)
{
    static const Word<Ogre::TextureType> words[] = {
        {"1d", Ogre::TEX_TYPE_1D},
        {"2d", Ogre::TEX_TYPE_2D},
        {"3d", Ogre::TEX_TYPE_3D},
        {"cubic", Ogre::TEX_TYPE_CUBE_MAP},
    };
    return ParseWord(text, words, "Invalid texture type specified: ", "TarnUtilities::ParseTextureType");
}

Ogre::SkeletonAnimationBlendMode TarnUtilities::ParseSkeletonAnimationBlendMode(const Ogre::String& text)
{
    static const Word<Ogre::SkeletonAnimationBlendMode> words[] = {
        {"", Ogre::ANIMBLEND_AVERAGE},
        {"average", Ogre::ANIMBLEND_AVERAGE},
        {"cumulative", Ogre::ANIMBLEND_CUMULATIVE},
    };
    return ParseWord(text, words, "Invalid skeleton animation blend mode specified: ",
                     "TarnUtilities::ParseSkeletonAnimationBlendMode");
}

Ogre::FogMode TarnUtilities::ParseFogMode(const Ogre::String& text)
{
    static const Word<Ogre::FogMode> words[] = {
        {"exp", Ogre::FOG_EXP},
        {"exp2", Ogre::FOG_EXP2},
        {"linear", Ogre::FOG_LINEAR},
    };
    // Unlike the other parsers this one never throws. "none" is not in the table and reaches
    // FOG_NONE through the fallback, and so does any other unlisted word; switching to ParseWord
    // would make files that say "none" fail.
    const Word<Ogre::FogMode>* word = FindWord(words, LowerCaseCopy(text));
    return word ? word->value : Ogre::FOG_NONE;
}

// Accepts nothing at all, a plain number, a queue name, or a name with an offset. With the
// engine's values (main 50, overlay 100, last queue 105), "60" gives 60, "200" gives 105, "Main"
// gives 50 and "main+5" gives 55.
Ogre::uint8 TarnUtilities::ParseRenderQueue(const Ogre::String& text)
{
    // Must stay ahead of the digit test: IsAllDigits finds nothing wrong with an empty text and
    // answers true, which would send it to the number parser.
    if (text.empty())
        return Ogre::RENDER_QUEUE_MAIN;
    // A queue above the engine's last one fails its assertion when an object is given it, so a
    // number is held to that last queue as a name with an offset is.
    if (IsAllDigits(text))
        return LimitToLastQueue(LowEightBits(ParseDecimalUInt(text.c_str())));

    Ogre::uint8 queue = 0;
    Ogre::uint8 offset = 0;
    // The first plus sign divides the text; whatever follows it, further plus signs included,
    // belongs to the offset.
    const size_t plus = text.find('+');
    if (plus == Ogre::String::npos)
    {
        queue = ParseRenderQueueName(text, text);
    }
    else
    {
        Ogre::String name = text.substr(0, plus);
        Ogre::String offsetText = text.substr(plus + 1);
        // Allows blanks around the plus sign. "main + 5" splits into "main " and " 5", and the
        // untrimmed name would match no row.
        Ogre::StringUtil::trim(name);
        Ogre::StringUtil::trim(offsetText);
        queue = ParseRenderQueueName(name, text);
        offset = LowEightBits(ParseDecimalUInt(offsetText.c_str()));
    }
    // The sum is formed as an unsigned int, so two bytes cannot overflow it. It is then cut to
    // eight bits and limited, in that order: "overlay+10" gives 110 and is held to 105.
    return LimitToLastQueue(LowEightBits(static_cast<unsigned int>(queue) + offset));
}

// Searches with the text as it stands, because the table holds the engine's own upper-case names:
// "A8R8G8B8" is found and "a8r8g8b8" is refused. The "PF_" prefix is refused too.
Ogre::PixelFormat TarnUtilities::ParsePixelFormat(const Ogre::String& text)
{
    const Word<Ogre::PixelFormat>* format = FindWord(PIXEL_FORMATS, text);
    if (!format)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid pixel format specified: " + MessageValue(text),
                    "TarnUtilities::ParsePixelFormat");
    return format->value;
}

Ogre::TextureType TarnUtilities::ReadTextureTypeAttribute(pugi::xml_node element, const char* name,
                                                          Ogre::TextureType defaultValue)
{
    // An empty text has to be caught here, since ParseTextureType has no row for it and would
    // throw. The default covers a missing value only; a wrong word is still an error.
    const Ogre::String text = ReadAttribute(element, name);
    return text.empty() ? defaultValue : ParseTextureType(text);
}

Ogre::PixelFormat TarnUtilities::ReadPixelFormatAttribute(pugi::xml_node element, const char* name,
                                                          Ogre::PixelFormat defaultValue)
{
    // Same split as for texture types: the default answers for an empty text, and ParsePixelFormat
    // still throws for an unknown name.
    const Ogre::String text = ReadAttribute(element, name);
    return text.empty() ? defaultValue : ParsePixelFormat(text);
}

void TarnUtilities::LoadBoundingVolume(pugi::xml_node element, Types::BoundingVolume& volume)
{
    // The scope has a name so that it lasts until the function returns; an unnamed temporary would
    // end on this very line, before anything is read.
    const ElementScope scope(element);
    volume.type = ParseBoundingVolumeType(ReadAttribute(element, "type"));
    volume.radius = ReadRealAttribute(element, "radius", 0);
    // The height is kept in size.x. A "size" child is read later and replaces the whole vector, so
    // it wins over this attribute.
    volume.size.x = ReadRealAttribute(element, "height", 0);

    // Read as a signed number so that a negative count can be told apart and treated as 0, instead
    // of turning into a huge size_t.
    const int declaredFaces = ReadIntAttribute(element, "faceCount", 0);
    size_t faceCount = declaredFaces > 0 ? static_cast<size_t>(declaredFaces) : 0;
    if (faceCount > 0)
    {
        // Every face the file really holds is an element below this one, so a larger count can
        // only be a bad number; bounding it keeps one attribute from allocating gigabytes.
        faceCount = std::min(faceCount, CountDescendantElements(element));
        // Must come before the children are read, because LoadBoundingVolumeFaces fills existing
        // slots and never adds any. The bound is a ceiling, not the exact number: one "faces"
        // element with 2 faces of 3 vertices each has 9 elements, so a declared 1000000 is cut to
        // 9 while a declared 2 stays 2.
        volume.faces.resize(faceCount);
    }

    for (pugi::xml_node child : ChildElements(element))
    {
        const Ogre::String childName = child.name();
        if (childName == "size")
            volume.size = LoadVector3(child);
        else if (childName == "faces")
            LoadBoundingVolumeFaces(child, faceCount, volume.faces);
    }
}

// Fills faces in document order and stops at whichever ends first, the elements or the slots.
// Faces without an element keep the values they had, and surplus elements are ignored.
void TarnUtilities::LoadBoundingVolumeFaces(pugi::xml_node element, size_t faceCount,
                                            std::vector<Types::BoundingVolumeFace>& faces)
{
    // Guards the index even if a caller passes a count larger than the vector: a count of 5 with 3
    // slots reads at most 3 faces.
    const size_t readable = std::min(faceCount, faces.size());
    size_t faceIndex = 0;
    for (pugi::xml_node faceElement = NextChildElement(element, pugi::xml_node());
         faceElement && faceIndex < readable; faceElement = NextChildElement(element, faceElement), ++faceIndex)
    {
        Types::BoundingVolumeFace& face = faces[faceIndex];
        size_t vertexIndex = 0;
        // An empty node asks NextChildElement for the first child. The vertex list has a size of
        // its own, so surplus vertices are dropped and missing ones leave their slots untouched.
        for (pugi::xml_node vertexElement = NextChildElement(faceElement, pugi::xml_node());
             vertexElement && vertexIndex < face.vertex.size();
             vertexElement = NextChildElement(faceElement, vertexElement), ++vertexIndex)
        {
            face.vertex[vertexIndex] = LoadVector3(vertexElement);
        }
    }
}

void TarnUtilities::LoadBufferUsage(pugi::xml_node element, Ogre::HardwareBuffer::Usage& usage, bool& shadowed)
{
    const ElementScope scope(element);
    const Ogre::String usageText = ReadAttribute(element, "usage");
    // ParseHardwareBufferUsage has no row for an empty text, so the default is chosen before it is
    // called.
    usage = usageText.empty() ? Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY : ParseHardwareBufferUsage(usageText);
    shadowed = ReadBoolAttribute(element, "useShadow", true);
}

} // namespace Tarn
