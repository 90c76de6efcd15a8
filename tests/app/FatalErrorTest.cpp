// The fatal message box grows as wide as its longest line, so long texts are wrapped for it.
#include "FatalError.h"

#include <gtest/gtest.h>

namespace {

struct WrapCase
{
    const char* text;
    std::size_t columns;
    const char* wrapped;
};

class WrapLines : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapLines, BreaksOnlyLinesLongerThanTheWidth)
{
    EXPECT_EQ(OgreBites::wrapLines(GetParam().text, GetParam().columns), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLines,
    testing::Values(WrapCase{"short line", 20, "short line"},
                    WrapCase{"", 20, ""},
                    WrapCase{"one two three four", 9, "one two\nthree\nfour"},
                    // A path has no space: it is cut at the width.
                    WrapCase{"/a/very/long/path", 6, "/a/ver\ny/long\n/path"},
                    // Breaks the text already has stay, and each line is wrapped on its own.
                    WrapCase{"first line\n  at 1.scene:3:7 (scene/nodes)\n", 16,
                             "first line\n  at 1.scene:3:7\n(scene/nodes)\n"},
                    WrapCase{"exactly ten", 11, "exactly ten"}));

TEST(WrapLines, NoLineOfALongDescriptionExceedsTheMessageBoxWidth)
{
    const std::string description(300, 'x');
    const std::string wrapped =
        OgreBites::wrapLines("FileNotFoundException: " + description + " in Tarn::Load", OgreBites::messageBoxColumns);
    std::size_t start = 0;
    while (start <= wrapped.size())
    {
        const std::size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(end - start, OgreBites::messageBoxColumns);
        start = end + 1;
    }
}

} // namespace
