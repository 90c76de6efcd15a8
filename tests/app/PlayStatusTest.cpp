/*
 * Checks how playStatus derives the status from an animation's state and the status before it.
 * Each row of the table runs as a test of its own through a single comparison.
 */
#include "PlayStatus.h"

#include <gtest/gtest.h>

namespace {

using OgreBites::PlayStatus;

struct StatusCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    OgreBites::PlayState state;
    PlayStatus previous;
    PlayStatus expected;
};

class PlayStatuses : public testing::TestWithParam<StatusCase> {};

TEST_P(PlayStatuses, FollowTheAnimation)
{
    EXPECT_EQ(OgreBites::playStatus(GetParam().state, GetParam().previous), GetParam().expected);
}

// The state's values read as enabled, forward, position, length and, where given, looping. The
// previous status decides when the animation is switched off: Ready stays Ready, while the other
// previous statuses tried here give Paused. Reaching 4 of 4 forwards or 0 backwards ends the
// animation, unless it loops.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayStatuses,
    testing::Values(StatusCase{"NeverPlayed", {false, true, 0, 4}, PlayStatus::Ready, PlayStatus::Ready},
                    StatusCase{"PlayingForward", {true, true, 1.5f, 4}, PlayStatus::Ready, PlayStatus::PlayingForward},
                    StatusCase{"EndedAtTheEnd", {true, true, 4, 4}, PlayStatus::PlayingForward, PlayStatus::EndedForward},
                    StatusCase{"PlayingBackward", {true, false, 2, 4}, PlayStatus::EndedForward, PlayStatus::PlayingBackward},
                    StatusCase{"EndedAtTheStart", {true, false, 0, 4}, PlayStatus::PlayingBackward, PlayStatus::EndedBackward},
                    // Lower pressed while already down ends at once.
                    StatusCase{"BackwardFromTheStart", {true, false, 0, 4}, PlayStatus::Ready, PlayStatus::EndedBackward},
                    StatusCase{"PausedMidway", {false, false, 2, 4}, PlayStatus::PlayingBackward, PlayStatus::Paused},
                    StatusCase{"PausedAtTheTop", {false, true, 4, 4}, PlayStatus::EndedForward, PlayStatus::Paused},
                    StatusCase{"LoopingNeverEnds", {true, true, 4, 4, true}, PlayStatus::PlayingForward, PlayStatus::PlayingForward},
                    StatusCase{"LoopingBackwardNeverEnds", {true, false, 0, 4, true}, PlayStatus::PlayingBackward, PlayStatus::PlayingBackward}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

} // namespace
