#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using OgreBites::CommandLine;
using OgreBites::parseCommandLine;

TEST(CommandLine, NoFlagsChangeNothing)
{
    const CommandLine result = parseCommandLine({});
    EXPECT_EQ(result.outcome, CommandLine::Outcome::Run);
    EXPECT_FALSE(result.options.restoreConfig);
    EXPECT_FALSE(result.options.frameLimit);
    EXPECT_TRUE(result.options.screenshotFile.empty());
}

TEST(CommandLine, ReadsEveryFlag)
{
    const CommandLine result =
        parseCommandLine({"--restore-config", "--frames", "30", "--screenshot", "shot.png"});
    ASSERT_EQ(result.outcome, CommandLine::Outcome::Run);
    EXPECT_TRUE(result.options.restoreConfig);
    EXPECT_EQ(result.options.frameLimit, 30ul);
    EXPECT_EQ(result.options.screenshotFile, "shot.png");
}

TEST(CommandLine, HelpWins)
{
    EXPECT_EQ(parseCommandLine({"--frames", "3", "--help"}).outcome, CommandLine::Outcome::ShowHelp);
}

class RefusedArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusedArguments, AreAUsageError)
{
    const CommandLine result = parseCommandLine(GetParam());
    EXPECT_EQ(result.outcome, CommandLine::Outcome::UsageError);
    EXPECT_FALSE(result.error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--frames"},
                    std::vector<std::string>{"--frames", "0"},
                    std::vector<std::string>{"--frames", "-3"},
                    std::vector<std::string>{"--frames", "10x"},
                    std::vector<std::string>{"--frames", "99999999999999999999999"},
                    std::vector<std::string>{"--screenshot"},
                    std::vector<std::string>{"--screenshot", ""},
                    std::vector<std::string>{"restore-config"}));

TEST(CommandLine, UsageNamesEveryFlag)
{
    const std::string usage = OgreBites::usageText("tarnvale");
    for (const char* flag : {"--restore-config", "--frames N", "--screenshot FILE", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

} // namespace
