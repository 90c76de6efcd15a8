/*
 * Checks how a version text is split into up to three numbers, printed back and reduced to one
 * integer for comparison.
 */
#include "Tarn/TarnVersion.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char* text;
    const char* expectedText;
    // Major * 10000 + minor * 100 + patch: 1.12.10 gives 10000 + 1200 + 10 = 11210. A fourth
    // component is ignored, and an empty or unreadable one counts as 0.
    int expectedOrder;
};

TEST(VersionTest, ParsesAndPrintsVersionTexts)
{
    const VersionCase cases[] = {
        {"1.7.2", "1.7.2", 10702},  {"1.7.0", "1.7", 10700},   {"1.0.2", "1.0.2", 10002},
        {"0.0.0", "0", 0},          {"", "0", 0},              {"1.7.2.9", "1.7.2", 10702},
        {"a.b", "0", 0},            {"2", "2", 20000},         {"1.12.10", "1.12.10", 11210},
        // Every '.' starts the next component, and components are decimal.
        {"1..20", "1.0.20", 10020}, {".5", "0.5", 500},        {"1.013", "1.13", 11300},
    };
    for (const VersionCase& c : cases)
    {
        const Tarn::Version version(c.text);
        EXPECT_EQ(version.ToString(), c.expectedText) << c.text;
        EXPECT_EQ(version.ToInt(), c.expectedOrder) << c.text;
    }
}

TEST(VersionTest, ComparesByOrderingValue)
{
    // Only the sign of Compare is relied on, not its size.
    EXPECT_GT(Tarn::Version("1.8").Compare(Tarn::Version(1, 7, 2)), 0);
    EXPECT_EQ(Tarn::Version("1.7.2").Compare(Tarn::Version(1, 7, 2)), 0);
    EXPECT_LT(Tarn::Version("1.6.5").Compare(Tarn::Version(1, 7, 2)), 0);
}

} // namespace
