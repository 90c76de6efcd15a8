#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace OgreBites {

namespace {

// A frame count is a plain positive decimal number: "0", "-3", "10x" and overflow are refused
// rather than read as something else.
std::optional<unsigned long> parseFrameCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || value == 0)
        return std::nullopt;
    return value;
}

CommandLine refuse(std::string error)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::UsageError;
    result.error = std::move(error);
    return result;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--help" || argument == "-h")
        {
            result.outcome = CommandLine::Outcome::ShowHelp;
            return result;
        }
        if (argument == "--version")
        {
            result.outcome = CommandLine::Outcome::ShowVersion;
            return result;
        }
        if (argument == "--restore-config")
        {
            result.options.restoreConfig = true;
        }
        else if (argument == "--no-watch")
        {
            result.options.watchFiles = false;
        }
        else if (argument == "--frames")
        {
            if (!hasValue)
                return refuse("--frames needs a number of frames");
            const auto frames = parseFrameCount(arguments[++i]);
            if (!frames)
                return refuse("--frames needs a positive whole number, not '" + arguments[i] + "'");
            result.options.frameLimit = frames;
        }
        else if (argument == "--screenshot")
        {
            if (!hasValue || arguments[i + 1].empty())
                return refuse("--screenshot needs a file name");
            result.options.screenshotFile = arguments[++i];
        }
        else if (argument == "--group-dir")
        {
            if (!hasValue || arguments[i + 1].empty())
                return refuse("--group-dir needs a folder");
            result.options.groupDirectories.push_back(arguments[++i]);
        }
        else if (argument.empty() || argument.front() == '-')
        {
            return refuse("unknown argument '" + argument + "'");
        }
        else if (!result.options.sceneFile.empty())
        {
            return refuse("one scene at a time: '" + result.options.sceneFile + "' and '" + argument + "'");
        }
        else
        {
            result.options.sceneFile = argument;
        }
    }
    return result;
}

std::string usageText(const std::string& programName)
{
    // One usage line and two spaces before each description: the form help2man writes the
    // manual page from.
    return "Usage: " + programName + " [OPTION]... [SCENE.scene]\n"
           "\n"
           "Shows SCENE.scene with a menu made from it, or without one the assembly of\n"
           "media/models/1.scene with its menu.\n"
           "\n"
           "Installed, it reads its data from ../share/tarnvale/ beside its own folder and\n"
           "keeps ogre.cfg in $XDG_CONFIG_HOME/tarnvale/ (~/.config/tarnvale/) and Ogre.log\n"
           "in $XDG_STATE_HOME/tarnvale/ (~/.local/state/tarnvale/). Beside a plugins.cfg\n"
           "and media/ of its own, as in a build's run folder, it reads and writes them all\n"
           "in the working folder.\n"
           "\n"
           "The window bears the scene file's name and fits the screen: a saved window\n"
           "larger than the screen is cut down to it. Without a saved set-up the set-up\n"
           "dialog starts with the OpenGL render system and a window that fits the screen.\n"
           "\n"
           "  SCENE.scene        the scene to show; its folder and every --group-dir hold its\n"
           "                     meshes, materials and textures\n"
           "  --group-dir DIR    one more folder of the scene's resources (as often as needed)\n"
           "  --restore-config   use the saved ogre.cfg instead of asking in the set-up dialog\n"
           "                     (the dialog still opens when there is none or it cannot\n"
           "                     be used); the desktop entry starts the viewer so\n"
           "  --no-watch         do not read the scene again by itself when its files change\n"
           "  --frames N         end normally after N frames, as if Escape had been pressed\n"
           "  --screenshot FILE  write the window's contents to FILE after the last frame\n"
           "  --help             show this text\n"
           "  --version          show the viewer's and the engine's versions\n";
}

} // namespace OgreBites
