/*
 * Checks the folder list made for a scene: the scene's own folder first, then the extra ones,
 * absolute and without repeats. A scratch tree on disk lets links and relative names be tried for
 * real.
 */
#include "view/SceneFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A scratch tree: scenes/, textures/ and a link to scenes/ called again/.
class SceneFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/tarn-folders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "textures");
        fs::create_directory_symlink(root / "scenes", root / "again");
    }
    // Removes the link again/ itself without following it.
    void TearDown() override { fs::remove_all(root); }

    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(SceneFolders, TheScenesFolderComesFirstAndEachFolderOnce)
{
    // Four of the extra names lead to scenes/: plainly, with a trailing slash, through .. and
    // through the link.
    const std::vector<std::string> folders = TarnView::sceneResourceFolders(
        at("scenes/chess.scene"),
        {at("textures"), at("scenes"), at("scenes/"), at("textures/../scenes"), at("again"), at("textures")});
    EXPECT_EQ(folders, (std::vector<std::string>{at("scenes"), at("textures")}));
}

TEST_F(SceneFolders, RelativeNamesAreMadeAbsolute)
{
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before anything is
    // checked.
    fs::current_path(root);
    const std::vector<std::string> folders = TarnView::sceneResourceFolders("chess.scene", {"textures"});
    fs::current_path(before);
    EXPECT_EQ(folders, (std::vector<std::string>{root.string(), at("textures")}));
}

TEST_F(SceneFolders, AFolderThatDoesNotExistIsKeptForTheEngineToRefuse)
{
    // A missing folder still has its spelling tidied, so the second form counts as a repeat.
    const std::vector<std::string> folders =
        TarnView::sceneResourceFolders(at("scenes/a.scene"), {at("missing"), at("missing/")});
    EXPECT_EQ(folders, (std::vector<std::string>{at("scenes"), at("missing")}));
}

} // namespace
