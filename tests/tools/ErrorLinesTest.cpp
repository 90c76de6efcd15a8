// The error: lines of every command that loads a scene: the loader's text with the parser's
// reason for a file that is not well-formed XML, the place on the next line, and nothing of the
// engine's or the loader's own source files.
#include "ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace TarnToolsTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct CommandCase
{
    const char* command;
};

void PrintTo(const CommandCase& command, std::ostream* out)
{
    *out << command.command;
}

class MalformedFile : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(MalformedFile, GivesTheParsersReasonAndThePlaceWithoutSourceFiles)
{
    const CommandCase& command = GetParam();
    const std::string path = ToolsData("malformed.scene");
    std::vector<std::string> arguments{command.command, path};
    if (std::string(command.command) == "render")
        arguments.insert(arguments.end(), {"--output", (std::filesystem::path(::testing::TempDir()) / "x.png").string()});
    const ToolRun run = RunTarnScene(arguments);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.ErrLines(),
                ElementsAre(path + ":4:5: error: Unable to load scene file: " + path + ": Start-end tags mismatch"));
    for (const std::string& text : {run.out, run.err})
    {
        EXPECT_THAT(text, Not(HasSubstr(".cpp")));
        EXPECT_THAT(text, Not(HasSubstr("(line ")));
    }
}

INSTANTIATE_TEST_SUITE_P(Tarnscene, MalformedFile,
                         ::testing::Values(CommandCase{"check"}, CommandCase{"dump"},
                                           CommandCase{"render"}),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.command);
                         });

} // namespace
