/*
 * Builds a JSON document in memory and writes it as text. The kind, set by a constructor or by the
 * first operator[] or Append on a null value, decides which of the stored fields are read. Write
 * starts a recursion in WriteTo, which walks nested arrays and objects with a growing depth and
 * hands reals to FormatReal and strings to Quote.
 */
#include "JsonValue.h"

#include "view/JsonText.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace TarnTools {

JsonValue::JsonValue(bool value) : kind(Kind::Bool), boolValue(value) {}
JsonValue::JsonValue(int value) : kind(Kind::Integer), integerValue(value) {}
JsonValue::JsonValue(long value) : kind(Kind::Integer), integerValue(value) {}
JsonValue::JsonValue(long long value) : kind(Kind::Integer), integerValue(value) {}
// Unsigned values get a field of their own, so those above the signed 64-bit maximum keep their
// value; isUnsigned tells WriteTo which field to read.
JsonValue::JsonValue(unsigned int value) : kind(Kind::Integer), unsignedValue(value), isUnsigned(true) {}
JsonValue::JsonValue(unsigned long value) : kind(Kind::Integer), unsignedValue(value), isUnsigned(true) {}
JsonValue::JsonValue(unsigned long long value) : kind(Kind::Integer), unsignedValue(value), isUnsigned(true) {}
JsonValue::JsonValue(float value) : kind(Kind::Real), realValue(value) {}
JsonValue::JsonValue(double value) : kind(Kind::Real), realValue(value) {}
// Without this overload a string literal would become a bool, as that standard conversion wins
// over the user-defined one to std::string.
JsonValue::JsonValue(const char* value) : kind(Kind::String), stringValue(value) {}
JsonValue::JsonValue(std::string value) : kind(Kind::String), stringValue(std::move(value)) {}
JsonValue::JsonValue(Array value) : kind(Kind::Array), arrayValue(std::move(value)) {}
JsonValue::JsonValue(Object value) : kind(Kind::Object), objectValue(std::move(value)) {}

JsonValue& JsonValue::operator[](const std::string& key)
{
    if (kind == Kind::Null)
        kind = Kind::Object;
    if (kind != Kind::Object)
        throw std::logic_error("JSON member \"" + key + "\" asked of a value that is not an object");
    // The map inserts a null value for a missing key, so even a read adds a member. The reference
    // stays valid when other members are added later.
    return objectValue[key];
}

void JsonValue::Append(JsonValue value)
{
    if (kind == Kind::Null)
        kind = Kind::Array;
    if (kind != Kind::Array)
        throw std::logic_error("JSON element appended to a value that is not an array");
    arrayValue.push_back(std::move(value));
}

std::string JsonValue::FormatReal(double value)
{
    if (!std::isfinite(value))
        return "null";
    // Beyond 1e15 a float has no decimals left to round, and scaling could overflow.
    const double rounded = std::fabs(value) < 1e15 ? std::round(value * 10000.0) / 10000.0 : value;
    // A double can reach about 1.8e308, which has 309 digits before the point; with the sign, the
    // point, four decimals and the terminator it fits in 400.
    char text[400];
    // Rounding -0.00001 gives -0.0, which compares equal to 0 and is replaced by 0.0, so no minus
    // sign is printed.
    std::snprintf(text, sizeof text, "%.4f", rounded == 0 ? 0.0 : rounded);
    std::string result = text;
    // "%.4f" always writes a point; drop the zeros after it, then the point itself.
    const size_t last = result.find_last_not_of('0');
    // "2.5000" becomes "2.5"; "100.0000" becomes "100." and then "100", as the point stops the
    // search before it reaches the zeros of the whole part.
    result.erase(last + 1);
    if (result.back() == '.')
        result.pop_back();
    return result;
}

std::string JsonValue::Quote(const std::string& text)
{
    return TarnView::quotedJson(text);
}

std::string JsonValue::Write() const
{
    std::string out;
    WriteTo(out, 0);
    return out + "\n";
}

bool JsonValue::HoldsOnlyScalars() const
{
    for (const JsonValue& element : arrayValue)
        if (element.kind == Kind::Array || element.kind == Kind::Object)
            return false;
    return true;
}

void JsonValue::WriteInline(std::string& out) const
{
    out += "[";
    for (size_t i = 0; i < arrayValue.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        // The depth does not matter here: WriteTo comes this way only after HoldsOnlyScalars has
        // ruled out nested arrays and objects.
        arrayValue[i].WriteTo(out, 0);
    }
    out += "]";
}

void JsonValue::WriteTo(std::string& out, int depth) const
{
    const std::string indent(2 * (depth + 1), ' ');
    const std::string closingIndent(2 * depth, ' ');
    switch (kind)
    {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += boolValue ? "true" : "false"; break;
    case Kind::Integer: out += isUnsigned ? std::to_string(unsignedValue) : std::to_string(integerValue); break;
    case Kind::Real: out += FormatReal(realValue); break;
    case Kind::String: out += Quote(stringValue); break;
    case Kind::Array:
        if (arrayValue.empty())
        {
            out += "[]";
            break;
        }
        if (HoldsOnlyScalars())
        {
            WriteInline(out);
            break;
        }
        out += "[\n";
        for (size_t i = 0; i < arrayValue.size(); ++i)
        {
            out += indent;
            arrayValue[i].WriteTo(out, depth + 1);
            out += i + 1 < arrayValue.size() ? ",\n" : "\n";
        }
        out += closingIndent + "]";
        break;
    case Kind::Object:
        if (objectValue.empty())
        {
            out += "{}";
            break;
        }
        out += "{\n";
        for (auto member = objectValue.begin(); member != objectValue.end(); ++member)
        {
            out += indent + Quote(member->first) + ": ";
            member->second.WriteTo(out, depth + 1);
            out += std::next(member) != objectValue.end() ? ",\n" : "\n";
        }
        out += closingIndent + "}";
        break;
    }
}

} // namespace TarnTools
