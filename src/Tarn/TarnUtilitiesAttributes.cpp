// Typed attribute readers and the lenient word parsers behind them. These run for every
// attribute of a large file, so they read pugixml's text in place and build a String only when
// the engine's converter needs one.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreException.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Tarn {

namespace {

// The pointer is never null and points at characters owned by the document, so it is good only
// while the document lives; the public readers copy or convert it before they return.
const char* AttributeText(pugi::xml_node element, const char* name)
{
    // A missing attribute (or element) gives "", which is exactly the "empty" the readers test for.
    return element.attribute(name).value();
}

bool IsEmpty(const char* text)
{
    return *text == '\0';
}

// Folds only A to Z and ignores the locale, so the bytes of non-ASCII UTF-8 characters pass
// through unchanged.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded: the second argument must already be in lower case, or the two can never
// match.
bool EqualsIgnoringCase(const char* text, const char* lowerWord)
{
    for (; *text && *lowerWord; ++text, ++lowerWord)
        if (AsciiLower(*text) != *lowerWord)
            return false;
    // The loop also stops when one string runs out, so both must stand at their terminator here.
    // "fals" against "false" compares the terminator with 'e' and is refused.
    return *text == *lowerWord;
}

bool ParseBoolText(const char* text)
{
    // Anything but these four forms counts as true, so "1", "yes", "off" and "00" are all true. No
    // spaces are trimmed, so " false" with a leading space is true as well.
    return !(IsEmpty(text) || EqualsIgnoringCase(text, "false") || EqualsIgnoringCase(text, "no") ||
             EqualsIgnoringCase(text, "0"));
}

/// The engine's converter is strtod in the C locale rounded to a Real, and strtod is most of
/// the time of a large load. For the plain decimals exporters write (an optional minus, digits,
/// an optional fraction, 15 digits at most) one division of exactly representable numbers gives
/// the correctly rounded double strtod gives; anything else is left to the engine.
bool ParsePlainDecimal(const char* text, double& value)
{
    // Each of these powers, and any mantissa of up to 15 digits, is held exactly by a double. At
    // least one digit must stand before the point, so the index reaches 14 at most.
    static const double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const std::ptrdiff_t maxDigits = 15;
    const bool negative = *text == '-';
    const char* c = negative ? text + 1 : text;
    // Too many digits wrap the mantissa around, but such a text is refused below.
    std::uint64_t mantissa = 0;
    const char* const integerStart = c;
    // The subtraction is unsigned: a character below '0', the terminator included, wraps to a huge
    // value. The one comparison with 10 therefore rejects characters on both sides of the digits
    // and ends the loop at the end of the text.
    for (unsigned digit; (digit = static_cast<unsigned char>(*c) - unsigned('0')) < 10; ++c)
        mantissa = mantissa * 10 + digit;
    const std::ptrdiff_t integerDigits = c - integerStart;
    // Forms such as ".5", "+1", "nan" or a lone "-" have no digit here and go to the engine's
    // converter.
    if (integerDigits == 0)
        return false;
    std::ptrdiff_t fractionDigits = 0;
    if (*c == '.')
    {
        const char* const fractionStart = ++c;
        for (unsigned digit; (digit = static_cast<unsigned char>(*c) - unsigned('0')) < 10; ++c)
            mantissa = mantissa * 10 + digit;
        fractionDigits = c - fractionStart;
        if (fractionDigits == 0)
            return false;
    }
    // Both tests must come before the division: the digit limit keeps the table index in range and
    // discards a wrapped mantissa. Leading zeros count as digits, so a long "0000000000000001" is
    // refused although its value is small. An exponent or a trailing space is refused here too.
    if (*c != '\0' || integerDigits + fractionDigits > maxDigits)
        return false;
    // For "-12.50" the mantissa is 1250 with two fraction digits, so 1250 / 100 gives 12.5 and the
    // sign then makes it -12.5. Applying the sign to the double rather than to the integer lets
    // "-0" keep its negative zero.
    const double magnitude = static_cast<double>(mantissa) / powersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

Ogre::String LowerCaseCopy(const Ogre::String& text)
{
    Ogre::String lower = text;
    Ogre::StringUtil::toLowerCase(lower);
    return lower;
}

} // namespace

// Each reader has two entry points: a single lookup in the element, and a lookup among
// attributes gathered once (ElementAttributes). The rules live once, in the text readers here.

namespace {

Ogre::Real EngineRealText(pugi::xml_node element, const char* name, const char* text);

Ogre::Real RealText(pugi::xml_node element, const char* name, const char* text, Ogre::Real defaultValue)
{
    if (IsEmpty(text))
        return defaultValue;
    double plain = 0;
    // A plain decimal of at most 15 digits is always finite.
    if (ParsePlainDecimal(text, plain))
        return static_cast<Ogre::Real>(plain);
    return EngineRealText(element, name, text);
}

/// Any other number, by the engine's converter. Kept out of line, so that the plain decimals of
/// nearly every attribute are converted without the set-up the engine's call needs.
[[gnu::noinline]] Ogre::Real EngineRealText(pugi::xml_node element, const char* name, const char* text)
{
    // The engine gives its default for a text that is no number; a default of NaN tells it apart
    // from every number but "nan" itself, which the second parse sorts out.
    const Ogre::Real value = Ogre::StringConverter::parseReal(text, std::numeric_limits<Ogre::Real>::quiet_NaN());
    if (std::isnan(value) && Ogre::StringConverter::parseReal(text, 0) == 0)
    {
        WarningCollector::Warn(element, "not a number: \"" + MessageValue(text) + "\", read as 0 (attribute \"" +
                                            name + "\")");
        return 0;
    }
    if (!std::isfinite(value))
    {
        // The engine asserts on such values, so refuse them here and point at the element.
        ElementScope::KeepFailure(element);
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid number in attribute \"") + name + "\": " + MessageValue(text),
                    "TarnUtilities::ReadRealAttribute");
    }
    return value;
}

Ogre::String StringText(const char* text, const Ogre::String& defaultValue)
{
    return IsEmpty(text) ? defaultValue : Ogre::String(text);
}

/// A whole number is read as far as its leading digits go ("12px" is 12), as the engine reads one;
/// a text with no digits at all gives 0, and that is worth a word, as it is for reals.
void WarnUnlessWholeNumber(pugi::xml_node element, const char* name, const char* text)
{
    char* end = nullptr;
    std::strtol(text, &end, 10);
    if (end == text)
        WarningCollector::Warn(element, "not a number: \"" + MessageValue(text) + "\", read as 0 (attribute \"" +
                                            name + "\")");
}

int IntText(pugi::xml_node element, const char* name, const char* text, int defaultValue)
{
    if (IsEmpty(text))
        return defaultValue;
    WarnUnlessWholeNumber(element, name, text);
    return TarnUtilities::ParseDecimalInt(text);
}

unsigned int UIntText(pugi::xml_node element, const char* name, const char* text, unsigned int defaultValue)
{
    if (IsEmpty(text))
        return defaultValue;
    WarnUnlessWholeNumber(element, name, text);
    return TarnUtilities::ParseDecimalUInt(text);
}

bool BoolText(const char* text, bool defaultValue)
{
    // The empty test has to come first, because ParseBoolText takes empty text as false and a
    // default of true would be lost.
    return IsEmpty(text) ? defaultValue : ParseBoolText(text);
}

Types::NodeVisibility NodeVisibilityText(const char* text)
{
    // The parser takes a String, so testing for empty first spares building one for each element
    // that lacks the attribute.
    return IsEmpty(text) ? Types::NODE_VISIBILITY_DEFAULT : TarnUtilities::ParseNodeVisibility(text);
}

Types::ObjectVisibility ObjectVisibilityText(const char* text)
{
    // The words here are the boolean ones, not those of ParseNodeVisibility. The third state,
    // default, comes only from an empty attribute and lets the record tell "not given" from
    // "visible".
    if (IsEmpty(text))
        return Types::OBJECT_VISIBILITY_DEFAULT;
    return ParseBoolText(text) ? Types::OBJECT_VISIBLE : Types::OBJECT_HIDDEN;
}

} // namespace

Ogre::String TarnUtilities::ReadAttribute(pugi::xml_node element, const char* name)
{
    return AttributeText(element, name);
}

Ogre::String TarnUtilities::ReadAttribute(const ElementAttributes& attributes, const char* name)
{
    return attributes.Text(name);
}

Ogre::String TarnUtilities::ReadStringAttribute(pugi::xml_node element, const char* name,
                                                const Ogre::String& defaultValue)
{
    return StringText(AttributeText(element, name), defaultValue);
}

Ogre::String TarnUtilities::ReadStringAttribute(const ElementAttributes& attributes, const char* name,
                                                const Ogre::String& defaultValue)
{
    return StringText(attributes.Text(name), defaultValue);
}

Ogre::Real TarnUtilities::ReadRealAttribute(pugi::xml_node element, const char* name, Ogre::Real defaultValue)
{
    return RealText(element, name, AttributeText(element, name), defaultValue);
}

Ogre::Real TarnUtilities::ReadRealAttribute(const ElementAttributes& attributes, const char* name,
                                            Ogre::Real defaultValue)
{
    // The gathered attributes supply their element too, which RealText needs to place a bad number
    // in the file.
    return RealText(attributes.Element(), name, attributes.Text(name), defaultValue);
}

Ogre::Real TarnUtilities::ReadRealText(pugi::xml_node element, const char* name, const char* text,
                                       Ogre::Real defaultValue)
{
    return RealText(element, name, text, defaultValue);
}

Types::NodeVisibility TarnUtilities::ReadNodeVisibilityText(const char* text)
{
    return NodeVisibilityText(text);
}

int TarnUtilities::ParseDecimalInt(const char* text)
{
    // strtol skips leading white space and stops at the first character that is no digit, so
    // "12px" gives 12. It saturates at the limits of long, and the clamp then brings a wider long
    // into the range of int before the cast: "3000000000" gives 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

unsigned int TarnUtilities::ParseDecimalUInt(const char* text)
{
    // strtoul accepts a minus sign and negates in unsigned arithmetic, so "-1" becomes the largest
    // unsigned long and, after the limit below, 4294967295, which has all bits set.
    const unsigned long value = std::strtoul(text, nullptr, 10);
    return static_cast<unsigned int>(std::min<unsigned long>(value, std::numeric_limits<unsigned int>::max()));
}

int TarnUtilities::ReadIntAttribute(pugi::xml_node element, const char* name, int defaultValue)
{
    return IntText(element, name, AttributeText(element, name), defaultValue);
}

int TarnUtilities::ReadIntAttribute(const ElementAttributes& attributes, const char* name, int defaultValue)
{
    return IntText(attributes.Element(), name, attributes.Text(name), defaultValue);
}

unsigned int TarnUtilities::ReadUIntAttribute(pugi::xml_node element, const char* name, unsigned int defaultValue)
{
    return UIntText(element, name, AttributeText(element, name), defaultValue);
}

unsigned int TarnUtilities::ReadUIntAttribute(const ElementAttributes& attributes, const char* name,
                                              unsigned int defaultValue)
{
    return UIntText(attributes.Element(), name, attributes.Text(name), defaultValue);
}

bool TarnUtilities::ReadBoolAttribute(pugi::xml_node element, const char* name, bool defaultValue)
{
    return BoolText(AttributeText(element, name), defaultValue);
}

bool TarnUtilities::ReadBoolAttribute(const ElementAttributes& attributes, const char* name, bool defaultValue)
{
    return BoolText(attributes.Text(name), defaultValue);
}

Types::NodeVisibility TarnUtilities::ReadNodeVisibilityAttribute(pugi::xml_node element, const char* name)
{
    return NodeVisibilityText(AttributeText(element, name));
}

Types::NodeVisibility TarnUtilities::ReadNodeVisibilityAttribute(const ElementAttributes& attributes, const char* name)
{
    return NodeVisibilityText(attributes.Text(name));
}

Types::ObjectVisibility TarnUtilities::ReadObjectVisibilityAttribute(pugi::xml_node element, const char* name)
{
    return ObjectVisibilityText(AttributeText(element, name));
}

Types::ObjectVisibility TarnUtilities::ReadObjectVisibilityAttribute(const ElementAttributes& attributes,
                                                                     const char* name)
{
    return ObjectVisibilityText(attributes.Text(name));
}

void TarnUtilities::ReadIdAttribute(pugi::xml_node element, Ogre::String& id)
{
    // The id is overwritten even when the attribute is missing, which leaves it empty; an earlier
    // value does not survive.
    id = AttributeText(element, "id");
}

void TarnUtilities::ReadIdAttribute(const ElementAttributes& attributes, Ogre::String& id)
{
    id = attributes.Text("id");
}

// Takes the first direct text or CDATA child and stops, so text that follows a nested element is
// not joined on. With no such child the caller's string is left as it was.
void TarnUtilities::ReadChildText(pugi::xml_node element, Ogre::String& text)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
        {
            text = child.value();
            return;
        }
    }
}

Ogre::String TarnUtilities::ReadUserData(pugi::xml_node element)
{
    // Starts empty because ReadChildText does not touch its output when there is no text; that is
    // how an element without text yields an empty result.
    Ogre::String text;
    ReadChildText(element, text);
    return text;
}

void TarnUtilities::ReadUserData(pugi::xml_node element, Types::ObjectExtraData& extraData)
{
    extraData.userData = ReadUserData(element);
    // The loop below moves the iterator once for each "property" child and has no end check of its
    // own, so this count must cover the same children.
    extraData.userDataProperties.resize(CountChildElements(element, "property"));
    auto property = extraData.userDataProperties.begin();
    for (pugi::xml_node child = element.child("property"); child; child = child.next_sibling("property"))
        ReadUserDataProperty(child, *property++);
}

void TarnUtilities::ReadUserDataProperty(pugi::xml_node element, Types::UserDataProperty& property)
{
    const ElementAttributes attributes(element);
    property.name = ReadAttribute(attributes, "name");
    property.data = ReadAttribute(attributes, "data");
    // Exporters write the DTD's words in any case, and "string" for "str".
    const Ogre::String type = LowerCaseCopy(ReadStringAttribute(attributes, "type", "str"));
    if (type == "bool")
    {
        property.type = Types::UserDataProperty::TYPE_BOOL;
        property.boolValue = ReadBoolAttribute(attributes, "data", false);
    }
    else if (type == "float")
    {
        property.type = Types::UserDataProperty::TYPE_FLOAT;
        property.floatValue = ReadRealAttribute(attributes, "data", 0);
    }
    else if (type == "int")
    {
        property.type = Types::UserDataProperty::TYPE_INT;
        property.intValue = ReadIntAttribute(attributes, "data", 0);
    }
    else if (IsAllDigits(type))
    {
        // A scene editor writes type codes of its own, hundreds to a file; what each code means
        // is not known for certain, so the text is kept, and the codes are warned about once.
        WarningCollector::WarnCounted(element,
                                      "property \"" + property.name + "\" has the numeric type \"" + type +
                                          "\", kept as text",
                                      "properties of numeric types");
    }
    else if (type != "str" && type != "string")
        WarningCollector::Warn(element, "unknown property type \"" + MessageValue(type) + "\", kept as text");
}

bool TarnUtilities::ParseBool(const Ogre::String& text)
{
    return ParseBoolText(text.c_str());
}

Types::ObjectVisibility TarnUtilities::ParseObjectVisibility(const Ogre::String& text)
{
    // Follows the same rule as ObjectVisibilityText, for callers that already hold a String; a
    // change to one belongs in the other.
    if (text.empty())
        return Types::OBJECT_VISIBILITY_DEFAULT;
    return ParseBool(text) ? Types::OBJECT_VISIBLE : Types::OBJECT_HIDDEN;
}

Types::NodeVisibility TarnUtilities::ParseNodeVisibility(const Ogre::String& text)
{
    // Only case is forgiven. "TreeHidden" matches, but "tree hidden" falls through to the default
    // like any unknown word, without an error.
    const Ogre::String lower = LowerCaseCopy(text);
    if (lower == "visible")
        return Types::NODE_VISIBLE;
    if (lower == "hidden")
        return Types::NODE_HIDDEN;
    if (lower == "treevisible")
        return Types::NODE_TREE_VISIBLE;
    if (lower == "treehidden")
        return Types::NODE_TREE_HIDDEN;
    return Types::NODE_VISIBILITY_DEFAULT;
}

bool TarnUtilities::ParseSceneManagerType(const Ogre::String& text, Ogre::SceneTypeMask& type)
{
    // The values of the engine's scene type enumeration, which OGRE 1.12 marks deprecated.
    const Ogre::SceneTypeMask GENERIC = 1, EXTERIOR_CLOSE = 2, EXTERIOR_FAR = 4, EXTERIOR_REAL_FAR = 8, INTERIOR = 16;
    const Ogre::String lower = LowerCaseCopy(text);
    // The output is cleared before the words are compared, so a failed parse leaves 0 and not the
    // caller's earlier value. None of the five types is 0, which lets 0 mark an unknown word for
    // the return value.
    type = 0;
    if (lower == "generic")
        type = GENERIC;
    else if (lower == "exteriorclose")
        type = EXTERIOR_CLOSE;
    else if (lower == "exteriorfar")
        type = EXTERIOR_FAR;
    else if (lower == "exteriorrealfar")
        type = EXTERIOR_REAL_FAR;
    else if (lower == "interior")
        type = INTERIOR;
    return type != 0;
}

Types::UpAxis TarnUtilities::ParseUpAxis(const Ogre::String& text)
{
    const Ogre::String lower = LowerCaseCopy(text);
    if (lower == "y")
        return Types::UP_AXIS_Y;
    if (lower == "z")
        return Types::UP_AXIS_Z;
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid up axis specified: " + MessageValue(text), "TarnUtilities::ParseUpAxis");
}

// The second argument of setVisible tells whether child nodes are included. The engine passes the
// setting to the objects attached at the time of the call, so objects attached afterwards are not
// affected.
void TarnUtilities::SetNodeVisibility(Ogre::SceneNode* node, Types::NodeVisibility visibility)
{
    switch (visibility)
    {
    case Types::NODE_VISIBLE:
        node->setVisible(true, false);
        break;
    case Types::NODE_HIDDEN:
        node->setVisible(false, false);
        break;
    case Types::NODE_TREE_VISIBLE:
        node->setVisible(true, true);
        break;
    case Types::NODE_TREE_HIDDEN:
        node->setVisible(false, true);
        break;
    // Default is not the same as visible: the node's objects keep whatever visibility they were
    // given on their own.
    case Types::NODE_VISIBILITY_DEFAULT:
        break;
    }
}

} // namespace Tarn
