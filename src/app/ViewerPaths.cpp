/*
 * Chooses between a run folder and an installed layout by the files found around the executable.
 * findViewerPaths leads: an empty answer from installedDataFolder selects the relative paths, and
 * any other is passed to installedPaths. Only findViewerPaths creates folders; the other functions
 * just test or compose paths.
 */
#include "ViewerPaths.h"

namespace OgreBites {

namespace {

namespace fs = std::filesystem;

constexpr const char* pluginsFileName = "plugins.cfg";
constexpr const char* configFileName = "ogre.cfg";
constexpr const char* logFileName = "Ogre.log";
constexpr const char* viewerFolderName = "tarnvale";

bool holdsRunFolder(const fs::path& folder)
{
    return fs::is_regular_file(folder / pluginsFileName) && fs::is_directory(folder / "media");
}

fs::path runningExecutable()
{
    // With the error code a failed read gives an empty path instead of an exception, and the run
    // folder layout is then used.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable;
}

} // namespace

fs::path installedDataFolder(const fs::path& executable)
{
    const fs::path binFolder = executable.parent_path();
    if (executable.empty() || holdsRunFolder(binFolder))
        return {};
    // /opt/bin/tarnvale gives /opt/share/tarnvale.
    const fs::path dataFolder = (binFolder / ".." / "share" / viewerFolderName).lexically_normal();
    return fs::is_regular_file(dataFolder / pluginsFileName) ? dataFolder : fs::path();
}

ViewerPaths runFolderPaths()
{
    // The values fill ViewerPaths in the order its fields are declared. All are strings, so a
    // changed order would still compile.
    return {pluginsFileName, configFileName, logFileName, "1.scene", "media"};
}

ViewerPaths installedPaths(const fs::path& dataFolder, const EnvironmentLookup& environment)
{
    // With XDG_CONFIG_HOME unset and HOME=/home/u this is /home/u/.config/tarnvale.
    const fs::path configFolder = userBaseFolder("XDG_CONFIG_HOME", ".config", environment) / viewerFolderName;
    const fs::path stateFolder = userBaseFolder("XDG_STATE_HOME", ".local/state", environment) / viewerFolderName;
    const fs::path mediaFolder = dataFolder / "media";
    // By its full path: a 1.scene in the user's working folder is not the bundled one.
    return {(dataFolder / pluginsFileName).string(), (configFolder / configFileName).string(),
            (stateFolder / logFileName).string(), (mediaFolder / "models" / "1.scene").string(),
            mediaFolder.string()};
}

ViewerPaths findViewerPaths()
{
    const fs::path dataFolder = installedDataFolder(runningExecutable());
    if (dataFolder.empty())
        return runFolderPaths();
    const ViewerPaths paths = installedPaths(dataFolder, processEnvironment);
    makeUserFolder(fs::path(paths.configFile).parent_path());
    makeUserFolder(fs::path(paths.logFile).parent_path());
    return paths;
}

} // namespace OgreBites
