// The viewer as a user starts it: flags, the set-up dialog, a scripted run, and the ways it ends
// with an error.
#include "Picture.h"
#include "ScratchXServer.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "WindowManagerStandIn.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>

namespace {

using namespace std::chrono_literals;
using ViewerRun::Outcome;
using ViewerRun::RunDirectory;
using ViewerRun::ViewerProcess;

// XTool::waitForWindow finds the set-up dialog by this title. The text must match what the viewer
// shows, or each dialog test stops at its ASSERT_TRUE(dialog).
constexpr const char* dialogTitle = "Rendering Settings";
using ViewerRun::windowTitle;
// Serves two checks: the failure tests look for it in standard error, and the message box test
// finds the box by it as a window title. Changing the wording of either one in the viewer
// therefore breaks tests of both kinds.
constexpr const char* fatalTitle = "An exception has occurred!";

// Exact, case-sensitive search. An empty part is found in any text, so an empty expectation would
// pass without checking anything.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The scene's own background colour, from its environment element.
Picture::Rgb sceneBackground(const RunDirectory& run)
{
    // Reads the copy in the run directory, so the colour is that of the scene this run's viewer
    // was given.
    const std::string scene = run.read("media/models/1.scene");
    // Built once and kept between calls. The pattern wants r, g and b in this order, straight
    // after the element's name; a scene that lists them otherwise does not match and ends in the
    // exception below.
    static const std::regex element(R"re(<colourBackground\s+r="([^"]*)"\s+g="([^"]*)"\s+b="([^"]*)")re");
    std::smatch match;
    if (!std::regex_search(scene, match, element))
        throw std::runtime_error("1.scene has no colourBackground");
    // Group 0 is the whole match, so the channels are groups 1 to 3. A fraction from 0 to 1
    // becomes a rounded byte: "0.5" gives 127.5 + 0.5 = 128, and "1" gives 255.5, cut to 255. The
    // groups point into the scene text, which is why that is kept in a variable of its own.
    auto channel = [&](int i) { return static_cast<int>(std::stod(match[i]) * 255 + 0.5); };
    return {channel(1), channel(2), channel(3)};
}

// Base of the tests that need a real X display. The parameterised fixtures below inherit its
// SetUp, so their cases are skipped too instead of failing.
class ViewerWithDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and googletest then does not run the test body, so no
        // body has to check for a display again.
        if (!ViewerRun::haveDisplay())
            GTEST_SKIP() << "needs a display (scripts/test.sh starts Xvfb)";
    }
};

// The dialog's two buttons are the only pair of sibling windows that have no children of their
// own (the box that holds them has nothing else); Cancel is the left one. Their sizes follow the
// X server's fonts, so they are found by their place in the window tree instead.
std::vector<XTool::Geometry> dialogButtons(const std::string& dialog)
{
    // A flat list in which each entry names its parent; childrenOf rebuilds the tree from it by
    // filtering on that name.
    const std::vector<XTool::Geometry> windows = XTool::descendants(dialog);
    auto childrenOf = [&](const std::string& parent) {
        std::vector<XTool::Geometry> children;
        std::copy_if(windows.begin(), windows.end(), std::back_inserter(children),
                     [&](const XTool::Geometry& w) { return w.parent == parent; });
        return children;
    };
    auto isLeaf = [&](const XTool::Geometry& w) { return childrenOf(w.window).empty(); };
    std::vector<std::vector<XTool::Geometry>> pairs;
    // A box counts only when it has exactly two children and neither has children. A box with two
    // panels, one of which holds a label, is passed over.
    for (const XTool::Geometry& box : windows)
    {
        std::vector<XTool::Geometry> children = childrenOf(box.window);
        if (children.size() == 2 && std::all_of(children.begin(), children.end(), isLeaf))
            pairs.push_back(children);
    }
    // No pair, or more than one, gives an empty result, so press() reports that the buttons were
    // not found instead of clicking a window chosen by chance.
    if (pairs.size() != 1)
        return {};
    std::vector<XTool::Geometry> buttons = pairs.front();
    // Sorted from left to right, because the order in the window tree need not be the order on
    // screen. The result is Cancel at index 0 and Accept at index 1, as DialogButton expects.
    std::sort(buttons.begin(), buttons.end(),
              [](const XTool::Geometry& a, const XTool::Geometry& b) { return a.x < b.x; });
    return buttons;
}

// The values are indexes into the sorted result of dialogButtons, so they must follow the buttons'
// order from left to right.
enum class DialogButton { Cancel = 0, Accept = 1 };

// Looks the buttons up afresh and clicks the middle of the chosen one: a button of 90 by 30 is
// clicked at 45, 15. It returns void because googletest's ASSERT macros can only be used in
// functions that do.
void press(const std::string& dialog, DialogButton which)
{
    const std::vector<XTool::Geometry> buttons = dialogButtons(dialog);
    // The size must be checked before the index below is used, since dialogButtons may give back
    // an empty list.
    ASSERT_EQ(buttons.size(), 2u) << "the set-up dialog's buttons were not found";
    const XTool::Geometry& button = buttons[static_cast<size_t>(which)];
    XTool::clickAt(button.window, button.width / 2, button.height / 2);
}

TEST(ViewerFlags, HelpListsEveryFlag)
{
    RunDirectory run("help");
    const Outcome outcome = ViewerRun::run(run, {"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    // The list is kept by hand: a new flag is checked only once it is added here.
    for (const char* flag : {"--restore-config", "--frames N", "--screenshot FILE"})
        EXPECT_TRUE(contains(outcome.out, flag)) << outcome.out;
}

TEST(ViewerFlags, VersionNamesTheViewerAndTheEngineAndStartsNothing)
{
    RunDirectory run("version");
    const Outcome outcome = ViewerRun::run(run, {"--version"});
    EXPECT_EQ(outcome.exitCode, 0);
    // rfind with position 0 can only match at the very start, so this tests a prefix: 0 when the
    // output begins with the text, npos otherwise. The pattern stops after "1.12." so that any
    // patch release of the engine passes.
    EXPECT_EQ(outcome.out.rfind("tarnvale " TARN_VERSION "\nOGRE 1.12.", 0), 0u) << outcome.out;
    // The engine's log serves as the sign that the engine was started; no log means the flag was
    // answered before that.
    EXPECT_FALSE(run.exists("Ogre.log"));
}

TEST(ViewerFlags, AnUnknownFlagGivesTheUsageAndStatusTwo)
{
    RunDirectory run("bad-flag");
    run.write("ogre.cfg", ViewerRun::glConfig());
    const Outcome outcome = ViewerRun::run(run, {"--frobnicate"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_TRUE(contains(outcome.err, "--frobnicate")) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "Usage:")) << outcome.err;
    EXPECT_FALSE(run.exists("Ogre.log")) << "nothing may start on a usage error";
}

TEST(ViewerWithoutDisplay, SaysSoAndThatTheMessageBoxCouldNotBeShown)
{
    RunDirectory run("no-display");
    run.write("ogre.cfg", ViewerRun::glConfig());
    const Outcome outcome = ViewerRun::run(run, {"--restore-config"},
                                           {{"DISPLAY", ":4242"}, {"TARNVALE_NO_MESSAGE_BOX", ""}});
    // Checked apart from the exit code, so that a viewer killed by a signal is told apart from one
    // that ended by itself with status 1.
    EXPECT_EQ(outcome.signal, 0) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "open X display :4242")) << outcome.err;
    // When the title is missing this is npos, the largest size_t, and the EXPECT_LT below fails.
    // That one comparison therefore checks both that the error is there and that it comes first.
    const size_t error = outcome.err.find(fatalTitle);
    const size_t note = outcome.err.find("the message box could not be shown");
    ASSERT_NE(note, std::string::npos) << outcome.err;
    EXPECT_LT(error, note) << "the note comes after the error";
    // The first line break after the note must be the last character of the output: with 100
    // characters it has to be at index 99. This also shows that nothing is printed after the note.
    EXPECT_EQ(outcome.err.find('\n', note), outcome.err.size() - 1) << "the note is one line";
}

// Both GL render systems: the second has no fixed-function pipeline and draws through shaders
// that the viewer has generated.
class ScriptedRun : public ViewerWithDisplay, public testing::WithParamInterface<std::string> {};

TEST_P(ScriptedRun, DrawsTheAssemblyAndSavesTheSetUp)
{
    RunDirectory run("scripted");
    const std::string config = ViewerRun::config(GetParam());
    run.write("ogre.cfg", config);
    // With --frames the viewer ends by itself, so the test needs no window handling or key press.
    // The screenshot's relative name is resolved in the run directory, where the test looks for it
    // next.
    const Outcome outcome =
        ViewerRun::run(run, {"--restore-config", "--frames", "30", "--screenshot", "shot.png"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    const std::string shot = run.file("shot.png").string();
    ASSERT_TRUE(run.exists("shot.png"));
    EXPECT_EQ(Picture::size(shot), std::make_pair(1024, 768));
    // The lift's railings are open, so a tiny sample could fall between them.
    const Picture::Rgb centre = Picture::averageColour(shot, 412, 284, 200, 200);
    // The sample is a square of 200 pixels in the middle of the picture: (1024 - 200) / 2 = 412
    // and (768 - 200) / 2 = 284. The background is read from the scene itself, so a new colour
    // there needs no change here.
    EXPECT_GT(Picture::difference(centre, sceneBackground(run)), 20)
        << "the centre shows only the background";

    const std::string saved = run.read("ogre.cfg");
    // The viewer writes the set-up in a form of its own, so a text equal to the one the test wrote
    // means that nothing was saved.
    EXPECT_NE(saved, config) << "the configuration was not written back";
    EXPECT_TRUE(contains(saved, "Render System=" + GetParam())) << saved;
}

TEST_P(ScriptedRun, DrawsAnAssemblyThatCastsShadows)
{
    RunDirectory run("shadows");
    run.write("ogre.cfg", ViewerRun::config(GetParam()));
    const std::string scene = run.read("media/models/1.scene");
    // Adds the shadows as the first child of the environment. The pattern matches only a tag
    // without attributes; regex_replace gives back the text unchanged when nothing matches, which
    // the ASSERT_NE below catches.
    const std::string shadowed =
        std::regex_replace(scene, std::regex("<environment>"), "<environment><shadows technique=\"stencilAdditive\" />");
    ASSERT_NE(shadowed, scene) << "1.scene has no environment";
    run.write("media/models/1.scene", shadowed);
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "--frames", "10"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(RenderSystems, ScriptedRun,
                         testing::Values("OpenGL Rendering Subsystem", "OpenGL 3+ Rendering Subsystem"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Googletest allows only letters, digits and underscores in these
                             // names, so the render system's own name, with its spaces and plus
                             // sign, cannot be used.
                             return info.param.find("3+") == std::string::npos ? "GL" : "GL3Plus";
                         });

TEST_F(ViewerWithDisplay, CancellingTheDialogEndsQuietlyAndLeavesTheSetUpAlone)
{
    RunDirectory run("dialog-cancel");
    run.write("ogre.cfg", ViewerRun::glConfig());
    // The time is compared as well as the text, because a file rewritten with the same contents
    // would pass a comparison of the text alone.
    const auto before = run.modified("ogre.cfg");
    // Without --restore-config the dialog opens even though a saved set-up exists.
    ViewerProcess viewer(run, {});
    const auto dialog = XTool::waitForWindow(dialogTitle, 30);
    ASSERT_TRUE(dialog) << viewer.errorSoFar();
    press(*dialog, DialogButton::Cancel);
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(run.read("ogre.cfg"), ViewerRun::glConfig());
    EXPECT_EQ(run.modified("ogre.cfg"), before);
}

TEST_F(ViewerWithDisplay, AcceptingTheDialogOpensTheWindow)
{
    RunDirectory run("dialog-accept");
    run.write("ogre.cfg", ViewerRun::glConfig());
    const std::string trace = run.file("trace.txt").string();
    // The trace file is how the test learns that frames are being drawn; the window's presence
    // alone does not show it.
    ViewerProcess viewer(run, {}, {{"TARNVALE_TRACE_FILE", trace}});
    const auto dialog = XTool::waitForWindow(dialogTitle, 30);
    ASSERT_TRUE(dialog) << viewer.errorSoFar();
    press(*dialog, DialogButton::Accept);
    const auto window = XTool::waitForWindow(windowTitle, 30);
    ASSERT_TRUE(window) << viewer.errorSoFar();
    // The window opens before the scene loads; keys count once frames run.
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return TraceReader::last(trace).has_value(); }, 30s))
        << viewer.errorSoFar();
    XTool::focus(*window);
    XTool::moveTo(*window, 700, 400);
    XTool::key("Escape");
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(run.read("ogre.cfg"), "[OpenGL Rendering Subsystem]"));
}

// The first run from the desktop entry, on a small screen: nothing saved, so the dialog opens,
// and Accept alone must start the viewer with a window that leaves room on the screen.
TEST_F(ViewerWithDisplay, OnFirstUseAcceptAloneStartsOpenGLInAWindowThatFitsTheScreen)
{
    // Declared before the viewer, so it is destroyed after it and the viewer has its screen for as
    // long as it runs.
    const ScratchXServer screen(1024, 768);
    RunDirectory run("first-use");
    ASSERT_FALSE(run.exists("ogre.cfg"));
    const std::string trace = run.file("trace.txt").string();
    // The same flag skips the dialog when a usable set-up is saved; here there is none, which the
    // assertion above makes sure of.
    ViewerProcess viewer(run, {"--restore-config"}, {{"TARNVALE_TRACE_FILE", trace}});
    const auto dialog = XTool::waitForWindow(dialogTitle, 30);
    ASSERT_TRUE(dialog) << viewer.errorSoFar();
    press(*dialog, DialogButton::Accept);
    const auto window = XTool::waitForWindow(windowTitle, 30);
    ASSERT_TRUE(window) << "Accept did not start the viewer\n" << viewer.errorSoFar();
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return TraceReader::last(trace).has_value(); }, 30s))
        << viewer.errorSoFar();

    const auto placed = XTool::topLevelWindow(*window);
    ASSERT_TRUE(placed);
    EXPECT_GE(placed->x, 0);
    EXPECT_GE(placed->y, 0);
    // Smaller than the screen on both sides, with room for a title bar and a panel.
    EXPECT_LT(placed->width, static_cast<int>(screen.width()));
    EXPECT_LT(placed->height, static_cast<int>(screen.height()));
    // A small enough window can still hang over the edge: 900 wide at x = 200 ends at 1100, beyond
    // 1024, though its width passes the check above.
    EXPECT_LE(placed->x + placed->width, static_cast<int>(screen.width()));
    EXPECT_LE(placed->y + placed->height, static_cast<int>(screen.height()));

    XTool::focus(*window);
    // The window's size is not fixed in advance here, so the pointer goes to its measured middle
    // and not to a set point.
    XTool::moveTo(*window, placed->width / 2, placed->height / 2);
    XTool::key("Escape");
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(run.read("ogre.cfg"), "Render System=OpenGL Rendering Subsystem\n")) << run.read("ogre.cfg");
}

// The dialog path of a run that fails after Accept: the engine's dialog would have rewritten
// ogre.cfg, and a saved file (or its absence) must survive the failure.
class DialogThenFailure : public ViewerWithDisplay, public testing::WithParamInterface<bool> {};

TEST_P(DialogThenFailure, LeavesTheSavedSetUpAsItWas)
{
    const bool saved = GetParam();
    RunDirectory run(saved ? "dialog-fail-saved" : "dialog-fail-unsaved");
    if (saved)
        run.write("ogre.cfg", ViewerRun::glConfig());
    // The missing scene is noticed only after the dialog was accepted, which places the failure
    // between the user's choice and a successful start.
    run.remove("media/models/1.scene");
    ViewerProcess viewer(run, {});
    const auto dialog = XTool::waitForWindow(dialogTitle, 30);
    ASSERT_TRUE(dialog) << viewer.errorSoFar();
    press(*dialog, DialogButton::Accept);
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "1.scene")) << outcome.err;
    if (saved)
        EXPECT_EQ(run.read("ogre.cfg"), ViewerRun::glConfig()) << "a failed run rewrote ogre.cfg";
    else
        EXPECT_FALSE(run.exists("ogre.cfg")) << "a failed run left an ogre.cfg behind";
}

INSTANTIATE_TEST_SUITE_P(SavedOrNot, DialogThenFailure, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithASavedSetUp" : "WithoutOne";
                         });

// The viewer on the saved set-up with the frame trace on.
using RunningViewer = ViewerSession;

TEST_F(RunningViewer, ClosingTheWindowEndsNormallyAndSavesTheSetUp)
{
    WindowManagerStandIn windowManager;
    start({});
    windowManager.requestClose(window);
    const Outcome outcome = viewer->wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(run->read("ogre.cfg"), ViewerRun::glConfig()) << "the set-up was not saved";
}

TEST_F(RunningViewer, TheMouseAreaFollowsAResizedWindow)
{
    start({});
    // Waiting for the starting size first makes the second wait meaningful: 800 by 600 is then
    // known to be a change.
    EXPECT_TRUE(waitFor([](const TraceReader::Frame& f) { return f.mouseWidth == 1024 && f.mouseHeight == 768; }))
        << "the mouse area does not match the window at the start";
    // The resize comes from outside the viewer and takes effect some frames later, so the result
    // is awaited and not read at once.
    XTool::capture("xdotool windowsize " + window + " 800 600");
    EXPECT_TRUE(waitFor([](const TraceReader::Frame& f) { return f.mouseWidth == 800 && f.mouseHeight == 600; }))
        << "the mouse area did not follow the window";
    XTool::focus(window);
    XTool::key("Escape");
    const Outcome outcome = viewer->wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

TEST_F(ViewerWithDisplay, AnUnusableSavedSetUpFallsBackToTheDialog)
{
    RunDirectory run("dialog-fallback");
    // The set-up is valid but for the added line, so that line alone must cause the fallback, and
    // standard error must name it.
    const std::string stale = ViewerRun::glConfig() + "Option From Elsewhere=1\n";
    run.write("ogre.cfg", stale);
    ViewerProcess viewer(run, {"--restore-config", "--frames", "5"});
    const auto dialog = XTool::waitForWindow(dialogTitle, 30);
    ASSERT_TRUE(dialog) << viewer.errorSoFar();
    press(*dialog, DialogButton::Cancel);
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "ogre.cfg cannot be used")) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "Option From Elsewhere")) << outcome.err;
    // Cancelling keeps even an unusable file as it was, byte for byte.
    EXPECT_EQ(run.read("ogre.cfg"), stale);
}

TEST_F(ViewerWithDisplay, AMenuThatDoesNotLoadSaysSoAndTheViewerGoesOn)
{
    RunDirectory run("no-menu");
    run.write("ogre.cfg", ViewerRun::glConfig());
    run.remove("media/html_gui/modal_tree.html");
    ViewerProcess viewer(run, {"--restore-config"});
    const auto window = XTool::waitForWindow(windowTitle, 30);
    ASSERT_TRUE(window) << viewer.errorSoFar();
    // Escape may be sent only after the message has appeared; otherwise the viewer could end
    // before the menu's failure is reported.
    EXPECT_TRUE(ViewerRun::waitUntil([&] { return contains(viewer.errorSoFar(), "tarnvale: menu: "); }, 30s))
        << viewer.errorSoFar();
    XTool::focus(*window);
    XTool::key("Escape");
    const Outcome outcome = viewer.wait();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "tarnvale: menu: ")) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "modal_tree.html")) << outcome.err;
    EXPECT_TRUE(contains(run.read("Ogre.log"), "tarnvale: menu: ")) << "the engine's log has no line on it";
}

// One way to make the viewer fail. The name also gives the run directories and the test name:
// "no-scene" uses the directories no-scene and no-scene-log and is listed as no_scene.
struct FatalCase
{
    const char* name;
    /// Changes the fresh run directory so that the viewer fails.
    void (*spoil)(const RunDirectory&);
    /// Parts of the engine's or loader's description that standard error must show.
    std::vector<std::string> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FatalCase& c, std::ostream* out)
{
    *out << c.name;
}

class FatalPath : public ViewerWithDisplay, public testing::WithParamInterface<FatalCase> {};

TEST_P(FatalPath, EndsNonZeroWithTheDescriptionAndSavesNothing)
{
    const FatalCase& c = GetParam();
    RunDirectory run(c.name);
    run.write("ogre.cfg", ViewerRun::glConfig());
    c.spoil(run);
    // Should the spoiled run start after all, the frame limit ends it and the exit code check
    // fails, instead of the test waiting on a viewer that keeps running.
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "--frames", "30"});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, fatalTitle)) << outcome.err;
    for (const std::string& part : c.expected)
        EXPECT_TRUE(contains(outcome.err, part)) << "missing '" << part << "' in\n" << outcome.err;
    EXPECT_EQ(run.read("ogre.cfg"), ViewerRun::glConfig()) << "a failed run saved its set-up";
}

// The engine's log has the description in full: the operation, source file and line that threw.
TEST_P(FatalPath, ShowsNoSourceFileOrLineAndLogsThemInTheEngineLog)
{
    const FatalCase& c = GetParam();
    RunDirectory run(std::string(c.name) + "-log");
    run.write("ogre.cfg", ViewerRun::glConfig());
    c.spoil(run);
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "--frames", "30"});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_FALSE(contains(outcome.err, ".cpp")) << outcome.err;
    EXPECT_FALSE(std::regex_search(outcome.err, std::regex(R"(\(line [0-9]+\))"))) << outcome.err;
    const std::string log = run.read("Ogre.log");
    const size_t logged = log.find("Error: ");
    ASSERT_NE(logged, std::string::npos) << log;
    // The search is limited to the log from the first "Error: " on, so a source file or expected
    // text logged earlier cannot satisfy the checks.
    const std::string entry = log.substr(logged);
    EXPECT_TRUE(std::regex_search(entry, std::regex(R"(\.cpp \(line [0-9]+\))"))) << entry;
    for (const std::string& part : c.expected)
        EXPECT_TRUE(contains(entry, part)) << "missing '" << part << "' in\n" << entry;
}

void removeScene(const RunDirectory& run)
{
    run.remove("media/models/1.scene");
}

// The scene stays well-formed and loads under the new name; the failure comes from the lookup of
// 'anim', which no longer finds a state.
void renameAnim(const RunDirectory& run)
{
    const std::string scene = run.read("media/models/1.scene");
    const std::string renamed = std::regex_replace(scene, std::regex(R"(name="anim")"), R"(name="idle")");
    ASSERT_NE(renamed, scene) << "1.scene has no animation named anim";
    run.write("media/models/1.scene", renamed);
}

void refuseAPosition(const RunDirectory& run)
{
    // The line breaks are part of the test: the position element is on the third line, which is
    // what "1.scene:3:" in the expected text refers to. The node's name a appears in the expected
    // path as well.
    run.write("media/models/1.scene", "<scene formatVersion=\"1.0\">\n  <nodes>\n"
                                      "    <node name=\"a\"><position x=\"nan\" y=\"0\" z=\"0\"/></node>\n"
                                      "  </nodes>\n</scene>\n");
}

// Not well-formed: the node is never closed.
void breakTheXml(const RunDirectory& run)
{
    run.write("media/models/1.scene", "<scene formatVersion=\"1.0\">\n  <nodes>\n"
                                      "    <node name=\"a\">\n  </nodes>\n</scene>\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatalPath,
    testing::Values(FatalCase{"no-scene", removeScene, {"1.scene"}},
                    FatalCase{"no-anim", renameAnim, {"No state found for animation named 'anim'"}},
                    FatalCase{"refused-value", refuseAPosition,
                              {"nan", "\n  at 1.scene:3:", "(scene/nodes/node[name=a]/position)"}},
                    FatalCase{"malformed-xml", breakTheXml,
                              {"There was an error with the XML file: 1.scene: Start-end tags mismatch",
                               "\n  at 1.scene:4:5"}}),
    [](const testing::TestParamInfo<FatalCase>& info) {
        std::string name = info.param.name;
        // Hyphens suit the directory names but are not allowed in googletest names, so each
        // becomes an underscore.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST_F(ViewerWithDisplay, AFatalErrorIsShownInAMessageBox)
{
    RunDirectory run("message-box");
    run.write("ogre.cfg", ViewerRun::glConfig());
    removeScene(run);
    ViewerProcess viewer(run, {"--restore-config"}, {{"TARNVALE_NO_MESSAGE_BOX", ""}});
    const auto box = XTool::waitForWindow(fatalTitle, 30);
    ASSERT_TRUE(box) << viewer.errorSoFar();
    // Must come before the check on the render window: an ended process has no windows left, so
    // the next line would then pass without showing anything.
    EXPECT_FALSE(viewer.hasEnded()) << "the viewer must wait for the message to be closed";
    EXPECT_TRUE(XTool::findWindows(windowTitle).empty()) << "the render window outlived the error";
    XTool::focus(*box);
    XTool::key("Return");
    const Outcome outcome = viewer.wait(std::chrono::seconds(20));
    // Reported apart from the exit code, so that a viewer still waiting after 20 seconds is told
    // apart from one that ended with the wrong status.
    EXPECT_FALSE(outcome.timedOut) << "closing the message box did not end the viewer";
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
}

} // namespace
