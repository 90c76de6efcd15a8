// The arguments of tarnscene: parsed directly, and as the real binary answers them.
#include "ToolCommandLine.h"
#include "ToolProcess.h"

#include "Tarn/TarnScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace TarnTools;
using namespace TarnToolsTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Options may stand before or after the scene file, and a value may follow its option as the next
// argument or after an equals sign. The test mixes both forms for --group-dir and --option, so
// neither can break unnoticed.
TEST(CommandLine, ReadsCommandFileFoldersOptionsAndTrace)
{
    const ToolArguments arguments =
        ParseToolArguments({"dump", "--group-dir", "a", "x.scene", "--option", "IGNORE_SKY", "--group-dir=b",
                            "--option=ignore_nodes", "--trace"});
    EXPECT_EQ(arguments.command, ToolCommand::Dump);
    EXPECT_EQ(arguments.sceneFile, "x.scene");
    // Repeated folders are collected in the order given: a comes from the two-word form, b from
    // the one with the equals sign.
    EXPECT_THAT(arguments.groupDirectories, ElementsAre("a", "b"));
    // Each --option adds its bit to those before it, and the case of the name does not matter:
    // IGNORE_SKY and ignore_nodes both count.
    EXPECT_EQ(arguments.loadOptions, Tarn::TarnScene::IGNORE_SKY | Tarn::TarnScene::IGNORE_NODES);
    EXPECT_TRUE(arguments.trace);
}

TEST(CommandLine, KeepGoingIsALoadOptionOfEveryCommand)
{
    // Equality rather than a test of one bit: the switch must set KEEP_GOING and leave every other
    // load option off.
    EXPECT_EQ(ParseToolArguments({"check", "x.scene", "--keep-going"}).loadOptions, Tarn::TarnScene::KEEP_GOING);
    EXPECT_EQ(ParseToolArguments({"dump", "--keep-going", "x.scene"}).loadOptions, Tarn::TarnScene::KEEP_GOING);
    // render is refused without --output, so this case has to name a picture before its load
    // options can be looked at.
    EXPECT_EQ(ParseToolArguments({"render", "x.scene", "--output", "x.png", "--keep-going"}).loadOptions,
              Tarn::TarnScene::KEEP_GOING);
}

TEST(CommandLine, HelpAnywhereWins)
{
    // Without a command this would be the error "no command given"; the request for help has to be
    // answered before that check.
    EXPECT_EQ(ParseToolArguments({"--help"}).command, ToolCommand::Help);
    EXPECT_EQ(ParseToolArguments({"check", "x.scene", "-h"}).command, ToolCommand::Help);
}

TEST(CommandLine, VersionAnywhereAnswersButHelpWins)
{
    EXPECT_EQ(ParseToolArguments({"--version"}).command, ToolCommand::Version);
    EXPECT_EQ(ParseToolArguments({"check", "x.scene", "--version"}).command, ToolCommand::Version);
    // Precedence does not follow position: --version comes first here, and the result is still
    // Help.
    EXPECT_EQ(ParseToolArguments({"--version", "--help"}).command, ToolCommand::Help);
}

TEST(CommandLine, EveryLoadOptionNameHasItsBit)
{
    typedef Tarn::TarnScene Scene;
    // The table is kept by hand. The loop below tests the rows it finds, so a new load option is
    // covered once it has a row here.
    const std::pair<const char*, Ogre::uint32> names[] = {
        {"IGNORE_ENVIRONMENT", Scene::IGNORE_ENVIRONMENT},
        {"IGNORE_SHADOWS", Scene::IGNORE_SHADOWS},
        {"IGNORE_SKY", Scene::IGNORE_SKY},
        {"IGNORE_NODES", Scene::IGNORE_NODES},
        {"IGNORE_EXTERNALS", Scene::IGNORE_EXTERNALS},
        {"IGNORE_TERRAIN", Scene::IGNORE_TERRAIN},
        {"IGNORE_QUERY_FLAG_ALIASES", Scene::IGNORE_QUERY_FLAG_ALIASES},
        {"IGNORE_VISIBILITY_FLAG_ALIASES", Scene::IGNORE_VISIBILITY_FLAG_ALIASES},
        {"IGNORE_RESOURCE_LOCATIONS", Scene::IGNORE_RESOURCE_LOCATIONS},
        {"WITHOUT_ANIMATION_STATES", Scene::WITHOUT_ANIMATION_STATES},
        {"DISCARD_EXTERNALS", Scene::DISCARD_EXTERNALS},
        {"RESOURCE_GROUP_ONLY", Scene::RESOURCE_GROUP_ONLY},
        {"DEFAULT_LIGHTING", Scene::DEFAULT_LIGHTING},
        {"XML_TEXT_INPUT", Scene::XML_TEXT_INPUT},
        {"KEEP_GOING", Scene::KEEP_GOING},
        {"READ_ON_ONE_THREAD", Scene::READ_ON_ONE_THREAD},
    };
    // The name is added to the failure message because the two sides of the comparison would print
    // as bare numbers.
    for (const auto& name : names)
        EXPECT_EQ(ParseLoadOptionName(name.first), name.second) << name.first;
}

// One refused command line and the complete text of its error; a change to the wording of a
// message has to be made here too.
struct UsageCase
{
    std::vector<std::string> arguments;
    const char* message;
};

// GoogleTest finds this overload by the type of its argument and uses it to describe a failing
// case. Without it the struct would be printed as raw bytes.
void PrintTo(const UsageCase& usage, std::ostream* out)
{
    *out << ::testing::PrintToString(usage.arguments);
}

class UsageErrors : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(UsageErrors, AreRefusedWithTheReason)
{
    try
    {
        ParseToolArguments(GetParam().arguments);
        // Reached when the parser throws nothing. FAIL records the failure and returns from the
        // test; an exception of another type passes the handler below and fails the test as well.
        FAIL() << "accepted";
    }
    catch (const UsageError& error)
    {
        // Compares the characters. EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Each row is meant to reach one particular complaint, so the render rows about a bad value also
// carry a valid --output, which would otherwise be reported as missing. The sizes 0x0 and 8193x1
// lie just outside the range 1 to 8192, 640x lacks its height and +640x480 has a sign. Render
// system names are matched by case, unlike load option names: GL is refused where gl is accepted.
// A time must be a finite number with nothing after it, which rules out both inf and 1s.
INSTANTIATE_TEST_SUITE_P(
    Tarnscene, UsageErrors,
    ::testing::Values(UsageCase{{}, "no command given"},
                      UsageCase{{"view", "x.scene"}, "unknown command 'view' (expected check, dump or render)"},
                      UsageCase{{"check"}, "no scene file given"},
                      UsageCase{{"dump", "a.scene", "b.scene"}, "more than one scene file given ('a.scene' and 'b.scene')"},
                      UsageCase{{"check", "x.scene", "--verbose"}, "unknown option '--verbose'"},
                      UsageCase{{"check", "x.scene", "--option"}, "--option needs a value"},
                      UsageCase{{"check", "x.scene", "--group-dir="}, "--group-dir needs a value"},
                      UsageCase{{"check", "x.scene", "--option", "IGNORE_EVERYTHING"},
                                "unknown load option 'IGNORE_EVERYTHING'"},
                      UsageCase{{"render", "x.scene"}, "render needs --output FILE.png"},
                      UsageCase{{"check", "x.scene", "--size=10x10"}, "--size is an option of render only"},
                      UsageCase{{"dump", "x.scene", "--jobs", "2"}, "--jobs is an option of check only"},
                      UsageCase{{"check", "x.scene", "--report", "r.txt"}, "--report r.txt: expected a FILE.json or FILE.sarif"},
                      UsageCase{{"check", "x.scene", "--jobs", "0"}, "--jobs 0: expected a number of processes from 1 to 9999"},
                      UsageCase{{"check", "x.scene", "--timeout=-1"}, "--timeout -1: expected a number of seconds above 0"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--size", "0x0"},
                                "--size 0x0: expected WIDTHxHEIGHT or SIDE (a square), each from 1 to 8192"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--size", "8193x1"},
                                "--size 8193x1: expected WIDTHxHEIGHT or SIDE (a square), each from 1 to 8192"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--size", "640x"},
                                "--size 640x: expected WIDTHxHEIGHT or SIDE (a square), each from 1 to 8192"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--size", "+640x480"},
                                "--size +640x480: expected WIDTHxHEIGHT or SIDE (a square), each from 1 to 8192"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--render-system", "GL"},
                                "--render-system GL: expected gl or gl3plus"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--time", "1s"},
                                "--time 1s: expected a number of seconds"},
                      UsageCase{{"render", "x.scene", "--output", "x.png", "--time", "inf"},
                                "--time inf: expected a number of seconds"}));

TEST(CommandLine, ReadsWhatRenderDrawsAndWhereItWritesIt)
{
    // 8192x1 takes the largest and the smallest side that are allowed. The value -2.5 begins with
    // a dash but follows --time, so it must be read as a number and not as an unknown option.
    const ToolArguments arguments =
        ParseToolArguments({"render", "x.scene", "--output", "out/x.png", "--size=8192x1", "--render-system",
                            "gl3plus", "--camera", "Eye", "--time", "-2.5"});
    EXPECT_EQ(arguments.command, ToolCommand::Render);
    EXPECT_EQ(arguments.render.outputFile, "out/x.png");
    EXPECT_EQ(arguments.render.width, 8192u);
    EXPECT_EQ(arguments.render.height, 1u);
    EXPECT_EQ(arguments.render.renderSystem, RenderSystemChoice::GL3Plus);
    EXPECT_EQ(arguments.render.cameraName, "Eye");
    // Set because --time was given; the test of the defaults below expects false without it.
    EXPECT_TRUE(arguments.render.posed);
    EXPECT_FLOAT_EQ(arguments.render.seconds, -2.5f);
}

TEST(CommandLine, OneNumberIsTheSideOfASquarePicture)
{
    // Both start at zero, which the parser never accepts as a side, so the values checked below
    // must have been written by the call.
    unsigned width = 0, height = 0;
    TarnTools::ParsePictureSize("256", width, height);
    EXPECT_EQ(width, 256u);
    EXPECT_EQ(height, 256u);
    // The short form keeps the limits of the long one: 8193 is one above the largest side, and 0
    // is below the smallest.
    EXPECT_THROW(TarnTools::ParsePictureSize("8193", width, height), UsageError);
    EXPECT_THROW(TarnTools::ParsePictureSize("0", width, height), UsageError);
}

TEST(CommandLine, RenderDefaultsToAFourByThreeGlPictureThroughTheScenesCamera)
{
    const ToolArguments arguments = ParseToolArguments({"render", "x.scene", "--output", "x.png"});
    EXPECT_EQ(arguments.render.width, 640u);
    EXPECT_EQ(arguments.render.height, 480u);
    EXPECT_EQ(arguments.render.renderSystem, RenderSystemChoice::GL);
    // An empty name means that no camera was asked for.
    EXPECT_EQ(arguments.render.cameraName, "");
    EXPECT_FALSE(arguments.render.posed);
}

TEST(CommandLine, BinaryPrintsHelpAndExitsWithZero)
{
    const ToolRun run = RunTarnScene({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, StartsWith("Usage: tarnscene check FILE.scene"));
    // Help that was asked for is a result and goes to standard output; the usage text after bad
    // arguments goes to standard error instead.
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, BinaryPrintsItsAndTheEnginesVersionAndExitsWithZero)
{
    const ToolRun run = RunTarnScene({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // TARN_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time. The expected text stops after "1.12." and so accepts any patch release of the engine.
    EXPECT_THAT(run.out, StartsWith("tarnscene " TARN_VERSION "\nOGRE 1.12."));
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, BinaryRefusesBadArgumentsWithTwo)
{
    // The first element spells out its type so that the braces after it can be read as vectors
    // too. The last case is well formed but names a folder that does not exist, which must also
    // end with 2 and not with the 1 of a failed load.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"check"}, {"check", "x.scene", "--option", "NOPE"},
          {"check", ToolsData("good.scene"), "--group-dir", ToolsData("no_such_folder")}})
    {
        const ToolRun run = RunTarnScene(arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments);
        // Nothing may reach standard output, where a caller would look for results; the reason
        // comes first on standard error, with the usage after it.
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, StartsWith("tarnscene: "));
        EXPECT_THAT(run.err, HasSubstr("Usage: tarnscene"));
    }
}

} // namespace
