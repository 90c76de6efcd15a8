// The dump's JSON writer: real rounding, string escapes, sorted keys, layout.
#include "JsonValue.h"

#include <gtest/gtest.h>

#include <limits>

using TarnTools::JsonValue;

namespace {

// Fixes the exact text JsonValue produces, from FormatReal and Quote for single values up to Write
// for a whole tree. A default-built value becomes an object when a key is first used and an array
// when something is first appended. Write indents by two spaces and ends its text with a line
// break.
TEST(JsonValue, RealsAreRoundedToFourDecimalsWithoutTrailingZeros)
{
    // Four decimals decide the small cases: 0.00004 rounds to 0, and its negative must not leave
    // "-0", while 0.00005 rounds up to 0.0001. Large values are written without an exponent. JSON
    // has no infinity or NaN, so both become null.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {1, "1"},          {0.5, "0.5"},          {-2.25, "-2.25"},
        {0.70710678, "0.7071"}, {0.00004, "0"}, {-0.00004, "0"},      {0.00005, "0.0001"},
        {100000, "100000"}, {1.5e20, "150000000000000000000"},
        {std::numeric_limits<double>::infinity(), "null"}, {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(JsonValue::FormatReal(entry.first), entry.second) << entry.first;
}

TEST(JsonValue, StringsEscapeQuotesBackslashesAndControlCharacters)
{
    EXPECT_EQ(JsonValue::Quote("plain"), "\"plain\"");
    EXPECT_EQ(JsonValue::Quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonValue::Quote("\n\r\t\b\f"), "\"\\n\\r\\t\\b\\f\"");
    EXPECT_EQ(JsonValue::Quote(std::string("\x01\x1f", 2)), "\"\\u0001\\u001f\"");
    // Well-formed UTF-8 is copied byte for byte, not escaped.
    EXPECT_EQ(JsonValue::Quote("gr\xc3\xbc\xc3\x9f"), "\"gr\xc3\xbc\xc3\x9f\"");
}

TEST(JsonValue, BytesThatAreNotUtf8BecomeTheReplacementCharacter)
{
    // Each byte that belongs to no well-formed sequence is replaced by itself, so the three bytes
    // of the surrogate give three replacement characters.
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xe9", "\"caf\\ufffd\""},                        // Latin-1
        {"\xff\xfe", "\"\\ufffd\\ufffd\""},                    // never in UTF-8
        {"cut\xc3", "\"cut\\ufffd\""},                         // a sequence cut short
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                    // an overlong slash
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},         // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""}, // past U+10FFFF
        {"\xf0\x9f\x99\x82 ok", "\"\xf0\x9f\x99\x82 ok\""},        // four bytes, well formed
        {"\xe2\x82\xac", "\"\xe2\x82\xac\""},                   // three bytes, well formed
    };
    for (const auto& entry : cases)
        EXPECT_EQ(JsonValue::Quote(entry.first), entry.second) << entry.first;
}

TEST(JsonValue, ObjectKeysComeOutSortedWhateverTheOrderTheyWereSet)
{
    JsonValue object;
    object["zeta"] = 1;
    object["alpha"] = true;
    object["mid"] = "text";
    EXPECT_EQ(object.Write(), "{\n  \"alpha\": true,\n  \"mid\": \"text\",\n  \"zeta\": 1\n}\n");
}

TEST(JsonValue, ScalarArraysStayOnOneLineNestedOnesAreIndented)
{
    JsonValue list;
    // The inner array holds scalars only and stays on one line, with 1.0f written as 1. The outer
    // list holds containers, so each of its elements gets a line.
    list.Append(JsonValue::Array{1.0f, 2, nullptr});
    list.Append(JsonValue::MakeObject());
    list.Append(JsonValue::MakeArray());
    EXPECT_EQ(list.Write(), "[\n  [1, 2, null],\n  {},\n  []\n]\n");
}

TEST(JsonValue, UnsignedFlagsKeepTheirFullValue)
{
    // Kept in a signed 32-bit integer, this value would come out as -1.
    EXPECT_EQ(JsonValue(0xFFFFFFFFu).Write(), "4294967295\n");
    EXPECT_EQ(JsonValue(-3).Write(), "-3\n");
}

TEST(JsonValue, MembersOfANonObjectAreALogicError)
{
    JsonValue number(1);
    // The value already holds a number, which a change into an object or array would silently
    // drop.
    EXPECT_THROW(number["key"], std::logic_error);
    EXPECT_THROW(number.Append(2), std::logic_error);
}

} // namespace
