// tarnscene render as a child process: pictures of the asked size that show the scene on both
// render systems, the camera and the time they are taken with, renders that match the reference
// pictures of tests/tools/reference within a tolerance (and faulty ones that do not), and the
// errors: bad arguments exit 2, a failed load or a missing folder exit 1.
#include "PictureComparison.h"
#include "ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace TarnToolsTest;
using TarnTest::Rgb;
using TarnTest::RgbPicture;
using TarnTest::WithinTolerance;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

/// Every test writes its pictures into a folder of its own, removed afterwards.
class RenderCommand : public ::testing::Test
{
protected:
    // The folder's name joins the process id and the full test name, so test processes running
    // side by side do not write into each other's pictures.
    void SetUp() override
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // Parameterised tests carry slashes in their suite and test names, which would otherwise
        // turn into nested folders, and TearDown would remove only the innermost.
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() / ("tarnscene-render-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(folder);
    }

    // Runs after a failed expectation too, so the pictures of a failing test are gone as well.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Only builds the path and creates nothing, which lets the error tests ask afterwards whether
    // the tool left a file there.
    std::string Output(const std::string& name) const { return (folder / name).string(); }

    /// Renders the scene into NAME in the test's folder; the run must succeed.
    RgbPicture Render(const std::string& scene, const std::string& name, const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments{"render", scene, "--output", Output(name)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolRun run = RunTarnScene(arguments);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a picture.
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        // Only the last line is compared, so other output may come before it.
        EXPECT_THAT(run.OutLines().back(), StartsWith("ok: wrote " + Output(name))) << run.out;
        // The picture is read back from disk, so the tests judge the file the tool wrote.
        return RgbPicture::Read(Output(name));
    }

    std::filesystem::path folder;
};

std::string ThirdParty(const std::string& scene)
{
    return std::string(TARN_THIRDPARTY_SCENES_DIR) + "/" + scene;
}

Rgb Centre(const RgbPicture& picture)
{
    // With even sizes this is the pixel right of and below the exact middle: (80, 60) in a picture
    // of 160x120.
    return picture.At(picture.Width() / 2, picture.Height() / 2);
}

// --- Real scenes on both render systems ---------------------------------------------------------

struct ThirdPartyCase
{
    const char* scene;
    const char* renderSystem;
    /// The scene's background colour, 0-255.
    Rgb background;
};

// RenderCommand is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RenderThirdParty : public RenderCommand, public ::testing::WithParamInterface<ThirdPartyCase>
{
};

TEST_P(RenderThirdParty, WritesAPictureOfTheAskedSizeThatShowsMoreThanTheBackground)
{
    const ThirdPartyCase& scene = GetParam();
    const RgbPicture picture = Render(ThirdParty(scene.scene), "picture.png", {"--size", "320x200", "--render-system", scene.renderSystem});
    EXPECT_EQ(picture.Width(), 320);
    EXPECT_EQ(picture.Height(), 200);
    const int pixels = picture.Width() * picture.Height();
    // At 320x200 there are 64000 pixels, so more than 1280 of them, two percent, have to stand
    // out. A picture of nothing but background fails.
    EXPECT_GT(picture.CountDifferentFrom(scene.background, 4), pixels / 50) << scene.scene;
}

// These values have to follow the scene files. With a wrong one the bare background itself would
// count as different, and an empty picture would pass.
const Rgb DARK_GREY{13, 13, 13};
const Rgb BLACK{0, 0, 0};
const Rgb PONG_BLUE{14, 56, 102};

INSTANTIATE_TEST_SUITE_P(
    Tarnscene, RenderThirdParty,
    ::testing::Values(ThirdPartyCase{"chess/chess.scene", "gl", DARK_GREY},
                      ThirdPartyCase{"chess/chess.scene", "gl3plus", DARK_GREY},
                      ThirdPartyCase{"ilmendur/testscene.scene", "gl", DARK_GREY},
                      ThirdPartyCase{"ilmendur/testscene.scene", "gl3plus", DARK_GREY},
                      ThirdPartyCase{"ogre-example/example.scene", "gl", BLACK},
                      ThirdPartyCase{"ogre-example/example.scene", "gl3plus", BLACK},
                      ThirdPartyCase{"pong/pong.scene", "gl", PONG_BLUE},
                      ThirdPartyCase{"pong/pong.scene", "gl3plus", PONG_BLUE}),
    [](const ::testing::TestParamInfo<ThirdPartyCase>& info) {
        const std::string scene = info.param.scene;
        // Test names may hold only letters, digits and underscores, so the path is cut at its
        // first slash or dash: "ogre-example/example.scene" on gl becomes ogre_gl. The part before
        // the cut has to differ between scenes.
        return scene.substr(0, scene.find_first_of("/-")) + "_" + info.param.renderSystem;
    });

// --- Camera and time ------------------------------------------------------------------------------

// animated.scene: a white card on dark blue that slides from the centre (time 0) to the right
// (time 1); camera Front faces it, camera Aside sees it edge on.
const Rgb CARD_WHITE{255, 255, 255};
const Rgb ANIMATED_BLUE{0, 0, 51};

TEST_F(RenderCommand, CameraOptionLooksThroughTheNamedCamera)
{
    const std::string scene = ToolsData("animated.scene");
    // Both renders fix the time at 0, when the card is in the centre, so the camera is the only
    // thing that differs.
    const RgbPicture front = Render(scene, "front.png", {"--size", "160x120", "--time", "0", "--camera", "Front"});
    const RgbPicture aside = Render(scene, "aside.png", {"--size", "160x120", "--time", "0", "--camera", "Aside"});
    // The limit of 8 leaves room for small colour differences while still telling white from dark
    // blue.
    EXPECT_LE(TarnTest::ChannelDifference(Centre(front), CARD_WHITE), 8);
    EXPECT_LE(TarnTest::ChannelDifference(Centre(aside), ANIMATED_BLUE), 8);
}

TEST_F(RenderCommand, UnknownCameraIsAnErrorThatNamesIt)
{
    const ToolRun run = RunTarnScene({"render", ToolsData("animated.scene"), "--output", Output("x.png"), "--camera", "Nobody"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.ErrLines(), ElementsAre(ToolsData("animated.scene") + ": error: The scene has no camera named 'Nobody'"));
    EXPECT_FALSE(std::filesystem::exists(Output("x.png")));
}

TEST_F(RenderCommand, TimeOptionPosesTheAnimationFirst)
{
    const std::string scene = ToolsData("animated.scene");
    const RgbPicture start = Render(scene, "start.png", {"--size", "160x120", "--time", "0"});
    const RgbPicture later = Render(scene, "later.png", {"--size", "160x120", "--time", "1"});
    EXPECT_LE(TarnTest::ChannelDifference(Centre(start), CARD_WHITE), 8);
    EXPECT_LE(TarnTest::ChannelDifference(Centre(later), ANIMATED_BLUE), 8);
    EXPECT_FALSE(WithinTolerance(start, later)) << "the card did not move";
}

TEST_F(RenderCommand, SceneWithoutCameraIsShownWholeByAnAutomaticOne)
{
    const ToolRun run = RunTarnScene({"render", ToolsData("node_light.scene"), "--output", Output("auto.png")});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // The tool's closing line says which camera it used, so the choice is checked by that text and
    // not by the picture.
    EXPECT_THAT(run.OutLines().back(), HasSubstr("camera automatic"));
}

TEST_F(RenderCommand, AnAutomaticCameraSeesTheSkyAtItsDistance)
{
    // Nothing but a light and a sky box 5000 units away: a camera framed on the light alone would
    // clip the sky and show black.
    const RgbPicture sky = Render(ToolsData("level_materials/level.scene"), "sky.png", {"--size", "160x120"});
    EXPECT_GT(TarnTest::ChannelDifference(Centre(sky), Rgb{0, 0, 0}), 60);
}

// --- Other exporters' words -----------------------------------------------------------------------

// older_exporters.scene: a floor under a warm spotlight and a cold sun, a card turned 45 degrees,
// linear fog, in the words of older exporters and a scene editor (quaternion, direction and
// directionVector, spotLight and sun, cone angles in degrees, nearPlaneDist and farPlaneDist, fog
// start, end, density and colour); older_exporters_own_words.scene says the same in the format's
// own words.
const Rgb OLDER_EXPORTERS_FOG{77, 77, 89};

TEST_F(RenderCommand, OlderExportersWordsDrawTheSameSceneAsTheFormatsOwnWords)
{
    const RgbPicture older = Render(ToolsData("older_exporters.scene"), "older.png", {"--size", "160x120"});
    const RgbPicture own = Render(ToolsData("older_exporters_own_words.scene"), "own.png", {"--size", "160x120"});
    EXPECT_TRUE(WithinTolerance(older, own));
    // The spotlight's pool of light on the floor, below the fogged horizon.
    EXPECT_GT(own.CountDifferentFrom(OLDER_EXPORTERS_FOG, 96), 200);
    EXPECT_LE(TarnTest::ChannelDifference(own.At(80, 5), OLDER_EXPORTERS_FOG), 8);
}

// --- Errors ---------------------------------------------------------------------------------------

TEST_F(RenderCommand, BadArgumentsExitWithTwoAndTheUsage)
{
    const std::string scene = ToolsData("animated.scene");
    // The empty row leaves out --output altogether. The others give a usable one, so the refusal
    // comes from the size or the render system.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--output", Output("x.png"), "--size", "0x0"},
          {"--output", Output("x.png"), "--size", "99999x1"}, {"--output", Output("x.png"), "--size", "abc"},
          {"--output", Output("x.png"), "--render-system", "vulkan"}})
    {
        std::vector<std::string> arguments{"render", scene};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolRun run = RunTarnScene(arguments);
        EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments);
        EXPECT_THAT(run.err, StartsWith("tarnscene: "));
        EXPECT_THAT(run.err, HasSubstr("Usage: tarnscene"));
        EXPECT_FALSE(std::filesystem::exists(Output("x.png")));
    }
}

TEST_F(RenderCommand, LoadFailureIsTheErrorLineAndPlaceOfCheck)
{
    const std::string scene = ToolsData("duplicate_name.scene");
    const ToolRun render = RunTarnScene({"render", scene, "--output", Output("x.png")});
    const ToolRun check = RunTarnScene({"check", scene});
    EXPECT_EQ(render.exitCode, 1);
    EXPECT_EQ(render.out, "");
    EXPECT_EQ(render.err, check.err);
    EXPECT_THAT(render.ErrLines(), ElementsAre(StartsWith(scene + ":7:7: error: Duplicate object name: Sun")));
    EXPECT_FALSE(std::filesystem::exists(Output("x.png")));
}

TEST_F(RenderCommand, KeepGoingListsWhatTheLoadLeftOutAfterThePictureAndFailsAsCheckDoes)
{
    const std::string scene = ToolsData("two_missing_meshes.scene");
    for (const char* keepGoing : {"--keep-going", "--option=KEEP_GOING"})
    {
        const ToolRun render = RunTarnScene({"render", scene, "--output", Output("kept.png"), keepGoing});
        const ToolRun check = RunTarnScene({"check", scene, keepGoing});
        EXPECT_EQ(render.exitCode, 1) << render.out << render.err;
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_THAT(render.OutLines(), ElementsAre(StartsWith("ok: wrote " + Output("kept.png"))));
        // The same errors and places as check lists.
        EXPECT_EQ(render.err, check.err);
        EXPECT_THAT(render.ErrLines(), SizeIs(2));
        EXPECT_TRUE(std::filesystem::exists(Output("kept.png")));
    }
}

TEST_F(RenderCommand, MissingOutputFolderIsAnErrorThatNamesIt)
{
    const std::string missing = Output("no_such_folder");
    const ToolRun run = RunTarnScene({"render", ToolsData("animated.scene"), "--output", missing + "/x.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.ErrLines(),
                ElementsAre("tarnscene: error: Cannot write the picture to " + missing + "/x.png: no such folder " + missing));
}

// --- Reference pictures ---------------------------------------------------------------------------

std::string Reference(const std::string& name)
{
    return std::string(TARN_TOOLS_REFERENCE_DIR) + "/" + name;
}

/// A render of the references' cases: a scene and the options after it.
struct PictureCase
{
    // A file name in the reference folder, from which the test's name is made as well.
    std::string reference;
    // The scene has to come first: the tests pass element 0 as the scene and the rest as options.
    std::vector<std::string> arguments;
};

void PrintTo(const PictureCase& picture, std::ostream* out)
{
    *out << picture.reference << ' ' << ::testing::PrintToString(picture.arguments);
}

/// Paths in cases.txt are relative to the repository's root, the folder above tests/data.
std::string FromRepository(const std::string& word)
{
    // 6 is the length of "tests/". Other words, such as --size or 160x120, pass through unchanged.
    return word.compare(0, 6, "tests/") == 0 ? TestData() + "/../../" + word : word;
}

// Reads one case from each line: the first word names the reference picture, the rest are the
// render's arguments. Empty lines and those starting with # are skipped. Words are split at white
// space, so a path in cases.txt cannot contain a blank. ValuesIn needs the list to register the
// tests, so the file is read before the first of them runs.
std::vector<PictureCase> ReferenceCases()
{
    std::vector<PictureCase> cases;
    std::istringstream lines(ReadFile(Reference("cases.txt")));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        PictureCase picture;
        words >> picture.reference;
        for (std::string word; words >> word;)
            picture.arguments.push_back(FromRepository(word));
        cases.push_back(picture);
    }
    return cases;
}

::testing::AssertionResult MatchesReference(const PictureCase& picture, const RgbPicture& render)
{
    return WithinTolerance(RgbPicture::Read(Reference(picture.reference)), render);
}

class RenderMatchesReference : public RenderCommand, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(RenderMatchesReference, WithinTheTolerance)
{
    const std::vector<std::string>& arguments = GetParam().arguments;
    // The braces build the options from an iterator range that leaves out the scene, so the list
    // must not be empty.
    const RgbPicture render = Render(arguments[0], "render.png", {arguments.begin() + 1, arguments.end()});
    EXPECT_TRUE(MatchesReference(GetParam(), render)) << GetParam().reference;
}

INSTANTIATE_TEST_SUITE_P(Tarnscene, RenderMatchesReference, ::testing::ValuesIn(ReferenceCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             const std::string& name = info.param.reference;
                             // "animated-gl3plus.png" becomes animated_gl3plus. GoogleTest insists
                             // on unique names, so a reference can appear only once in cases.txt.
                             std::string identifier = name.substr(0, name.find('.'));
                             std::replace(identifier.begin(), identifier.end(), '-', '_');
                             return identifier;
                         });

/// Renders with a fault against a reference: the comparison has to fail.
const char* const FAULT_NAMES[] = {"MovedObject", "WrongColours", "OtherScene"};

class FaultyRenderDiffersFromReference : public RenderCommand, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(FaultyRenderDiffersFromReference, BeyondTheTolerance)
{
    const std::vector<std::string>& arguments = GetParam().arguments;
    const RgbPicture render = Render(arguments[0], "faulty.png", {arguments.begin() + 1, arguments.end()});
    // The render itself has to succeed; only the comparison is expected to fail.
    EXPECT_FALSE(MatchesReference(GetParam(), render)) << GetParam().reference;
}

// Each case takes its name from FAULT_NAMES by index. The two lists have to keep the same order,
// and a further case needs a further name, or the index runs past the end of the array.
INSTANTIATE_TEST_SUITE_P(
    Tarnscene, FaultyRenderDiffersFromReference,
    ::testing::Values(
        // The card moved: the object is missing where the reference has it.
        PictureCase{"animated-gl3plus.png",
                    {ToolsData("animated.scene"), "--time", "0", "--render-system", "gl3plus", "--size", "160x120"}},
        // The environment left out: wrong background and ambient colours.
        PictureCase{"good-gl.png",
                    {ToolsData("good.scene"), "--group-dir", TestData(), "--option", "IGNORE_ENVIRONMENT", "--size", "160x120"}},
        // Another scene altogether.
        PictureCase{"chess-gl.png", {ThirdParty("pong/pong.scene"), "--size", "160x120"}}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(FAULT_NAMES[info.index]); });

} // namespace
