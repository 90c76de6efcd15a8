// One small scene per feature (tests/render/scenes, listed in cases.txt), drawn by tarnscene
// render on both render systems and compared with its reference picture; the two render systems'
// pictures of a scene agree; and pictures with a typical fault (a red receiver, a missing
// shadow) fail the comparison.
#include "PictureComparison.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

using namespace TarnToolsTest;
using TarnTest::Rgb;
using TarnTest::RgbPicture;
using TarnTest::WithinTolerance;

namespace {

const char* const RENDER_SYSTEMS[] = {"gl", "gl3plus"};

std::string RenderFile(const std::string& path)
{
    return std::string(TARN_RENDER_DIR) + "/" + path;
}

std::string Reference(const std::string& name, const std::string& renderSystem)
{
    return RenderFile("reference/" + name + "-" + renderSystem + ".png");
}

struct SceneCase
{
    std::string name;
    std::string scene;
    std::vector<std::string> arguments;
};

void PrintTo(const SceneCase& scene, std::ostream* out)
{
    *out << scene.name;
}

std::vector<SceneCase> SceneCases()
{
    std::vector<SceneCase> cases;
    std::istringstream lines(ReadFile(RenderFile("cases.txt")));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        SceneCase scene;
        words >> scene.name >> scene.scene;
        for (std::string word; words >> word;)
            scene.arguments.push_back(word);
        cases.push_back(scene);
    }
    return cases;
}

/// Renders the scene the way make_references.sh does, into a folder of the test's own.
RgbPicture Render(const SceneCase& scene, const std::string& renderSystem)
{
    const std::filesystem::path output = std::filesystem::temp_directory_path() /
                                         ("tarn-render-" + std::to_string(getpid()) + "-" + scene.name + "-" +
                                          renderSystem + ".png");
    std::vector<std::string> arguments{"render", RenderFile("scenes/" + scene.scene), "--output", output.string(),
                                       "--size", "160x120", "--render-system", renderSystem, "--group-dir",
                                       TestData() + "/thirdparty/ilmendur"};
    arguments.insert(arguments.end(), scene.arguments.begin(), scene.arguments.end());
    const ToolRun run = RunTarnScene(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    if (run.exitCode != 0)
        throw std::runtime_error("tarnscene render failed for " + scene.name);
    RgbPicture picture = RgbPicture::Read(output.string());
    std::filesystem::remove(output);
    return picture;
}

std::string CaseName(const ::testing::TestParamInfo<SceneCase>& info)
{
    return info.param.name;
}

// --- Every scene on both render systems against its reference ----------------------------------

class ScenePicture : public ::testing::TestWithParam<SceneCase>
{
};

TEST_P(ScenePicture, MatchesTheReferenceOnGL)
{
    EXPECT_TRUE(WithinTolerance(RgbPicture::Read(Reference(GetParam().name, "gl")), Render(GetParam(), "gl")));
}

TEST_P(ScenePicture, MatchesTheReferenceOnGL3Plus)
{
    EXPECT_TRUE(
        WithinTolerance(RgbPicture::Read(Reference(GetParam().name, "gl3plus")), Render(GetParam(), "gl3plus")));
}

/// Scenes the two render systems draw differently on purpose of the engine: GL lights the spot's
/// pool per vertex, GL3+ per pixel; the cube map's reflection is computed differently by fixed
/// function and by the generated shaders (not yet brought together).
bool RenderSystemsDiffer(const std::string& name)
{
    return name == "lights_spot" || name == "cube_map";
}

/// The references are what the two render systems draw (the tests above): they have to agree.
TEST_P(ScenePicture, IsTheSameOnBothRenderSystems)
{
    if (RenderSystemsDiffer(GetParam().name))
        GTEST_SKIP() << "known to differ between the render systems";
    EXPECT_TRUE(WithinTolerance(RgbPicture::Read(Reference(GetParam().name, "gl")),
                                RgbPicture::Read(Reference(GetParam().name, "gl3plus"))));
}

INSTANTIATE_TEST_SUITE_P(Render, ScenePicture, ::testing::ValuesIn(SceneCases()), CaseName);

// --- The comparison catches the faults these pictures are for -----------------------------------

bool IsLightGrey(const Rgb& colour)
{
    return colour.r > 180 && TarnTest::ChannelDifference(colour, {colour.r, colour.r, colour.r}) < 12;
}

bool IsDarkGrey(const Rgb& colour)
{
    return colour.r < 110 && colour.r > 30 && TarnTest::ChannelDifference(colour, {colour.r, colour.r, colour.r}) < 12;
}

/// Every pixel the test picks gets the colour.
template <typename Pick>
RgbPicture Recoloured(RgbPicture picture, Pick pick, const Rgb& colour)
{
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (pick(picture.At(x, y)))
                picture.Set(x, y, colour);
    return picture;
}

const Rgb RED{255, 0, 0};

TEST(FaultyPicture, RedShadowReceiverFailsTheComparison)
{
    const RgbPicture reference = RgbPicture::Read(Reference("shadows_texture_depth", "gl3plus"));
    EXPECT_FALSE(WithinTolerance(reference, Recoloured(reference, IsLightGrey, RED)));
}

TEST(FaultyPicture, MissingShadowFailsTheComparison)
{
    for (const char* scene : {"shadows_texture_modulative_uniform", "shadows_stencil_modulative"})
    {
        const RgbPicture reference = RgbPicture::Read(Reference(scene, "gl"));
        const Rgb floor = reference.At(80, 110);
        ASSERT_TRUE(IsLightGrey(floor)) << scene;
        EXPECT_FALSE(WithinTolerance(reference, Recoloured(reference, IsDarkGrey, floor))) << scene;
    }
}

TEST(FaultyPicture, MissingObjectFailsTheComparison)
{
    const RgbPicture reference = RgbPicture::Read(Reference("static_geometry", "gl"));
    const RgbPicture instancesAtTheOrigin = RgbPicture::Read(Reference("planes", "gl"));
    EXPECT_FALSE(WithinTolerance(reference, instancesAtTheOrigin));
}

} // namespace
