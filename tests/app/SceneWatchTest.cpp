// The watch on a scene's folders: a change counts once the folders have been quiet for the settle
// time, once; the viewer's own files and hidden files do not count. Times are handed in, so the
// test waits only for the kernel to report the change, never for the settle time itself.
#include "SceneWatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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

    /// Takes what the kernel reports for at most a few seconds, all of it seen at `at`.
    static bool seesAChange(SceneWatch& watch, SceneWatch::Clock::time_point at)
    {
        for (int tries = 0; tries < 100 && !watch.pending(); ++tries)
        {
            watch.take(at);
            if (!watch.pending())
                std::this_thread::sleep_for(20ms);
        }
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
    for (int tries = 0; tries < 50; ++tries)
    {
        watch.take(second);
        std::this_thread::sleep_for(20ms);
    }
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
    std::this_thread::sleep_for(200ms);
    quiet.take(seen);
    EXPECT_FALSE(quiet.pending());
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
