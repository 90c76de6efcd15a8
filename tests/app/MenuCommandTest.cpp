/*
 * Checks that menuCommand yields Raise or Lower for the exact pair of object and callback names,
 * and None for the near misses listed.
 */
#include "MenuCommand.h"

#include <gtest/gtest.h>

namespace {

using OgreBites::MenuCommand;

struct CommandCase
{
    const wchar_t* object;
    const wchar_t* callback;
    MenuCommand expected;
};

class MenuCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(MenuCommands, AreMatchedExactly)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(OgreBites::menuCommand(c.object, c.callback), c.expected);
}

// Each refused pair departs from an accepted one in a single way: letter case, a trailing space,
// another object or an empty callback.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCommands,
    testing::Values(CommandCase{L"Client", L"requestUp", MenuCommand::Raise},
                    CommandCase{L"Client", L"requestDown", MenuCommand::Lower},
                    CommandCase{L"Client", L"requestup", MenuCommand::None},
                    CommandCase{L"Client", L"RequestDown", MenuCommand::None},
                    CommandCase{L"Client", L"requestUp ", MenuCommand::None},
                    CommandCase{L"client", L"requestUp", MenuCommand::None},
                    CommandCase{L"Other", L"requestDown", MenuCommand::None},
                    CommandCase{L"Client", L"", MenuCommand::None}));

} // namespace
