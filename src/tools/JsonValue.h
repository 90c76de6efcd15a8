// A small JSON document model for the dump: objects keep their keys sorted (std::map), so the
// output is stable whatever order it was built in. Reals are written rounded to four decimals.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace TarnTools {

class JsonValue
{
public:
    typedef std::vector<JsonValue> Array;
    typedef std::map<std::string, JsonValue> Object;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(unsigned int value);
    JsonValue(long value);
    JsonValue(unsigned long value);
    JsonValue(long long value);
    JsonValue(unsigned long long value);
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(const char* value);
    JsonValue(std::string value);
    JsonValue(Array value);
    JsonValue(Object value);

    static JsonValue MakeArray() { return JsonValue(Array()); }
    static JsonValue MakeObject() { return JsonValue(Object()); }

    /// The member of an object, made (as null) when missing; turns a null value into an object.
    JsonValue& operator[](const std::string& key);
    /// Appends to an array; turns a null value into an array.
    void Append(JsonValue value);

    /// Indented by two spaces per level, one member or element per line, ended by a newline;
    /// an array of scalars (a vector, a colour) stays on one line.
    std::string Write() const;

    /// The text of a real: rounded to four decimals, trailing zeros dropped, never "-0";
    /// non-finite values have no JSON form and are written as null.
    static std::string FormatReal(double value);
    /// The quoted string with every character JSON requires escaped; bytes that are not
    /// well-formed UTF-8 become U+FFFD, so the text is valid JSON whatever the input.
    static std::string Quote(const std::string& text);

private:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

    void WriteTo(std::string& out, int depth) const;
    bool HoldsOnlyScalars() const;
    void WriteInline(std::string& out) const;

    Kind kind = Kind::Null;
    bool boolValue = false;
    // Integers of either sign fit here: flags are unsigned 32-bit, counts are size_t.
    long long integerValue = 0;
    unsigned long long unsignedValue = 0;
    bool isUnsigned = false;
    double realValue = 0;
    std::string stringValue;
    Array arrayValue;
    Object objectValue;
};

} // namespace TarnTools
