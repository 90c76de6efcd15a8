// Looking into a scene of one's own: a click picks the part under the pointer, the middle button
// (or Shift and the right one) pans, F and a double click on a tree row frame a node, the view
// stands on the scene's up axis and U switches it, every entity's skeletal animations play from
// the menu, and the start framing keeps what an animation moves in the picture.
//
// The parts are found in the pictures by their flat marker colours (tests/data/app/marker.material),
// so that the tests click where the part really is, however the view is framed.
#include "PageLayout.h"
#include "PictureComparison.h"
#include "TraceReader.h"
#include "ViewerRun.h"
#include "ViewerSession.h"
#include "XTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

namespace {

using namespace std::chrono_literals;
using TarnTest::Rgb;
using TarnTest::RgbPicture;
using TraceReader::Frame;

using namespace ViewerSessionLayout;

const Rgb red{255, 0, 0};
const Rgb blue{0, 0, 255};
// A marker colour drawn over the background keeps within this of itself at the parts' edges.
constexpr int markerTolerance = 60;

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string appData(const std::string& name)
{
    return readFile(std::string(TARN_APP_DATA_DIR) + "/" + name);
}

/// Where the pixels of a colour are in a picture.
struct Extent
{
    long pixels = 0;
    long picturePixels = 1;
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
    /// The part of the picture the colour covers, whatever the window's size.
    double share() const { return static_cast<double>(pixels) / static_cast<double>(picturePixels); }
};

Extent extentOf(const RgbPicture& picture, const Rgb& colour)
{
    Extent extent;
    extent.picturePixels = static_cast<long>(picture.Width()) * picture.Height();
    extent.left = picture.Width();
    extent.top = picture.Height();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (TarnTest::ChannelDifference(picture.At(x, y), colour) <= markerTolerance)
            {
                ++extent.pixels;
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
            }
    return extent;
}

Extent extentOf(const std::string& file, const Rgb& colour)
{
    return extentOf(RgbPicture::Read(file), colour);
}

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// The viewer on a scene of tests/data/app copied into the run directory with the marker
// materials, the frame trace on, its menu told about the scene.
class InspectSession : public ViewerSession
{
protected:
    void startOn(const std::string& scene, const std::vector<std::string>& more = {})
    {
        std::filesystem::create_directories(run->file("scenes"));
        run->write("scenes/" + scene, appData(scene));
        run->write("scenes/marker.material", appData("marker.material"));
        std::vector<std::string> arguments{"scenes/" + scene};
        arguments.insert(arguments.end(), more.begin(), more.end());
        startWithTheMenu(arguments);
    }

    // The camera eases towards its goal: once it has stopped, the trace shows where it ended.
    void waitForTheCamera()
    {
        double last = now().distance;
        ViewerRun::waitUntil(
            [&] {
                settle();
                const double distance = now().distance;
                const bool still = std::abs(distance - last) < 1e-4 * std::max(1.0, distance);
                last = distance;
                return still;
            },
            20s);
        const Frame frame = now();
        cameraHold = {frame.cameraX, frame.cameraY, frame.cameraZ};
        ViewerRun::waitUntil(
            [&] {
                settle();
                const Frame f = now();
                const bool still = near(f.cameraX, cameraHold[0], 1e-3) && near(f.cameraY, cameraHold[1], 1e-3) &&
                                   near(f.cameraZ, cameraHold[2], 1e-3);
                cameraHold = {f.cameraX, f.cameraY, f.cameraZ};
                return still;
            },
            20s);
    }

    void clickInView(int x, int y)
    {
        XTool::moveInSteps(window, viewX, viewY, x, y);
        XTool::click(1);
        settle();
        XTool::moveInSteps(window, x, y, viewX, viewY);
    }

    void dragInView(int button, int dx, int dy)
    {
        XTool::buttonDown(button);
        XTool::moveInSteps(window, viewX, viewY, viewX + dx, viewY + dy, 10);
        XTool::buttonUp(button);
        settle();
        XTool::moveInSteps(window, viewX + dx, viewY + dy, viewX, viewY);
    }

    bool selected(const std::string& node)
    {
        return waitForPageCall(R"(setSelection({"name":")" + node + R"("}))", 5s);
    }


    std::array<double, 3> cameraHold{};
};

TEST_F(InspectSession, AClickOnAPartSelectsItsNodeAndAClickOnNothingClearsIt)
{
    startOn("parts.scene");
    // What the window shows: the parts where a click finds them.
    const std::string picture = saveAPicture("shift+p");
    const Extent redPart = extentOf(picture, red);
    const Extent bluePart = extentOf(picture, blue);
    ASSERT_GT(redPart.share(), 0.001) << "no red part in " << picture;
    ASSERT_GT(bluePart.share(), 0.001) << "no blue part in " << picture;

    clickInView(redPart.centreX(), redPart.centreY());
    EXPECT_TRUE(selected("RedPart")) << "the click on the red part did not select it";
    EXPECT_GT(boxOf(R"([data-node="RedPart"].selected)").height, 0) << "the tree does not mark the red part";

    clickInView(bluePart.centreX(), bluePart.centreY());
    EXPECT_TRUE(selected("BluePart")) << "the click on the blue part did not select it";

    // Between the two parts: the background.
    const size_t before = pageCallsWith("setSelection(null)").size();
    clickInView(redPart.centreX(), (redPart.bottom + bluePart.top) / 2);
    EXPECT_TRUE(ViewerRun::waitUntil([&] { return pageCallsWith("setSelection(null)").size() > before; }, 5s))
        << "the click on empty space did not clear the selection";
    EXPECT_EQ(quit().exitCode, 0) << "Escape no longer ends the viewer";
}

TEST_F(InspectSession, AMiddleDragAndAShiftRightDragPanTheOrbitCentre)
{
    startOn("parts.scene");
    const Frame start = now();
    // The view looks along -Z from the front: a drag to the right brings the scene with it, so
    // the centre moves to -X; the camera goes along.
    dragInView(2, 120, 0);
    EXPECT_TRUE(waitFor([&](const Frame& f) { return f.centreX < start.centreX - 0.5; }))
        << "the middle drag did not pan: centre x " << now().centreX;
    EXPECT_NEAR(now().centreY, start.centreY, 0.05) << "a sideways drag moved the centre up or down";
    EXPECT_NEAR(now().distance, start.distance, start.distance * 1e-3) << "the pan changed the distance";

    const Frame panned = now();
    XTool::keyDown("shift");
    dragInView(3, 0, 100);
    XTool::keyUp("shift");
    // A drag downwards takes the scene down: the centre goes up.
    EXPECT_TRUE(waitFor([&](const Frame& f) { return f.centreY > panned.centreY + 0.5; }))
        << "Shift and the right button did not pan: centre y " << now().centreY;
    EXPECT_NEAR(now().centreX, panned.centreX, 0.05);
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(InspectSession, FFramesTheSelectionAndThenTheWholeScene)
{
    startOn("parts.scene");
    const Frame whole = now();
    const Extent redPart = extentOf(saveAPicture("shift+p"), red);
    ASSERT_GT(redPart.share(), 0.001);
    clickInView(redPart.centreX(), redPart.centreY());
    ASSERT_TRUE(selected("RedPart"));

    XTool::key("f");
    // The red square is 2 x 2 around (0, 3, 0).
    EXPECT_TRUE(waitFor([](const Frame& f) { return near(f.centreX, 0, 0.01) && near(f.centreY, 3, 0.01); }))
        << "F did not centre the red part: " << now().centreX << ", " << now().centreY;
    waitForTheCamera();
    EXPECT_LT(now().distance, whole.distance * 0.7) << "F did not come closer to the part";
    const Extent framed = extentOf(saveAPicture("shift+p"), red);
    EXPECT_GT(framed.pixels, redPart.pixels * 2) << "the framed part does not fill more of the view";
    EXPECT_GT(framed.left, 0);
    EXPECT_GT(framed.top, 0);

    // Nothing selected: the whole scene again.
    clickInView(framed.right + 60, viewY);
    ASSERT_TRUE(waitForPageCall("setSelection(null)"));
    XTool::key("f");
    EXPECT_TRUE(waitFor([&](const Frame& f) {
        return near(f.centreY, whole.centreY, 0.01) && near(f.distance, whole.distance, whole.distance * 0.01);
    })) << "F without a selection did not frame the whole scene";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(InspectSession, ReadingTheSceneAgainKeepsTheCentreThatFAndAPanGaveTheView)
{
    startOn("parts.scene", {"--no-watch"});
    const Extent redPart = extentOf(saveAPicture("shift+p"), red);
    ASSERT_GT(redPart.share(), 0.001);
    clickInView(redPart.centreX(), redPart.centreY());
    ASSERT_TRUE(selected("RedPart"));
    XTool::key("f");
    ASSERT_TRUE(waitFor([](const Frame& f) { return near(f.centreY, 3, 0.01); })) << "F did not frame the red part";
    dragInView(2, 120, 0);
    for (int notch = 0; notch < 10; ++notch)
        XTool::click(4);
    waitForTheCamera();
    const Frame looked = now();
    ASSERT_LT(looked.centreX, -0.1) << "the middle drag did not pan";
    // Nearer than the whole scene's orbit may come: the radius of the two parts, sqrt(10).
    ASSERT_LT(looked.distance, 3.0) << "the wheel did not come near enough";

    XTool::key("F5");
    ASSERT_TRUE(ViewerRun::waitUntil([&] { return TraceReader::notes(trace, "reloaded") >= 1; }, 30s))
        << "F5 did not read the scene again\n" << viewer->errorSoFar();
    settle();
    const Frame reread = now();
    EXPECT_NEAR(reread.centreX, looked.centreX, 0.01) << "the pan was lost";
    EXPECT_NEAR(reread.centreY, looked.centreY, 0.01) << "the framing's centre was lost";
    EXPECT_NEAR(reread.distance, looked.distance, looked.distance * 0.01) << "the camera went out to the scene's limits";
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(InspectSession, ADoubleClickOnATreeRowFramesItsNode)
{
    startOn("parts.scene");
    const WebUiTest::ElementBox row = boxOf(R"([data-node="BluePart"] .node-name)");
    XTool::moveInSteps(window, viewX, viewY, row.centreX(), row.centreY());
    XTool::doubleClick();
    // The blue square is 2 x 2 around (0, -1, 0).
    EXPECT_TRUE(waitFor([](const Frame& f) { return near(f.centreX, 0, 0.01) && near(f.centreY, -1, 0.01); }))
        << "the double click did not frame the blue part: " << now().centreY;
    EXPECT_TRUE(selected("BluePart"));
    XTool::moveInSteps(window, row.centreX(), row.centreY(), viewX, viewY);
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(InspectSession, AZUpSceneStandsUprightAndTheMenuSaysZ)
{
    startOn("column_z_up.scene");
    const std::string picture = saveAPicture();
    const Extent column = extentOf(picture, red);
    ASSERT_GT(column.share(), 0.001) << "no column in " << picture;
    // 2 wide and 10 high.
    EXPECT_GT(column.height(), 3 * column.width()) << "the column does not stand: " << column.width() << " x "
                                                   << column.height() << " in " << picture;
    EXPECT_TRUE(waitForPageCall(R"(setUpAxis({"up":"z","fromFile":true}))"));
    EXPECT_EQ(quit().exitCode, 0);
}

TEST_F(InspectSession, TheFramingKeepsAPartThatItsAnimationRaisesInThePicture)
{
    startOn("raised_part.scene");
    const std::string atStart = saveAPicture();
    const Extent start = extentOf(atStart, red);
    ASSERT_GT(start.share(), 0.0001) << "the part is not in the first picture " << atStart;
    // Key 1 plays the scene's one animation to its end, where it stays.
    XTool::key("1");
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.anim >= 2.0; })) << "the animation did not play";
    settle();
    const std::string raised = saveAPicture();
    const Extent end = extentOf(raised, red);
    EXPECT_GT(end.pixels, start.pixels / 2) << "the raised part left the picture " << raised;
    EXPECT_GT(end.top, 0) << "the raised part reaches the window's top edge in " << raised;
    EXPECT_LT(end.bottom, start.top) << "the part did not rise";
    EXPECT_EQ(quit().exitCode, 0);
}

/// The open 3D view between the menu's panel and its status cards, where only the scene draws (the
/// cards' texts differ: the load's group is another after a reading again, the figures change),
/// as the page places them, ten pixels clear of either.
RgbPicture openView(const std::string& file, const WebUiTest::ElementBox& panel, const WebUiTest::ElementBox& cards)
{
    const int left = panel.left + panel.width + 10;
    const int width = cards.left - 10 - left;
    const std::string part = file + ".view.png";
    XTool::capture("convert '" + file + "' -crop " + std::to_string(width) + "x" + std::to_string(windowHeight) + "+" +
                   std::to_string(left) + "+0 +repage '" + part + "'");
    return RgbPicture::Read(part);
}

// The viewer on a scene whose pictures are compared in the open 3D view alone.
class OpenViewSession : public InspectSession
{
protected:
    ::testing::AssertionResult openViewsWithinTolerance(const std::string& expected, const std::string& actual) const
    {
        const WebUiTest::ElementBox panel = boxOf(".panel");
        const WebUiTest::ElementBox cards = boxOf(".side");
        return TarnTest::WithinTolerance(openView(expected, panel, cards), openView(actual, panel, cards));
    }
};

// The robot of a real example scene, whose mesh carries a skeleton with five animations.
class SkeletalSession : public OpenViewSession
{
};

TEST_F(SkeletalSession, TheRobotsSkeletalAnimationsAreListedAndWalkMovesIt)
{
    start({std::string(TARN_THIRDPARTY_SCENES_DIR) + "/ogre-example/example.scene"});
    ASSERT_TRUE(waitForPageCall("setScene(", 30s)) << viewer->errorSoFar();
    const std::string scene = pageCallsWith("setScene(").back();
    for (const char* name : {"Robot: Idle", "Robot: Shoot", "Robot: Slump", "Robot: Walk"})
        EXPECT_NE(scene.find(std::string(R"({"name":")") + name + R"(","length":)"), std::string::npos)
            << name << " is not listed: " << scene;
    EXPECT_NE(scene.find(R"("animations":5})"), std::string::npos) << "the header does not count them: " << scene;
    ASSERT_TRUE(waitFor([](const Frame& f) { return f.menuUploads > 0; }, 30s));
    settle();

    const WebUiTest::ElementBox forward = boxOf(R"([data-animation="Robot: Walk"][data-action="forward"])");
    clickInMenu(forward.centreX(), forward.centreY());
    ASSERT_TRUE(waitForPageCall(R"(setAnimation({"name":"Robot: Walk","status":"playing-forward"}))"))
        << "Walk did not start";
    const std::string first = saveAPicture();
    settle();
    settle();
    const std::string second = saveAPicture();
    // Only the open 3D view: the cards' figures change from one picture to the next.
    EXPECT_FALSE(openViewsWithinTolerance(first, second)) << "the robot did not move between " << first << " and " << second;
    EXPECT_EQ(quit().exitCode, 0);
}

// The ilmendur export was made in a program with Z up but does not say so. U stands the view on
// Z and reads the scene again on it (its default light comes from above then): the picture is the
// one of the same file saying upAxis="z", within the render suite's tolerance, and far from the
// one before U.
class UpAxisSession : public OpenViewSession
{
protected:
    void copyExport(const std::string& folder, bool sayZUp)
    {
        const std::filesystem::path source = std::string(TARN_THIRDPARTY_SCENES_DIR) + "/ilmendur";
        std::filesystem::create_directories(run->file(folder));
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::copy_file(entry.path(), run->file(folder) / entry.path().filename());
        if (sayZUp)
            run->write(folder + "/testscene.scene",
                       std::regex_replace(readFile(run->file(folder + "/testscene.scene").string()),
                                          std::regex("<scene "), R"(<scene upAxis="z" )"));
    }

    /// The picture of the scene once the menu shows, after U when asked (and the reading again
    /// on the new axis that U starts).
    std::string pictureOf(const std::string& scene, bool pressU)
    {
        start({scene});
        EXPECT_TRUE(waitForPageCall("setScene(", 30s)) << viewer->errorSoFar();
        EXPECT_TRUE(waitFor([](const Frame& f) { return f.menuUploads > 0; }, 30s)) << "the menu was never drawn";
        if (pressU)
        {
            XTool::key("u");
            EXPECT_TRUE(ViewerRun::waitUntil([&] { return TraceReader::notes(trace, "reloaded") > 0; }, 20s))
                << "U did not read the scene again";
        }
        settle();
        settle();
        const std::string picture = saveAPicture();
        const std::string kept = run->file(std::filesystem::path(scene).parent_path().string() + "-" +
                                           (pressU ? "u" : "as-loaded") + ".png")
                                     .string();
        std::filesystem::rename(picture, kept);
        EXPECT_EQ(quit().exitCode, 0);
        return kept;
    }
};

TEST_F(UpAxisSession, UStandsTheIlmendurExportUpAsIfItsFileSaidZ)
{
    copyExport("exported", false);
    copyExport("zup", true);
    const std::string reference = pictureOf("zup/testscene.scene", false);
    const std::string asExported = pictureOf("exported/testscene.scene", false);
    const std::string afterU = pictureOf("exported/testscene.scene", true);
    EXPECT_FALSE(openViewsWithinTolerance(reference, asExported))
        << "the export without upAxis already looks as with Z up: " << asExported;
    EXPECT_TRUE(openViewsWithinTolerance(reference, afterU))
        << "after U the export does not look as with Z up: " << afterU << " against " << reference;
    EXPECT_TRUE(waitForPageCall(R"(setUpAxis({"up":"z","fromFile":false}))")) << "the menu was not told";
}

} // namespace
