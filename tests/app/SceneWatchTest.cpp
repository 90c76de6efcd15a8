// The watch on a scene's folders: a change counts once the folders have been quiet for the settle
// time, once; the viewer's own files and hidden files do not count. Times are handed in, so the
// test never waits for the settle time itself; and the kernel queues a folder's event within the
// write or close that causes it, so what a write caused can be taken as soon as it has returned.
#include "SceneWatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using OgreBites::SceneWatch;
using namespace std::chrono_literals;

class SceneWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tarnvale-watch-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name) const { std::ofstream(folder / name) << "changed"; }

    /// Takes what the kernel has queued, all of it seen at `at`.
    static bool seesAChange(SceneWatch& watch, SceneWatch::Clock::time_point at)
    {
        watch.take(at);
        return watch.pending();
    }

    fs::path folder;
};

TEST_F(SceneWatchTest, AChangeCountsOnceItHasSettled)
{
    SceneWatch watch({folder.string()}, {});
    ASSERT_TRUE(watch.problems().empty());
    const SceneWatch::Clock::time_point seen = SceneWatch::Clock::now();
    write("lift.scene");
    ASSERT_TRUE(seesAChange(watch, seen));
    EXPECT_FALSE(watch.settled(seen + SceneWatch::settleTime - 1ms)) << "counted while the export may still write";
    EXPECT_TRUE(watch.settled(seen + SceneWatch::settleTime));
    EXPECT_FALSE(watch.settled(seen + 10 * SceneWatch::settleTime)) << "one change counted twice";
}

TEST_F(SceneWatchTest, ALaterChangeStartsTheWaitAgain)
{
    SceneWatch watch({folder.string()}, {});
    const SceneWatch::Clock::time_point first = SceneWatch::Clock::now();
    write("lift.scene");
    ASSERT_TRUE(seesAChange(watch, first));
    write("lift.material");
    const SceneWatch::Clock::time_point second = first + 200ms;
    watch.take(second);
    EXPECT_FALSE(watch.settled(first + SceneWatch::settleTime));
    EXPECT_TRUE(watch.settled(second + SceneWatch::settleTime));
}

TEST_F(SceneWatchTest, TheViewersOwnFilesAndHiddenFilesDoNotCount)
{
    SceneWatch watch({folder.string()}, {(folder / "Ogre.log").string()});
    const SceneWatch::Clock::time_point seen = SceneWatch::Clock::now();
    write("Ogre.log");
    write(".lift.scene.swp");
    write("tarnvale-20270102_101500123.png");
    // Something that counts, written last, shows when the others have all been reported.
    write("marker");
    ASSERT_TRUE(seesAChange(watch, seen));
    ASSERT_TRUE(watch.settled(seen + SceneWatch::settleTime));

    SceneWatch quiet({folder.string()}, {(folder / "Ogre.log").string()});
    write("Ogre.log");
    write(".lift.scene.swp");
    write("tarnvale-20270102_101500123.png");
    quiet.take(seen);
    EXPECT_FALSE(quiet.pending());
    // The control: a file that counts, taken the same way, is seen.
    write("marker");
    EXPECT_TRUE(seesAChange(quiet, seen));
}

TEST_F(SceneWatchTest, AFolderThatCannotBeWatchedIsNamed)
{
    const SceneWatch watch({(folder / "absent").string()}, {});
    ASSERT_EQ(watch.problems().size(), 1u);
    EXPECT_NE(watch.problems().front().find("absent"), std::string::npos) << watch.problems().front();
}

TEST(SceneWatchNames, TheViewersPicturesAreKnownByTheirName)
{
    EXPECT_TRUE(SceneWatch::isViewerPicture("tarnvale-20270102_101500123.png"));
    EXPECT_FALSE(SceneWatch::isViewerPicture("tarnvale-.png"));
    EXPECT_FALSE(SceneWatch::isViewerPicture("board_diffuse.png"));
    EXPECT_FALSE(SceneWatch::isViewerPicture("tarnvale-notes.txt"));
}

} // namespace
