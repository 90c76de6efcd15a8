// Where the viewer's files are. Two layouts:
// - a run folder (the build's build/run): plugins.cfg and media/ beside the executable. Every
//   file is named relative to the working folder, as the viewer has always done there.
// - installed: no plugins.cfg beside the executable, but PREFIX/share/tarnvale/plugins.cfg with
//   the executable in PREFIX/bin. The data is read from there, the set-up is kept in the
//   user's configuration folder and the log in the user's state folder; the working folder is
//   left to the scene named on the command line.
#pragma once

#include "UserFolders.h"

#include <filesystem>
#include <string>

namespace OgreBites {

struct ViewerPaths
{
    std::string pluginsFile;
    std::string configFile;
    std::string logFile;
    /// The bundled scene, as the loader is given it.
    std::string bundledScene;
    /// The folder that holds models/, overlays/ and html_gui/.
    std::string mediaFolder;

    /// A folder below mediaFolder.
    std::string media(const std::string& folder) const { return mediaFolder + "/" + folder; }
};

/// The data folder of an installed executable, or an empty path when the executable sits in a
/// run folder or nothing is installed beside it.
std::filesystem::path installedDataFolder(const std::filesystem::path& executable);

/// Everything in and below the working folder.
ViewerPaths runFolderPaths();

/// Data from dataFolder; ogre.cfg and Ogre.log in the tarnvale folders of the user's
/// configuration and state folders.
ViewerPaths installedPaths(const std::filesystem::path& dataFolder, const EnvironmentLookup& environment);

/// The layout of the running executable; for an installed one, the user's folders are made when
/// they are missing. Throws std::runtime_error when they cannot be.
ViewerPaths findViewerPaths();

} // namespace OgreBites
