// The viewer on a scene other than the bundled assembly: its menu made from the scene, the
// scene's animations played from it, reading the file again, the view aids and the pictures
// that the P key saves, and the scene's own camera.
#include "PageLayout.h"
#include "Picture.h"
#include "PictureComparison.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

namespace {

using namespace std::chrono_literals;
using TraceReader::Frame;
using ViewerRun::Outcome;
using ViewerRun::RunDirectory;
using ViewerRun::ViewerProcess;

using namespace ViewerSessionLayout;
// Relative to the run directory, so the same text serves to write the file there and as the
// viewer's argument, which it resolves from its working directory.
constexpr const char* sceneFile = "scenes/workshop.scene";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A file that cannot be opened gives an empty string, not an error, so a wrong path first shows in
// the checks that use the text.
std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Reads the scene from the test data directory, not from the run directory, so a test that writes
// a changed copy always starts from the unchanged text.
std::string workshopScene()
{
    return readFile(std::string(TARN_APP_DATA_DIR) + "/workshop.scene");
}

// For tests that run the viewer to its end with ViewerRun::run and then look at what it left. Each
// makes its own RunDirectory; nothing is sent to a window here.
class ViewerWithScene : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!ViewerRun::haveDisplay())
            GTEST_SKIP() << "needs a display (scripts/test.sh starts Xvfb)";
    }
};

// Ninety frames are drawn before the screenshot is judged. The check is only that the middle
// differs from the background, so it needs no stored reference picture.
TEST_F(ViewerWithScene, ShowsTheChessSetOfARealExport)
{
    RunDirectory run("chess");
    run.write("ogre.cfg", ViewerRun::glConfig());
    const std::string scene = std::string(TARN_THIRDPARTY_SCENES_DIR) + "/chess/chess.scene";
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "--frames", "90", "--screenshot", "shot.png", scene});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string shot = run.file("shot.png").string();
    // The board fills the middle of the view, right of the menu panel; the corner is background.
    const Picture::Rgb board = Picture::averageColour(shot, 450, 380, 200, 100);
    // A square of 40 by 40 pixels that ends 20 pixels short of the right and bottom edges.
    const Picture::Rgb corner = Picture::averageColour(shot, windowWidth - 60, windowHeight - 60, 40, 40);
    EXPECT_GT(Picture::difference(board, corner), 40) << "no chessboard in the middle of the picture";
}

// Two frames are asked for on purpose: the viewer must go on past that count until the menu is
// drawn, or the picture would show bare background where the panel belongs.
TEST_F(ViewerWithScene, APictureWithTheMenuWaitsForTheMenuToShowTheScene)
{
    // A scene of nothing but a background reaches its second frame long before the web process
    // has drawn the page.
    RunDirectory run("menu-picture");
    run.write("ogre.cfg", ViewerRun::glConfig());
    // Pure blue is the colour the last check compares with, and the single node gives the menu's
    // node list something to show.
    run.write("empty.scene", R"(<scene formatVersion="1.0"><environment><colourBackground r="0" g="0" b="1"/></environment>
<nodes><node name="Alone"/></nodes></scene>)");
    const std::string trace = run.file("trace.txt").string();
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "--frames", "2", "--screenshot-with-menu", "menu.png", "empty.scene"},
                                           {{"TARNVALE_TRACE_FILE", trace}});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    ASSERT_TRUE(std::filesystem::exists(run.file("menu.png"))) << "exit 0 without the picture";
    std::string told;
    // The page calls the viewer made are replayed in the measured page, so that its panel is laid
    // out with the same content as in the picture.
    for (const std::string& call : TraceReader::pageCalls(trace))
        told += call + "\n";
    const WebUiTest::ElementBox panel = WebUiTest::measurePage(run.file("media/html_gui/").string(), "scene_menu.html",
                                                               windowWidth, windowHeight, {".panel"}, told)
                                            .at(".panel");
    // The lower part of the panel holds the scene's node list: background there means the menu,
    // or the scene in it, was not drawn yet.
    const Picture::Rgb lowerPanel = Picture::averageColour(run.file("menu.png").string(), panel.left + 4,
                                                           panel.top + panel.height * 3 / 4, panel.width - 8, panel.height / 5);
    EXPECT_GT(Picture::difference(lowerPanel, Picture::Rgb{0, 0, 255}), 100);
}

// No frame count is given: the viewer has to end by itself when the load fails, with status 1 and
// the file named on standard error.
TEST_F(ViewerWithScene, AMissingSceneFileEndsWithItsName)
{
    RunDirectory run("missing-scene");
    run.write("ogre.cfg", ViewerRun::glConfig());
    const Outcome outcome = ViewerRun::run(run, {"--restore-config", "nowhere/absent.scene"});
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, "absent.scene")) << outcome.err;
    // A failed start must leave the configuration exactly as it was written.
    EXPECT_EQ(run.read("ogre.cfg"), ViewerRun::glConfig());
}

// The viewer on the workshop scene with the frame trace on, its menu told about the scene.
class SceneSession : public ViewerSession
{
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns from that function only. Without the check below, this
        // one would go on with a run directory that was never made.
        ViewerSession::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(run->file("scenes"));
        run->write(sceneFile, workshopScene());
        start({sceneFile});
        // The window and the first frame come before the page has heard of the scene. Waiting here
        // lets the tests use sceneCalls().back() at once, which needs at least one call.
        ASSERT_TRUE(ViewerRun::waitUntil([&] { return !sceneCalls().empty(); }, 30s))
            << "the menu was never told about the scene\n" << viewer->errorSoFar();
    }

    std::vector<std::string> sceneCalls() const { return pageCallsWith("setScene("); }

    // The box is measured with the page calls traced so far, so a click after the menu has changed
    // still lands on the element's present place. The pointer ends over the view again.
    void click(const std::string& selector)
    {
        const WebUiTest::ElementBox box = boxOf(selector);
        clickInMenu(box.centreX(), box.centreY());
    }
};

// The parts are compared as plain text, so the order of the keys, the missing spaces and numbers
// such as 2 instead of 2.0 all count. Vice and Lamp must stand inside Bench's children, in the
// file's order.
TEST_F(SceneSession, TheMenuIsMadeFromTheScene)
{
    const std::string call = sceneCalls().back();
    EXPECT_TRUE(contains(call, R"("file":"workshop.scene")")) << call;
    EXPECT_TRUE(contains(call, R"({"name":"Bench","children":[{"name":"Vice","children":[]},{"name":"Lamp","children":[]}]})"))
        << call;
    EXPECT_TRUE(contains(call, R"("animations":[{"name":"slide","length":2},{"name":"swing","length":3}])")) << call;
    EXPECT_TRUE(contains(call, R"("cameras":["TopCam"])")) << call;
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, TheMenuPlaysAnAnimationForwardsBackwardsAndPausesIt)
{
    // Keys 1 and 2 and the trace follow the first animation by name, "slide".
    click(R"([data-animation="slide"][data-action="forward"])");
    // The animation is 2 long, so a position above 1.0 is past its middle and cannot be the first
    // moment after the click.
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.enabled && f.forward && f.anim > 1.0; }))
        << "forward did not play the animation: " << now().anim;
    click(R"([data-animation="slide"][data-action="backward"])");
    // Read after the click has returned, when frames have already passed. From 1.5, say, the
    // position must fall below 1.3; the forward flag is checked too, since a low position alone
    // does not tell the direction.
    const double reversedAt = now().anim;
    ASSERT_TRUE(waitFor([&](const Frame& f) { return !f.forward && f.anim < reversedAt - 0.2; }))
        << "backward did not reverse it";
    click(R"([data-animation="slide"][data-action="pause"])");
    ASSERT_TRUE(waitFor([](const Frame& f) { return !f.enabled; })) << "pause did not stop it";
    EXPECT_TRUE(waitForPageCall(R"(setAnimation({"name":"slide","status":"paused"}))"))
        << "the menu was not told that the animation is paused";
    EXPECT_EQ(quit().exitCode, 0);
}

// Follows one node through the page's three answers: selected, listed as hidden, and marked so in
// the selection panel. The two pictures then show that the 3D view followed and not only the menu.
TEST_F(SceneSession, ANodePickedInTheMenuIsSelectedAndCanBeHidden)
{
    const std::string before = saveAPicture();
    click(R"([data-node="Vice"] .node-name)");
    EXPECT_TRUE(waitForPageCall(R"(setSelection({"name":"Vice"}))")) << "the pick did not select the node";
    click("#toggle-visible");
    EXPECT_TRUE(waitForPageCall(R"(setHiddenNodes(["Vice"]))")) << "Hide did not hide the node";
    // The compound selector fits only while the panel carries the hidden mark, and a height above
    // 0 means that it is laid out.
    EXPECT_GT(boxOf("#selection.hidden-node").height, 0) << "the selection does not say it is hidden";
    // The jaw, hidden now, and its box were in the picture before.
    EXPECT_TRUE(Picture::differBeyondRenderNoise(before, saveAPicture())) << "the hidden node is still drawn";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, ReloadReadsTheChangedFileAndKeepsTheCamera)
{
    // Button 5 is the wheel turned down. It moves the camera away from its starting distance, so
    // that a reload which put the camera back would be noticed.
    XTool::click(5);
    XTool::click(5);
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.distance > 0; }));
    const unsigned long settled = now().frame;
    // Lets more than ten frames pass, so that the distance is read once the zoom has run out and
    // not on its way.
    waitFor([&](const Frame& f) { return f.frame > settled + 10; });
    const double distance = now().distance;

    // Puts a new node in front of Lamp. Were the pattern not found, the text would stay the same
    // and the check for Drawer would fail.
    const std::string changed = std::regex_replace(
        workshopScene(), std::regex(R"(<node name="Lamp">)"),
        R"(<node name="Drawer"><position x="0" y="1" z="4"/></node><node name="Lamp">)");
    run->write(sceneFile, changed);
    // Counted before the key, because the call from the start is still in the trace: only a
    // growing count shows that the file was read again.
    const size_t before = sceneCalls().size();
    XTool::key("F5");
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return sceneCalls().size() > before; }, 20s))
        << "F5 did not read the scene again\n" << viewer->errorSoFar();
    EXPECT_TRUE(contains(sceneCalls().back(), R"("name":"Drawer")")) << sceneCalls().back();
    // One percent either way: a distance of 20 may come back as 19.8 to 20.2.
    EXPECT_NEAR(now().distance, distance, distance * 0.01) << "the camera moved on reload";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, ThePageHearsOfTheViewAidsOnceAndOfTheFlagsWithEveryLoad)
{
    const size_t scenes = sceneCalls().size();
    const size_t flags = pageCallsWith("setViewFlags(").size();
    XTool::key("F5");
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return sceneCalls().size() > scenes; }, 20s))
        << "F5 did not read the scene again\n" << viewer->errorSoFar();
    // The count covers the trace from the viewer's start, so a list sent again after F5 would make
    // it 2.
    EXPECT_EQ(pageCallsWith("setViewAids(").size(), 1u) << "the list of view aids was sent again with the scene";
    EXPECT_GT(pageCallsWith("setViewFlags(").size(), flags) << "the reloaded scene's flags were not sent";
    EXPECT_EQ(quit().exitCode, 0);
}

// Checks the camera twice after the reload: by what the page was told last and by the picture
// itself, as either could go back to the orbit camera without the other.
TEST_F(SceneSession, ReloadKeepsTheScenesCameraThatTheViewLooksThrough)
{
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":"TopCam"}))"));
    const std::string before = saveAPicture();
    const size_t scenes = sceneCalls().size();
    XTool::key("F5");
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return sceneCalls().size() > scenes; }, 20s))
        << "F5 did not read the scene again\n" << viewer->errorSoFar();
    // Looks at the last call only. It holds whether the reload names TopCam again or says nothing
    // of the camera, and fails when another camera is named after it.
    EXPECT_TRUE(contains(pageCallsWith("setCamera(").back(), R"("name":"TopCam")"))
        << "the menu says the view went back to the orbit camera";
    EXPECT_TRUE(TarnTest::WithinTolerance(before, saveAPicture())) << "the view is no longer TopCam's";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, EveryViewKeyChangesThePictureThatPSaves)
{
    std::string previous = saveAPicture();
    ASSERT_FALSE(previous.empty()) << "P saved no picture";
    EXPECT_EQ(Picture::size(previous), std::make_pair(windowWidth, windowHeight));
    // The effects add up, as no key is pressed a second time; each picture is therefore compared
    // with the one just before it, not with the first. The "c" comes last because it leaves the
    // orbit camera, whose projection KP_5 switches.
    for (const char* key : {"w", "b", "g", "a", "KP_5", "c"})
    {
        XTool::key(key);
        const std::string picture = saveAPicture();
        ASSERT_FALSE(picture.empty()) << "P saved no picture after " << key;
        EXPECT_TRUE(Picture::differBeyondRenderNoise(previous, picture)) << "key " << key << " changed nothing";
        previous = picture;
    }
    // Standard output is looked at only after the viewer has ended, when the outcome holds it.
    const Outcome outcome = quit();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "tarnvale: screenshot saved to " + run->path().string())) << outcome.out;
}

TEST_F(SceneSession, TabHidesTheMenuAndGivesItsPlaceToTheView)
{
    ASSERT_TRUE(now().menuShown);
    XTool::key("Tab");
    ASSERT_TRUE(waitFor([](const Frame& f) { return !f.menuShown; })) << "Tab did not hide the menu";
    // Hidden, the window shows the 3D view alone: the same picture as P's.
    EXPECT_TRUE(TarnTest::WithinTolerance(saveAPicture("shift+p"), saveAPicture("p")))
        << "the window still shows the menu, or the view is not centred on the whole window";
    // The wheel where the panel was zooms the view.
    const double distance = now().distance;
    // Measured from the page and not from the window, so the panel's place is known although the
    // menu is hidden.
    const int panelX = boxOf(".panel").centreX();
    XTool::moveInSteps(window, viewX, viewY, panelX, viewY);
    XTool::click(5);
    XTool::click(5);
    // Either direction counts: the test asks whether the wheel reached the view, not which way it
    // zooms.
    EXPECT_TRUE(waitFor([&](const Frame& f) { return std::abs(f.distance - distance) > distance * 0.01; }))
        << "the wheel over the hidden menu did not reach the view";
    // The pointer goes back to the spot where later moves assume that it starts.
    XTool::moveInSteps(window, panelX, viewY, viewX, viewY);
    XTool::key("Tab");
    EXPECT_TRUE(waitFor([](const Frame& f) { return f.menuShown; })) << "Tab did not bring the menu back";
    EXPECT_EQ(quit().exitCode, 0);
}

// With the menu, the scene's centre is in the middle of the window right of the panel; the 3D
// view alone is the same picture, moved to be centred on the whole of it.
class CentredBesideThePanel : public SceneSession, public testing::WithParamInterface<const char*>
{
};

// Saves the view alone and the window with the menu, then compares two equally large cuts, one
// moved by the distance the centre should have moved. They match only if the scene moved by just
// that much.
TEST_P(CentredBesideThePanel, InBothProjections)
{
    if (std::string(GetParam()) == "orthographic")
    {
        XTool::key("KP_5");
        // The pictures must not be taken before the switch has reached the page, or this case
        // would repeat the perspective one.
        ASSERT_TRUE(waitForPageCall(R"("ortho":true)"));
    }
    const std::string alone = saveAPicture("p");
    const std::string withMenu = saveAPicture("shift+p");
    // The viewer can end here: the boxes below are measured from the trace and the page files,
    // which stay until TearDown.
    EXPECT_EQ(quit().exitCode, 0);
    // The menu leaves the view the window right of its panel: the centre moves by half the
    // panel and its margin. Rows clear of the cards on the right and of P's note over the bottom.
    const std::vector<std::string> notes = pageCallsWith("showNote(");
    ASSERT_FALSE(notes.empty()) << "P showed no note";
    const WebUiTest::ElementBox panel = boxOf(".panel");
    // The stats card shows too: its figures come twice a second, without a trace line.
    const WebUiTest::ElementBox cards = boxOf(".side", "setStats({frameMs: 3, triangles: 10, batches: 5});");
    const WebUiTest::ElementBox note = boxOf("#note", notes.front());
    // With a panel from 10 to 310, the free part of a window 1024 wide has its centre at 667
    // instead of 512, which is a shift of 155.
    const int shift = (panel.left + panel.width) / 2;
    const int top = cards.top + cards.height + 10;
    // In the same example the cut is 694 wide: it runs from 165 to 859 in the view alone and from
    // 320 to 1014 beside the panel, so 10 pixels stay free at either end.
    const int width = windowWidth - 2 * shift - 20;
    const int height = note.top - 10 - top;
    const std::string middle = Picture::crop(alone, shift + 10, top, width, height, run->file("middle.png").string());
    const std::string besidePanel =
        Picture::crop(withMenu, 2 * shift + 10, top, width, height, run->file("beside.png").string());
    // A control: a cut from the wrong place must look different. In an even picture any shift
    // would pass the check that follows.
    ASSERT_TRUE(Picture::differBeyondRenderNoise(
        middle, Picture::crop(alone, 10, top, width, height, run->file("left.png").string())))
        << "the picture shows too little of the scene to tell where it is";
    EXPECT_TRUE(TarnTest::WithinTolerance(middle, besidePanel))
        << "the " << GetParam() << " view is not centred beside the panel";
}

// Two separate runs of the viewer. Only "orthographic" is compared in the test; any other value
// leaves the projection as it starts.
INSTANTIATE_TEST_SUITE_P(Views, CentredBesideThePanel, testing::Values("perspective", "orthographic"));

// The same view drawn by tarnscene, off screen: the scene alone, through the scene's camera.
std::string renderThroughTopCam(const RunDirectory& run, int width = windowWidth, int height = windowHeight)
{
    const std::string picture = run.file("reference.png").string();
    // The paths are quoted for the shell, and standard error joins the output so that a failure's
    // text appears in the test's message.
    const std::string command = std::string("'") + TARNSCENE_PATH + "' render '" + run.file(sceneFile).string() +
                                "' --camera TopCam --option DEFAULT_LIGHTING --size " + std::to_string(width) +
                                "x" + std::to_string(height) + " --output '" + picture + "' 2>&1";
    const std::string said = XTool::capture(command);
    // An EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value. After
    // a failure the path is still returned.
    EXPECT_TRUE(contains(said, "ok: wrote")) << said;
    return picture;
}

TEST_F(SceneSession, PSavesTheSceneWithoutTheMenuOrTheCursor)
{
    // The scene's own camera, so that another program can draw the very same view.
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":"TopCam"}))"));
    // The cursor rests on the bench, in the middle of the picture.
    XTool::moveInSteps(window, viewX, viewY, windowWidth / 2, windowHeight / 2);
    // Both pictures are taken with the pointer at rest in the middle, so that a cursor drawn into
    // either would lie in the patch checked below.
    const std::string picture = saveAPicture("p");
    const std::string windowPicture = saveAPicture("shift+p");
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(windowPicture.empty());
    EXPECT_EQ(quit().exitCode, 0);

    const std::string reference = renderThroughTopCam(*run);
    EXPECT_TRUE(TarnTest::WithinTolerance(picture, reference)) << "P's picture is not the scene alone";
    // Where the cursor was: the bench as the reference draws it.
    const int x = windowWidth / 2;
    const int y = windowHeight / 2;
    // The patch is only 24 by 24 pixels, starting at the pointer's position, so that even a small
    // cursor would weigh on its average colour.
    EXPECT_LT(Picture::difference(Picture::averageColour(picture, x, y, 24, 24),
                                  Picture::averageColour(reference, x, y, 24, 24)), 8)
        << "the cursor is in P's picture";
    // This picture also holds the menu, so it can be compared with the reference only in the patch
    // and not as a whole.
    EXPECT_LT(Picture::difference(Picture::averageColour(windowPicture, x, y, 24, 24),
                                  Picture::averageColour(reference, x, y, 24, 24)), 8)
        << "the cursor is in Shift+P's picture";
    EXPECT_FALSE(TarnTest::WithinTolerance(windowPicture, reference)) << "Shift+P's picture has no menu";
}

// The reference is drawn at the new size too, so the comparison covers the camera's shape as well
// as the picture's size.
TEST_F(SceneSession, TheScenesCameraTakesTheShapeOfTheResizedWindow)
{
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":"TopCam"}))"));
    const int width = 800;
    const int height = 450;
    XTool::resize(window, width, height);
    // Both sizes must be in the trace before the key is sent, or the picture could still have the
    // old shape.
    ASSERT_TRUE(waitFor([&](const Frame& f) { return f.mouseWidth == width && f.mouseHeight == height; }))
        << "the viewer did not take the new size";
    const std::string picture = saveAPicture("p");
    ASSERT_EQ(Picture::size(picture), std::make_pair(width, height));
    EXPECT_EQ(quit().exitCode, 0);
    EXPECT_TRUE(TarnTest::WithinTolerance(picture, renderThroughTopCam(*run, width, height)))
        << "TopCam's view is stretched or cut in the resized window";
}

TEST_F(SceneSession, OrthoShowsTheProjectionOfTheCameraInUse)
{
    XTool::key("KP_5");
    ASSERT_TRUE(waitForPageCall(R"("ortho":true)")) << "keypad 5 did not switch the orbit camera to ortho";
    // The press of keypad 5 has already left a call with "ortho":true. Without waiting for a newer
    // one, the last check could read that.
    const size_t before = pageCallsWith("setViewFlags(").size();
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":"TopCam"}))"));
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return pageCallsWith("setViewFlags(").size() > before; }, 10s))
        << "the menu's view flags were not told again for the scene's camera";
    EXPECT_TRUE(contains(pageCallsWith("setViewFlags(").back(), R"("ortho":false)"))
        << "Ortho stays lit for a perspective scene camera";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, TheWireframeShowsThroughTheScenesCameraToo)
{
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":"TopCam"}))"));
    const std::string solid = saveAPicture();
    // Each W here is a toggle: on through TopCam, then off, then on again while the orbit camera
    // is in use.
    XTool::key("w");
    ASSERT_TRUE(waitForPageCall(R"("wireframe":true)"));
    EXPECT_TRUE(Picture::differBeyondRenderNoise(solid, saveAPicture())) << "W changed nothing through TopCam";
    // Switched on through the orbit camera, it stays on through the next one.
    XTool::key("w");
    XTool::key("c");
    ASSERT_TRUE(waitForPageCall(R"(setCamera({"name":""}))"));
    XTool::key("w");
    XTool::key("c");
    // The first change to TopCam is still in the trace, so waiting for its text would succeed at
    // once; the last call has to name it.
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return contains(pageCallsWith("setCamera(").back(), "TopCam"); }, 10s));
    // Compared with the solid picture taken through the same camera, so a difference comes from
    // the drawing mode and not from the viewpoint.
    EXPECT_TRUE(Picture::differBeyondRenderNoise(solid, saveAPicture())) << "the wireframe did not come along";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(SceneSession, TheCameraKeyGoesThroughTheScenesCamerasAndBack)
{
    // The page hears of the orbit camera at the start too: only calls after the key count.
    auto pressAndWaitForCamera = [&](const std::string& camera) {
        // With 12 calls traced before the key, the search starts at the thirteenth. The clamp
        // below keeps the start inside the list, should a later reading hold fewer calls.
        const size_t before = TraceReader::pageCalls(trace).size();
        XTool::key("c");
        return ViewerRun::waitUntil(
            [&] {
                const std::vector<std::string> calls = TraceReader::pageCalls(trace);
                return std::any_of(calls.begin() + static_cast<long>(std::min(before, calls.size())), calls.end(),
                                   [&](const std::string& c) {
                                       return contains(c, "setCamera({\"name\":\"" + camera + "\"})");
                                   });
            },
            10s);
    };
    // The scene has this one camera, so the second press completes the round; the empty name
    // stands for the orbit camera.
    EXPECT_TRUE(pressAndWaitForCamera("TopCam"));
    EXPECT_TRUE(pressAndWaitForCamera("")) << "the orbit camera did not come back";
    EXPECT_EQ(quit().exitCode, 0);
}

} // namespace

namespace {

using WarningSession = ViewerSession;

// Uses the plain session, which starts no viewer in SetUp, because the scene has to be altered
// before the first load.
TEST_F(WarningSession, TheLoadsWarningsReachTheMenuWithTheirPlace)
{
    std::filesystem::create_directories(run->file("scenes"));
    run->write(sceneFile, std::regex_replace(workshopScene(), std::regex(R"(<node name="Vice">)"),
                                             R"(<node name="Vice" colour="red">)"));
    start({sceneFile});
    // The page gets JSON, so the quotes around the attribute's name appear with backslashes. The
    // text stops where the place begins, as a path comes first there.
    EXPECT_TRUE(waitForPageCall(R"({"text":"unknown attribute \"colour\"","place":")"))
        << "the menu was not told of the unknown attribute";
    // The attribute is added within Vice's own line, so the numbering stays that of
    // workshop.scene. Lines added above that node in the data file would change the 21.
    EXPECT_TRUE(waitForPageCall(R"(workshop.scene:21:)")) << "the warning came without its line";
    EXPECT_EQ(quit().exitCode, 0);
}

} // namespace
