// The real reader converts plain decimals itself, for speed; every value it reads must stay
// bit for bit what the engine's string converter gives, including its rounding through double.
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreStringConverter.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

namespace TarnUtilities = Tarn::TarnUtilities;

Ogre::Real ReadAsAttribute(const std::string& text)
{
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("value");
    element.append_attribute("x") = text.c_str();
    return TarnUtilities::ReadRealAttribute(element, "x", 99);
}

void ExpectSameAsEngine(const std::string& text)
{
    const Ogre::Real read = ReadAsAttribute(text);
    const Ogre::Real engine = Ogre::StringConverter::parseReal(text, 0);
    EXPECT_EQ(0, std::memcmp(&read, &engine, sizeof read))
        << "\"" << text << "\": read " << read << ", engine " << engine;
}

TEST(RealConversion, AgreesWithTheEngineOnEveryForm)
{
    const char* const texts[] = {
        // Plain decimals, the fast forms.
        "0", "-0", "-0.0", "1", "-1", "40.0761", "-48.3212", "0.5000", "00012.50", "123456789012345",
        "0.000000000000001", "-99999.99999", "3.4028234", "1e3",
        // Between two floats by a hair: the engine rounds to double first, then to float.
        "1.0000000596046447753906250001", "1.00000005960464477539062",
        // Too many digits for one exact division; the engine converts them.
        "1234567890123456", "0.1234567890123456789", "16777217.000000001",
        // Forms only the engine reads; it takes the leading number and ignores the rest.
        "+1.5", ".5", "5.", " 1.5", "1.5 ", "1.5abc", "1,5", "0x1A", "1e-50", "-", "abc", "--1", "1..2"};
    for (const char* text : texts)
        ExpectSameAsEngine(text);
}

TEST(RealConversion, AgreesWithTheEngineOnManyGeneratedDecimals)
{
    // A fixed sequence (splitmix64), so a failure names the same text on every run.
    std::uint64_t state = 12345;
    auto next = [&state] {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    };
    for (int i = 0; i < 100000; ++i)
    {
        std::string text = next() % 2 ? "-" : "";
        const int integerDigits = 1 + static_cast<int>(next() % 9);
        const int fractionDigits = static_cast<int>(next() % 8);
        for (int d = 0; d < integerDigits; ++d)
            text += static_cast<char>('0' + next() % 10);
        if (fractionDigits > 0)
            text += '.';
        for (int d = 0; d < fractionDigits; ++d)
            text += static_cast<char>('0' + next() % 10);
        ExpectSameAsEngine(text);
        if (HasFailure())
            return;
    }
}

} // namespace
