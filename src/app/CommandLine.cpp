/*
 * Turns the program's arguments into a CommandLine and builds the help text. parseCommandLine
 * reads from left to right and stops at the first request for help or the version, or at the first
 * error, which refuse packs into a result. usageText joins fixed text with entries that helpEntry
 * lays out from the key and button tables, so a change in those tables shows up in the help by
 * itself.
 */
#include "CommandLine.h"

#include "ViewAids.h"
#include "ViewerKeys.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace OgreBites {

namespace {

// A frame count is a plain positive decimal number: "0", "-3", "10x" and overflow are refused
// rather than read as something else.
std::optional<unsigned long> parseFrameCount(const std::string& text)
{
    // The digit check comes first because strtoul is more lenient: it skips leading blanks and
    // takes a sign, and would turn "-3" into a huge positive number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // strtoul sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // Zero needs its own test, since "0" and "000" pass the digit check. A number too large for
    // unsigned long is caught by ERANGE.
    if (errno == ERANGE || *end != '\0' || value == 0)
        return std::nullopt;
    return value;
}

// An entry of the help text: the key or button in its column, the description beside it after
// two spaces at least (what help2man takes for the start of a description), each further line
// of it under the first.
std::string helpEntry(const std::string& what, const std::string& description)
{
    constexpr size_t column = 19;
    // "wheel" has 5 characters and gets 19 - 5 = 14 blanks, so its description starts after 21
    // characters. An 18-character name would get 1 and is given 2. The inner min stops the
    // unsigned subtraction from wrapping when a name is longer than the column.
    std::string entry = "  " + what + std::string(std::max(column - std::min(what.size(), column), size_t{2}), ' ');
    size_t start = 0;
    // No loop condition: the last line, or an only one, is the one without a newline, and the
    // return inside ends the loop after it. An empty description still gives one complete line.
    for (size_t end = description.find('\n'); ; end = description.find('\n', start))
    {
        entry += description.substr(start, end - start) + "\n";
        if (end == std::string::npos)
            return entry;
        start = end + 1;
        // Two blanks of indent plus the column, 21 in all, puts a further line under the start of
        // the first.
        entry += std::string(column + 2, ' ');
    }
}

std::string viewAidEntries()
{
    std::string entries;
    for (const ViewAidRow& row : viewAidTable)
    {
        std::string description = row.description;
        // These descriptions are lowered to match the style of the help text. The cast to unsigned
        // char is needed because tolower is undefined for negative char values.
        description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
        entries += helpEntry(row.keyName, description);
    }
    return entries;
}

// The keys, from the tables the input handling looks up: the viewer's own, the view aids' just
// before Escape, which ends the list.
std::string keyEntries()
{
    std::string entries;
    for (const KeyRow& row : keyTable)
    {
        // The view aids hang on the Quit row: without one in keyTable they would be missing from
        // the help, and a second one would list them twice.
        if (row.command == KeyCommand::Quit)
            entries += viewAidEntries();
        entries += helpEntry(row.keyName, row.description);
    }
    return entries;
}

std::string panButtonEntries()
{
    std::string entries;
    for (const PanButtonRow& row : panButtonTable)
        entries += helpEntry(row.buttonName, "pan the view: the scene follows the pointer");
    return entries;
}

// Starts from a fresh CommandLine, so options read before the error are not passed on.
CommandLine refuse(std::string error)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::UsageError;
    result.error = std::move(error);
    return result;
}

} // namespace

// The order matters for mixed input: "--help --bogus" shows the help, while "--bogus --help" is
// refused.
CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine result;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // False for the last argument. The options that take a value test it before they look at
        // arguments[i + 1].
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
            // Advancing i consumes the value, so the loop does not read it as an argument of its
            // own, and the message below can quote it as arguments[i]. "--frames --help" is
            // therefore a bad number and not a request for help.
            const auto frames = parseFrameCount(arguments[++i]);
            if (!frames)
                return refuse("--frames needs a positive whole number, not '" + arguments[i] + "'");
            // Given twice, the later count replaces the earlier one.
            result.options.frameLimit = frames;
        }
        else if (argument == "--screenshot" || argument == "--screenshot-with-menu")
        {
            // An empty name is refused here, but one that starts with a dash is taken as it
            // stands: "--screenshot -a.png" names the file "-a.png".
            if (!hasValue || arguments[i + 1].empty())
                return refuse(argument + " needs a file name");
            (argument == "--screenshot" ? result.options.screenshotFile : result.options.screenshotWithMenuFile) =
                arguments[++i];
        }
        else if (argument == "--group-dir")
        {
            if (!hasValue || arguments[i + 1].empty())
                return refuse("--group-dir needs a folder");
            // Each use adds a folder, and the order of the command line is kept.
            result.options.groupDirectories.push_back(arguments[++i]);
        }
        else if (argument.empty() || argument.front() == '-')
        {
            // Also reached by an empty argument, which the condition tests before it calls
            // front(), and by a lone "-". A scene whose name starts with a dash can be given as
            // "./-name.scene".
            return refuse("unknown argument '" + argument + "'");
        }
        else if (!result.options.sceneFile.empty())
        {
            // A second scene is an error even if it repeats the first; the message quotes both.
            return refuse("one scene at a time: '" + result.options.sceneFile + "' and '" + argument + "'");
        }
        else
        {
            result.options.sceneFile = argument;
        }
    }
    // Also reached without arguments: the outcome and the options then keep the defaults of
    // CommandLine.
    return result;
}

// The fixed entries are aligned by hand to the 21 characters that helpEntry produces, so a change
// of its column has to be repeated in this text. The generated parts end in a newline of their
// own, which is why the text after them starts directly with the next line.
std::string usageText(const std::string& programName)
{
    // One usage line and two spaces before each description: the form help2man writes the
    // manual page from.
    return "Usage: " + programName + " [OPTION]... [SCENE.scene]\n"
           "\n"
           "Shows SCENE.scene with a menu made from it, or without one the assembly of\n"
           "media/models/1.scene with its menu.\n"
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
           "  --screenshot FILE  write the 3D view to FILE after the last frame, centred on\n"
           "                     the whole picture, without the menu and the cursor\n"
           "  --screenshot-with-menu FILE\n"
           "                     write what the window shows to FILE after the last frame,\n"
           "                     menu included, cursor left out; with --frames the end\n"
           "                     waits (up to 20 s) until the menu shows the scene\n"
           "  --help             show this text\n"
           "  --version          show the viewer's and the engine's versions\n"
           "\n"
           "Keys:\n"
           + keyEntries() +
           "\n"
           "Mouse:\n"
           "  left button        the menu's controls where the menu covers the view; in the\n"
           "                     view it selects the node of the part under the pointer, or\n"
           "                     nothing over empty space\n"
           "  double click       on a node of the menu's tree: select it and frame it\n"
           "  right button held  turn the view around the scene\n"
           + panButtonEntries() +
           "  wheel              zoom the view; over the menu it scrolls the menu\n"
           "\n"
           "Exit status:\n"
           "  0                  the viewer ended normally, or the set-up dialog was cancelled\n"
           "  1                  an error ended it (a scene that cannot be loaded, no display)\n"
           "  2                  bad arguments\n"
           "\n"
           "Environment:\n"
           "  XDG_CONFIG_HOME    where an installed viewer keeps tarnvale/ogre.cfg\n"
           "                     (default ~/.config)\n"
           "  XDG_STATE_HOME     where an installed viewer keeps tarnvale/Ogre.log\n"
           "                     (default ~/.local/state)\n"
           "  DISPLAY            the X display the window opens on\n"
           "\n"
           "Files:\n"
           "  $XDG_CONFIG_HOME/tarnvale/ogre.cfg\n"
           "                     the saved set-up, written when the viewer ends normally\n"
           "  $XDG_STATE_HOME/tarnvale/Ogre.log\n"
           "                     the engine's log\n"
           "  PREFIX/share/tarnvale/\n"
           "                     an installed viewer's data: plugins.cfg, media/\n"
           "  the run folder     beside a plugins.cfg and media/ of its own, as in a build's\n"
           "                     run folder, the viewer reads and writes ogre.cfg and\n"
           "                     Ogre.log in the working folder instead\n"
           "\n"
           "Examples:\n"
           "  tarnvale --restore-config scenes/chess.scene\n"
           "                     show a scene with the saved set-up\n"
           "  tarnvale --restore-config --frames 90 --screenshot chess.png chess.scene\n"
           "                     write a picture of the scene after 90 frames and end\n";
}

} // namespace OgreBites
