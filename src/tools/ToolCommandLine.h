// The arguments of tarnscene: a command, one scene file, and the options that shape the load.
#pragma once

#include <OgrePrerequisites.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace TarnTools {

enum class ToolCommand { Help, Version, Check, Dump, Render };

enum class RenderSystemChoice { GL, GL3Plus };

/// What render draws and where it writes it.
struct RenderRequest
{
    std::string outputFile;
    unsigned width = 640;
    unsigned height = 480;
    RenderSystemChoice renderSystem = RenderSystemChoice::GL;
    /// Empty: the scene's first camera, else one placed to show all of the scene.
    std::string cameraName;
    /// Every animation is posed at this time first when set.
    bool posed = false;
    Ogre::Real seconds = 0;
};

/// check of many files: which ones, and how many at once.
struct BatchRequest
{
    /// Scene files and folders as given; a folder stands for its scene files, at any depth.
    std::vector<std::string> inputs;
    /// File name patterns of a folder's scene files (default *.scene).
    std::vector<std::string> globs;
    /// Worker processes; 0: as many as the CPUs the process may use.
    unsigned jobs = 0;
    /// A file whose check takes longer is that file's error.
    double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    /// Where the report for machines goes (FILE.json), empty for none.
    std::string reportFile;
    /// The tool runs as one of those workers: scene files come one a line on standard input.
    bool worker = false;

    static constexpr double DEFAULT_TIMEOUT_SECONDS = 120;
};

struct ToolArguments
{
    ToolCommand command = ToolCommand::Help;
    /// The one scene file of dump, render and a check of a single file.
    std::string sceneFile;
    BatchRequest batch;
    std::vector<std::string> groupDirectories;
    Ogre::uint32 loadOptions = 0;
    bool trace = false;
    RenderRequest render;
};

/// Arguments the tool cannot run with; the message says which one and why.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads the arguments after the program name; throws UsageError.
ToolArguments ParseToolArguments(const std::vector<std::string>& arguments);

/// The names of the load options set in bits, as ParseLoadOptionName reads them.
std::vector<std::string> LoadOptionNames(Ogre::uint32 bits);

/// The bit of a load option name (IGNORE_ENVIRONMENT, ...), in any case; throws UsageError.
Ogre::uint32 ParseLoadOptionName(const std::string& name);

/// Width and height of "WxH", or of a square for one number, each 1 to MAX_PICTURE_SIDE; throws
/// UsageError.
void ParsePictureSize(const std::string& text, unsigned& width, unsigned& height);

/// The largest picture side render writes, well within what render textures allow.
const unsigned MAX_PICTURE_SIDE = 8192;

/// True when text is longer than suffix and ends with it (a report's kind is its file's suffix).
bool EndsWith(const std::string& text, const std::string& suffix);

/// The text of tarnscene --help.
const char* ToolUsage();

} // namespace TarnTools
