// The viewer's optional flags. Without any of them the viewer asks for the rendering set-up in
// the engine's dialog and runs until Escape or the window is closed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace OgreBites {

struct ViewerOptions
{
    /// Start from the saved "ogre.cfg" without the dialog; the dialog still comes up when the
    /// saved set-up cannot be restored.
    bool restoreConfig = false;
    /// End the render loop normally after this many frames.
    std::optional<unsigned long> frameLimit;
    /// Written with the 3D view once the last frame is drawn, without the menu and the cursor;
    /// empty writes nothing.
    std::string screenshotFile;
    /// Written with what the window shows once the last frame is drawn, menu included, cursor
    /// left out; empty writes nothing.
    std::string screenshotWithMenuFile;
    /// The scene to show; empty shows the bundled assembly, media/models/1.scene.
    std::string sceneFile;
    /// More folders of the scene's resource group, after the scene's own folder.
    std::vector<std::string> groupDirectories;
    /// Read the scene again by itself when its files change.
    bool watchFiles = true;
};

struct CommandLine
{
    enum class Outcome { Run, ShowHelp, ShowVersion, UsageError };

    Outcome outcome = Outcome::Run;
    ViewerOptions options;
    /// Why the arguments were refused, for Outcome::UsageError.
    std::string error;
};

/// Reads the arguments that follow the program name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// The text of --help.
std::string usageText(const std::string& programName);

} // namespace OgreBites
