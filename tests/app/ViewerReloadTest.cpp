// Reading a scene again as users do between exports: an edited material shows, a file caught
// half-way through an export leaves the scene as it was and says why in the menu, a change to the
// files is read by itself, and a scene that lacks a mesh shows the rest and lists what is missing.
#include "Picture.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using namespace std::chrono_literals;
using TraceReader::Frame;

constexpr const char* sceneFile = "scenes/panel.scene";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A wall facing the camera in a material of its own, and whatever else the test adds.
std::string panelScene(const std::string& moreNodes = "")
{
    return R"(<scene formatVersion="1.0"><environment><colourBackground r="0" g="0" b="0"/></environment>
<nodes>
  <node name="Wall"><plane name="Face" width="10" height="10" material="Tint"><normal x="0" y="0" z="1"/><upVector x="0" y="1" z="0"/></plane></node>
)" + moreNodes + R"(</nodes></scene>
)";
}

// Lit by itself alone, so that the picture shows exactly its colour.
std::string tintMaterial(const std::string& colour)
{
    return "material Tint\n{\n  technique\n  {\n    pass\n    {\n      ambient 0 0 0\n      diffuse 0 0 0\n"
           "      emissive " + colour + "\n    }\n  }\n}\n";
}

class ReloadSession : public ViewerSession
{
protected:
    void startOn(const std::string& scene, const std::vector<std::string>& flags = {})
    {
        std::filesystem::create_directories(run->file("scenes"));
        run->write(sceneFile, scene);
        run->write("scenes/tint.material", tintMaterial("1 0 0"));
        std::vector<std::string> arguments = flags;
        arguments.push_back(sceneFile);
        start(arguments);
        ASSERT_TRUE(ViewerRun::waitUntil([&] { return !pageCallsWith("setScene(").empty(); }, 30s))
            << "the menu was never told about the scene\n" << viewer->errorSoFar();
    }

    /// The colour in the middle of the view, right of the menu panel.
    Picture::Rgb middleOf(const std::string& picture) const
    {
        return Picture::averageColour(picture, 620, 340, 120, 80);
    }

    /// Waits for the viewer's note that the scene was read again, the count-th time.
    bool waitForReload(size_t count)
    {
        return ViewerRun::waitUntil([&] { return TraceReader::notes(trace, "reloaded") >= count; }, 30s);
    }

    /// Writes the file the way exporters do: a new file renamed over the old one.
    void replace(const std::string& relative, const std::string& text) const
    {
        run->write(relative + ".part", text);
        std::filesystem::rename(run->file(relative + ".part"), run->file(relative));
    }
};

TEST_F(ReloadSession, AnEditedMaterialShowsAfterF5)
{
    startOn(panelScene(), {"--no-watch"});
    const Picture::Rgb red = middleOf(saveAPicture());
    ASSERT_GT(red.r, 200) << "the wall is not red to start with";
    ASSERT_LT(red.b, 40);

    run->write("scenes/tint.material", tintMaterial("0 0 1"));
    XTool::key("F5");
    ASSERT_TRUE(waitForReload(1)) << "F5 did not read the scene again\n" << viewer->errorSoFar();
    const Picture::Rgb blue = middleOf(saveAPicture());
    EXPECT_GT(blue.b, 200) << "the edited material does not show";
    EXPECT_LT(blue.r, 40);
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, ABrokenFileKeepsTheSceneAndTheMenuSaysWhy)
{
    startOn(panelScene(), {"--no-watch"});
    // Cut off mid-way, as a file read while the exporter still writes it.
    run->write(sceneFile, panelScene().substr(0, 150));
    XTool::key("F5");
    ASSERT_TRUE(waitForPageCall(R"(setNotice({"text":"The scene could not be read again: )"))
        << "the menu was not told why\n" << viewer->errorSoFar();
    const std::string notice = pageCallsWith("setNotice({").back();
    EXPECT_TRUE(std::regex_search(notice, std::regex(R"("place":"[^"]*panel\.scene:\d+:\d+)"))) << notice;
    EXPECT_TRUE(contains(viewer->errorSoFar(), "tarnvale: The scene could not be read again: ")) << viewer->errorSoFar();
    EXPECT_GT(middleOf(saveAPicture()).r, 200) << "the scene shown before is gone";

    // Fixed, it is read again and the notice goes.
    run->write(sceneFile, panelScene());
    XTool::key("F5");
    ASSERT_TRUE(waitForReload(1)) << viewer->errorSoFar();
    EXPECT_TRUE(waitForPageCall("setNotice(null)"));
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, WhatTheEngineSaysOfACopyNamesTheGroupTheUserKnows)
{
    // The export names a material its scripts do not define: the engine says so, naming the group.
    const std::string level = std::string(TARN_THIRDPARTY_SCENES_DIR) + "/ilmendur/testscene.scene";
    start({"--no-watch", level});
    ASSERT_TRUE(waitForPageCall("setScene(", 30s)) << viewer->errorSoFar();
    XTool::key("F5");
    ASSERT_TRUE(waitForReload(1)) << viewer->errorSoFar();
    const std::string warnings = pageCallsWith("setWarnings(").back();
    EXPECT_TRUE(contains(warnings, "'il_obj'")) << warnings;
    EXPECT_TRUE(contains(warnings, "group 'Essential'")) << warnings;
    EXPECT_FALSE(contains(warnings, "read again")) << warnings;
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, AChangedFileIsReadByItself)
{
    startOn(panelScene());
    EXPECT_TRUE(waitForPageCall(R"(setWatch({"on":true}))"));
    replace(sceneFile, panelScene(R"(<node name="Drawer"><position x="0" y="1" z="4"/></node>)"));
    ASSERT_TRUE(waitForReload(1)) << "the change was not read\n" << viewer->errorSoFar();
    EXPECT_TRUE(contains(pageCallsWith("setScene(").back(), R"("name":"Drawer")"));
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, ASceneWithAMissingMeshShowsTheRestAndListsIt)
{
    startOn(panelScene(R"(<node name="Lamp"><entity name="Shade" meshFile="absent.mesh"/></node>)"), {"--no-watch"});
    EXPECT_GT(middleOf(saveAPicture()).r, 200) << "the rest of the scene is not shown";
    const std::vector<std::string> problems = pageCallsWith("setProblems(");
    ASSERT_FALSE(problems.empty());
    EXPECT_TRUE(contains(problems.back(), "absent.mesh")) << problems.back();
    EXPECT_TRUE(std::regex_search(problems.back(), std::regex(R"(panel\.scene:\d+:\d+ \(scene/nodes/node\[name=Lamp\])")))
        << problems.back();
    EXPECT_TRUE(contains(pageCallsWith("setScene(").back(), R"({"name":"Lamp","children":[],"lost":true})"))
        << "the tree does not mark the node that lost its entity";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, TheParticleTemplatesOfTheFolderAreDeclaredAgain)
{
    // Templates are global in the engine: a second copy of the script must not meet the first.
    std::filesystem::create_directories(run->file("scenes"));
    run->write("scenes/sparks.particle",
               "particle_system Test/Sparks\n{\n    material BaseWhite\n    particle_width 1\n"
               "    particle_height 1\n    quota 10\n    emitter Point\n    {\n        emission_rate 10\n"
               "    }\n}\n");
    startOn(panelScene(R"(<node name="Fire"><particleSystem name="Sparks" file="Test/Sparks"/></node>)"),
            {"--no-watch"});
    for (size_t reload = 1; reload <= 2; ++reload)
    {
        XTool::key("F5");
        ASSERT_TRUE(waitForReload(reload)) << viewer->errorSoFar();
    }
    EXPECT_TRUE(pageCallsWith("setNotice({").empty()) << pageCallsWith("setNotice({").back();
    EXPECT_TRUE(contains(pageCallsWith("setProblems(").back(), "setProblems([])")) << pageCallsWith("setProblems(").back();
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(ReloadSession, TheChessExportIsReadAgainWithItsMaterials)
{
    const std::string chess = std::string(TARN_THIRDPARTY_SCENES_DIR) + "/chess/chess.scene";
    start({"--no-watch", chess});
    ASSERT_TRUE(waitForPageCall("setScene(", 30s)) << viewer->errorSoFar();
    for (size_t reload = 1; reload <= 2; ++reload)
    {
        XTool::key("F5");
        ASSERT_TRUE(waitForReload(reload)) << viewer->errorSoFar();
    }
    EXPECT_TRUE(pageCallsWith("setNotice({").empty()) << pageCallsWith("setNotice({").back();
    const ViewerRun::Outcome outcome = quit();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

} // namespace
