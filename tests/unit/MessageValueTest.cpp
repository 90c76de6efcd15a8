// A value of the file as a message shows it: whole when short, cut with "…" when long, never
// through a UTF-8 character.
#include "Tarn/TarnLoadProblems.h"

#include <gtest/gtest.h>

namespace {

struct MessageValueCase
{
    const char* name;
    std::string value;
    std::string shown;
};

class MessageValueTest : public ::testing::TestWithParam<MessageValueCase>
{
};

TEST_P(MessageValueTest, ShowsTheValueCutWhenLong)
{
    EXPECT_EQ(Tarn::MessageValue(GetParam().value), GetParam().shown);
}

const std::string ELLIPSIS = "\xE2\x80\xA6";
const std::string LONGEST(Tarn::MESSAGE_VALUE_LENGTH, 'a');

INSTANTIATE_TEST_SUITE_P(
    Values, MessageValueTest,
    ::testing::Values(MessageValueCase{"Short", "torch", "torch"}, MessageValueCase{"Empty", "", ""},
                      MessageValueCase{"AsLongAsShown", LONGEST, LONGEST},
                      MessageValueCase{"OneLonger", LONGEST + "b", LONGEST + ELLIPSIS},
                      // "é" is two bytes; the cut falls between them and moves before it.
                      MessageValueCase{"ThroughACharacter", LONGEST.substr(1) + "\xC3\xA9" + "tail",
                                       LONGEST.substr(1) + ELLIPSIS}),
    [](const ::testing::TestParamInfo<MessageValueCase>& info) { return std::string(info.param.name); });

} // namespace
