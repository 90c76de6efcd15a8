// How the viewer tells a run folder from an installation, and where an installed viewer keeps
// the user's files.
#include "UserFolders.h"
#include "ViewerPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using OgreBites::EnvironmentLookup;

EnvironmentLookup environmentOf(const std::map<std::string, std::string>& variables)
{
    return [variables](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
}

// A scratch tree with an installation (usr/bin, usr/share/tarnvale/plugins.cfg) and a run folder
// (run/plugins.cfg, run/media/).
class ViewerPaths : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tarn-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "usr/share/tarnvale/media");
        std::ofstream(root / "usr/share/tarnvale/plugins.cfg") << "PluginFolder=/nowhere\n";
        fs::create_directories(root / "run/media");
        std::ofstream(root / "run/plugins.cfg") << "PluginFolder=/nowhere\n";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(ViewerPaths, AnExecutableInPrefixBinReadsPrefixShareTarnvale)
{
    // The executable itself is not created: its path and the data folder beside bin are enough for
    // the answer.
    EXPECT_EQ(OgreBites::installedDataFolder(root / "usr/bin/tarnvale"), root / "usr/share/tarnvale");
}

TEST_F(ViewerPaths, AnExecutableBesideItsPluginsAndMediaIsARunFolder)
{
    // An empty path is the answer for "not installed".
    EXPECT_EQ(OgreBites::installedDataFolder(root / "run/tarnvale"), fs::path());
    // Even in a bin folder with an installation beside it.
    fs::create_directories(root / "usr/bin/media");
    // With plugins.cfg and media both beside the executable, the run folder wins over
    // usr/share/tarnvale, which was the answer for this same path in the test above.
    std::ofstream(root / "usr/bin/plugins.cfg") << "PluginFolder=/nowhere\n";
    EXPECT_EQ(OgreBites::installedDataFolder(root / "usr/bin/tarnvale"), fs::path());
}

TEST_F(ViewerPaths, WithoutAnInstallationTheWorkingFolderIsUsedAsBefore)
{
    fs::create_directories(root / "elsewhere");
    // Neither plugins.cfg nor media lies beside this executable, and no share/tarnvale belongs to
    // its folder.
    EXPECT_EQ(OgreBites::installedDataFolder(root / "elsewhere/tarnvale"), fs::path());
    const OgreBites::ViewerPaths paths = OgreBites::runFolderPaths();
    // These names are relative, so they are looked up from the working folder.
    EXPECT_EQ(paths.pluginsFile, "plugins.cfg");
    EXPECT_EQ(paths.configFile, "ogre.cfg");
    EXPECT_EQ(paths.logFile, "Ogre.log");
    EXPECT_EQ(paths.bundledScene, "1.scene");
    EXPECT_EQ(paths.media("models"), "media/models");
}

TEST_F(ViewerPaths, InstalledTheUsersFilesGoToTheXdgFolders)
{
    // HOME is set as well, to show that the XDG folders come first. The state folder ends in a
    // slash, which must not be doubled in the log file's path.
    const OgreBites::ViewerPaths paths = OgreBites::installedPaths(
        root / "usr/share/tarnvale",
        environmentOf({{"XDG_CONFIG_HOME", "/c/onfig"}, {"XDG_STATE_HOME", "/s/tate/"}, {"HOME", "/h"}}));
    EXPECT_EQ(paths.pluginsFile, (root / "usr/share/tarnvale/plugins.cfg").string());
    EXPECT_EQ(paths.configFile, "/c/onfig/tarnvale/ogre.cfg");
    EXPECT_EQ(paths.logFile, "/s/tate/tarnvale/Ogre.log");
    EXPECT_EQ(paths.bundledScene, (root / "usr/share/tarnvale/media/models/1.scene").string());
    EXPECT_EQ(paths.media("html_gui"), (root / "usr/share/tarnvale/media/html_gui").string());
}

TEST(UserFolders, UnsetEmptyOrRelativeXdgFoldersFallBackBelowHome)
{
    // The three environments are the variable not set, set but empty, and set to a relative path.
    // All must give the same folder below HOME.
    for (const auto& variables : {std::map<std::string, std::string>{{"HOME", "/home/u"}},
                                  std::map<std::string, std::string>{{"HOME", "/home/u"}, {"XDG_STATE_HOME", ""}},
                                  std::map<std::string, std::string>{{"HOME", "/home/u"}, {"XDG_STATE_HOME", "rel/x"}}})
        EXPECT_EQ(OgreBites::userBaseFolder("XDG_STATE_HOME", ".local/state", environmentOf(variables)),
                  fs::path("/home/u/.local/state"));
}

TEST(UserFolders, WithoutAnyAbsoluteFolderItSaysSo)
{
    // The XDG variable is missing and HOME is relative, so nothing is left to build on. The answer
    // is an exception rather than a path below the working folder.
    EXPECT_THROW(OgreBites::userBaseFolder("XDG_CONFIG_HOME", ".config", environmentOf({{"HOME", "relative"}})),
                 std::runtime_error);
}

TEST_F(ViewerPaths, MissingUserFoldersAreMadeForTheUserAlone)
{
    // Three levels are missing here: home, .config and tarnvale. The loop checks each, since a
    // parent made on the way must be as private as the last folder.
    const fs::path folder = root / "home/.config/tarnvale";
    OgreBites::makeUserFolder(folder);
    for (const fs::path& made : {root / "home", root / "home/.config", folder})
    {
        struct stat status = {};
        ASSERT_EQ(stat(made.c_str(), &status), 0) << made;
        // The mask keeps the permission bits of group and others: mode 0700 leaves 0, whereas 0755
        // would leave 0055.
        EXPECT_EQ(status.st_mode & 0077, 0u) << made;
    }
    // A second call finds the folder in place and must not throw.
    OgreBites::makeUserFolder(folder);
}

TEST_F(ViewerPaths, AFileWhereAFolderShouldBeIsRefused)
{
    std::ofstream(root / "taken") << "";
    // First the file stands where the folder itself should be, then where its parent should be.
    EXPECT_THROW(OgreBites::makeUserFolder(root / "taken"), std::runtime_error);
    EXPECT_THROW(OgreBites::makeUserFolder(root / "taken/tarnvale"), std::runtime_error);
}

} // namespace
