/*
 * Checks the status menuStatus derives from the animation's state and the status before it.
 */
#include "MenuStatus.h"

#include <gtest/gtest.h>

namespace {

using OgreBites::MenuStatus;

struct StatusCase
{
    // GoogleTest uses this as the test's name suffix, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    OgreBites::RaiseLowerState state;
    MenuStatus previous;
    MenuStatus expected;
};

class MenuStatuses : public testing::TestWithParam<StatusCase> {};

TEST_P(MenuStatuses, FollowTheAnimation)
{
    EXPECT_EQ(OgreBites::menuStatus(GetParam().state, GetParam().previous), GetParam().expected);
}

// The state values read as running, upward, position and length. While running, reaching the end
// in the direction of travel completes the move: upward at 4 of 4 is Raised, at 1.5 still Raising.
// When not running, the previous status matters: Ready stays Ready, but Lowering or Raised becomes
// Stopped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuStatuses,
    testing::Values(StatusCase{"NeverPlayed", {false, true, 0, 4}, MenuStatus::Ready, MenuStatus::Ready},
                    StatusCase{"Raising", {true, true, 1.5f, 4}, MenuStatus::Ready, MenuStatus::Raising},
                    StatusCase{"RaisedAtTheEnd", {true, true, 4, 4}, MenuStatus::Raising, MenuStatus::Raised},
                    StatusCase{"Lowering", {true, false, 2, 4}, MenuStatus::Raised, MenuStatus::Lowering},
                    StatusCase{"LoweredAtTheStart", {true, false, 0, 4}, MenuStatus::Lowering, MenuStatus::Lowered},
                    // Lower pressed while already down ends at once.
                    StatusCase{"LowerWhenDown", {true, false, 0, 4}, MenuStatus::Ready, MenuStatus::Lowered},
                    StatusCase{"PausedMidway", {false, false, 2, 4}, MenuStatus::Lowering, MenuStatus::Stopped},
                    StatusCase{"PausedAtTheTop", {false, true, 4, 4}, MenuStatus::Raised, MenuStatus::Stopped}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

} // namespace
