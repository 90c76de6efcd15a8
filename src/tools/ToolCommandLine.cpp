/*
 * Turns the words after the program name into a ToolArguments, or throws UsageError for the first
 * problem it meets. ParseToolArguments settles help and version, reads the command from the first
 * word and offers each further word to the shared, the render and the batch options in turn; one
 * that nobody takes and that has no leading dash is an input. The Take functions share the walking
 * index and move it only for a separate value word, so a declined word reaches the next one
 * unchanged. Checks that need the whole line come after the walk. Nothing here looks at the disk.
 */
#include "ToolCommandLine.h"

#include "Tarn/TarnScene.h"

#include <OgreStringConverter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <utility>

namespace TarnTools {

namespace {

typedef Tarn::TarnScene Scene;

// Both directions use this table: ParseLoadOptionName looks names up in it and LoadOptionNames
// lists them in its order. Names must be upper case, because the lookup upper-cases what was
// typed. USAGE spells the same names out by hand, so a new entry needs a line there too.
const std::pair<const char*, Ogre::uint32> LOAD_OPTIONS[] = {
    {"IGNORE_ENVIRONMENT", Scene::IGNORE_ENVIRONMENT},
    {"IGNORE_SHADOWS", Scene::IGNORE_SHADOWS},
    {"IGNORE_SKY", Scene::IGNORE_SKY},
    {"IGNORE_NODES", Scene::IGNORE_NODES},
    {"IGNORE_EXTERNALS", Scene::IGNORE_EXTERNALS},
    {"IGNORE_TERRAIN", Scene::IGNORE_TERRAIN},
    {"IGNORE_QUERY_FLAG_ALIASES", Scene::IGNORE_QUERY_FLAG_ALIASES},
    {"IGNORE_VISIBILITY_FLAG_ALIASES", Scene::IGNORE_VISIBILITY_FLAG_ALIASES},
    {"IGNORE_RESOURCE_LOCATIONS", Scene::IGNORE_RESOURCE_LOCATIONS},
    {"WITHOUT_ANIMATION_STATES", Scene::WITHOUT_ANIMATION_STATES},
    {"DISCARD_EXTERNALS", Scene::DISCARD_EXTERNALS},
    {"RESOURCE_GROUP_ONLY", Scene::RESOURCE_GROUP_ONLY},
    {"DEFAULT_LIGHTING", Scene::DEFAULT_LIGHTING},
    {"XML_TEXT_INPUT", Scene::XML_TEXT_INPUT},
    {"KEEP_GOING", Scene::KEEP_GOING},
    {"READ_ON_ONE_THREAD", Scene::READ_ON_ONE_THREAD},
};

// The "Usage:" and "or:" lines are the form help2man reads the manual page's synopsis from.
const char USAGE[] =
    "Usage: tarnscene check FILE.scene [--group-dir DIR]... [--option NAME]... [--trace] [--keep-going]\n"
    "  or:  tarnscene check FILE_OR_FOLDER... [--jobs N] [--timeout SECONDS] [--glob PATTERN]... [--report FILE.json|FILE.sarif] [OPTION]...\n"
    "  or:  tarnscene dump FILE.scene [--group-dir DIR]... [--option NAME]... [--trace] [--keep-going]\n"
    "  or:  tarnscene render FILE.scene --output FILE.png [OPTION]...\n"
    "  or:  tarnscene --help | --version\n"
    "\n"
    "Loads a scene file into a scene manager of its own, the way the viewer does, and reports on it.\n"
    "It reads no configuration and writes no log of its own.\n"
    "  check    prints one line: ok: N nodes, N entities, ...; every warning and error goes to\n"
    "           standard error as FILE:LINE:COLUMN: warning: DESCRIPTION (ELEMENT PATH)\n"
    "           Given several files or a folder (its *.scene files at any depth), check loads each\n"
    "           in a fresh scene manager of a worker process, several at once, and ends with\n"
    "           checked N files: N ok, N with errors, N warnings\n"
    "  dump     prints the loaded scene as JSON (keys and named lists sorted, reals to 4 decimals)\n"
    "  render   draws one picture of the scene off screen and writes it as PNG, then prints\n"
    "           ok: wrote FILE (WxH, camera NAME); errors as check reports them\n"
    "\n"
    "  --output FILE          render: the PNG to write, exactly there (its folder must exist)\n"
    "  --size WxH             render: the picture's size, each side 1 to 8192 (default 640x480);\n"
    "                         one number is a square (a thumbnail)\n"
    "  --render-system NAME   render: gl (default) or gl3plus; the shader generator runs on both\n"
    "  --camera NAME          render: the scene's camera to look through (default: its first camera,\n"
    "                         else one placed in front of the scene to show all of it)\n"
    "  --time SECONDS         render: every animation enabled and posed at that time first\n"
    "  --group-dir DIR  one more folder of the scene's resource group (the scene's own folder is one)\n"
    "  --option NAME    a load option, any number of times: IGNORE_ENVIRONMENT, IGNORE_SHADOWS,\n"
    "                   IGNORE_SKY, IGNORE_NODES, IGNORE_EXTERNALS, IGNORE_TERRAIN,\n"
    "                   IGNORE_QUERY_FLAG_ALIASES, IGNORE_VISIBILITY_FLAG_ALIASES,\n"
    "                   IGNORE_RESOURCE_LOCATIONS, WITHOUT_ANIMATION_STATES, DISCARD_EXTERNALS,\n"
    "                   RESOURCE_GROUP_ONLY, DEFAULT_LIGHTING, XML_TEXT_INPUT (the tool reads the\n"
    "                   file and hands the loader its text), KEEP_GOING (as --keep-going),\n"
    "                   READ_ON_ONE_THREAD (a large file is not read ahead on other threads)\n"
    "  --trace          prints every notification of the load, one line each, before the result\n"
    "  --keep-going     an element that fails (a node, an object, a sky, shadows, a render texture,\n"
    "                   static or instanced geometry) is left out and the load goes on; every such\n"
    "                   error is listed at the end, with its place, and the exit status is 1\n"
    "  --jobs N         check of many files: N worker processes (default: the CPUs it may use)\n"
    "  --timeout SECONDS  check of many files: a file whose check takes longer is that file's\n"
    "                   error, and the rest go on (default 120)\n"
    "  --report FILE.json  check: every file's outcome, its warnings and errors with their\n"
    "                   places, and the counts, for machines; FILE.sarif: the warnings and\n"
    "                   errors in SARIF 2.1.0, which CI systems and code hosts show\n"
    "  --glob PATTERN   check of many files: the names of a folder's scene files (default\n"
    "                   *.scene), any number of times\n"
    "  --help           prints this text\n"
    "  --version        prints the version of tarnscene and of the engine\n"
    "\n"
    "Exit status:\n"
    "  0                success\n"
    "  1                the scene failed to load (of many files: any of them), or a check or\n"
    "                   dump with --keep-going left something out\n"
    "  2                bad arguments\n"
    "\n"
    "Environment:\n"
    "  DISPLAY          the X display on which the engine opens a hidden window of its own;\n"
    "                   every command needs one (run under Xvfb without a screen)\n"
    "\n"
    "Files:\n"
    "  FILE.scene       read, with the meshes, materials and textures of its folder and of\n"
    "                   every --group-dir\n"
    "  FILE.png         render: written where --output says\n"
    "\n"
    "Examples:\n"
    "  tarnscene check chess.scene\n"
    "                     prints ok: 39 nodes, 33 entities, ... or the error and its place\n"
    "  tarnscene dump --keep-going level.scene > level.json\n"
    "                     the scene as JSON, with what could not be loaded listed at the end\n"
    "  tarnscene render chess.scene --output chess.png --size 1024x768 --camera TopCamera\n"
    "                     a picture through the scene's camera TopCamera\n";

// Matches the exact lower-case word. Help and Version have no word here: ParseToolArguments
// handles them as options before it gets this far.
ToolCommand ParseCommand(const std::string& word)
{
    if (word == "check")
        return ToolCommand::Check;
    if (word == "dump")
        return ToolCommand::Dump;
    if (word == "render")
        return ToolCommand::Render;
    throw UsageError("unknown command '" + word + "' (expected check, dump or render)");
}

/// The value of "--name VALUE" or "--name=VALUE" when the argument at index is that option;
/// advances index past what it used.
bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& index, const std::string& name,
                     std::string& value)
{
    // The name is compared together with its '=', so --group-dirs=x is not taken for --group-dir.
    // For --size=640x480 the first 7 characters match and value becomes 640x480, with index left
    // where it is.
    const std::string& argument = arguments[index];
    if (argument.compare(0, name.size() + 1, name + "=") == 0)
    {
        value = argument.substr(name.size() + 1);
    }
    else if (argument == name)
    {
        if (index + 1 >= arguments.size())
            throw UsageError(name + " needs a value");
        // Leaves index on the value, so the caller's loop steps past both words. The value is
        // taken as it stands, even with a leading dash, which is how --time -1 gets through.
        value = arguments[++index];
    }
    else
        return false;
    // Catches both --size= and a separate empty word. ParseSeconds relies on this: strtod on empty
    // text ends where it began, which would pass there as 0.
    if (value.empty())
        throw UsageError(name + " needs a value");
    return true;
}

// Takes the whole --size text rather than the failing side, so the message shows what was typed.
[[noreturn]] void RefuseSize(const std::string& size)
{
    throw UsageError("--size " + size + ": expected WIDTHxHEIGHT or SIDE (a square), each from 1 to " +
                     std::to_string(MAX_PICTURE_SIDE));
}

unsigned ParsePictureSide(const std::string& digits, const std::string& size)
{
    // Five digits at most, so the number cannot overflow before the range check.
    const bool allDigits = !digits.empty() && digits.size() <= 5 &&
                           digits.find_first_not_of("0123456789") == std::string::npos;
    // Malformed text becomes 0 and falls to the same range check: the empty side of 640x, a sign,
    // or six digits such as 000640. 99999 still converts and is refused for being above 8192.
    const unsigned side = allDigits ? static_cast<unsigned>(std::stoul(digits)) : 0;
    if (side < 1 || side > MAX_PICTURE_SIDE)
        RefuseSize(size);
    return side;
}

RenderSystemChoice ParseRenderSystem(const std::string& name)
{
    if (name == "gl")
        return RenderSystemChoice::GL;
    if (name == "gl3plus")
        return RenderSystemChoice::GL3Plus;
    throw UsageError("--render-system " + name + ": expected gl or gl3plus");
}

Ogre::Real ParseSeconds(const std::string& text)
{
    // strtod stops at the first character it cannot use, so end must reach the end of the text:
    // 1.5s stops at the s and is refused. inf and nan convert in full, hence the finite check.
    // Negative times pass.
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(seconds))
        throw UsageError("--time " + text + ": expected a number of seconds");
    return static_cast<Ogre::Real>(seconds);
}

/// Reads one of render's own options at index into the request; false when it is none of them.
bool TakeRenderOption(const std::vector<std::string>& arguments, size_t& index, RenderRequest& request)
{
    // A TakeOptionValue that returns false leaves index and value alone, so the chain can try one
    // name after another on the same word. The request is filled in whatever the command is;
    // ParseToolArguments refuses the option afterwards if the command is not render.
    std::string value;
    if (TakeOptionValue(arguments, index, "--output", value))
        request.outputFile = value;
    else if (TakeOptionValue(arguments, index, "--size", value))
        ParsePictureSize(value, request.width, request.height);
    else if (TakeOptionValue(arguments, index, "--render-system", value))
        request.renderSystem = ParseRenderSystem(value);
    else if (TakeOptionValue(arguments, index, "--camera", value))
        request.cameraName = value;
    else if (TakeOptionValue(arguments, index, "--time", value))
    {
        // The seconds alone cannot tell --time 0 from no --time at all, since both leave 0.
        request.posed = true;
        request.seconds = ParseSeconds(value);
    }
    else
        return false;
    return true;
}

// Reads the text as ParseSeconds does, but refuses zero and negative numbers too and keeps the
// result a double.
double ParseTimeout(const std::string& text)
{
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0)
        throw UsageError("--timeout " + text + ": expected a number of seconds above 0");
    return seconds;
}

unsigned ParseJobs(const std::string& text)
{
    // Four digits at most keeps the conversion far from overflow and sets the upper limit of 9999.
    // Text with any other character, a minus sign included, counts as 0 and is refused like --jobs
    // 0, so a 0 in the request still means that no number was given.
    const bool allDigits = text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned jobs = allDigits ? static_cast<unsigned>(std::stoul(text)) : 0;
    if (jobs < 1)
        throw UsageError("--jobs " + text + ": expected a number of processes from 1 to 9999");
    return jobs;
}

// Returns the name unchanged once its ending is accepted. The comparison is case-sensitive, so
// out.JSON is refused, and EndsWith wants something in front of the suffix, so a bare .json is
// refused as well.
std::string RequireReportName(const std::string& file)
{
    for (const char* suffix : {".json", ".sarif"})
        if (EndsWith(file, suffix))
            return file;
    throw UsageError("--report " + file + ": expected a FILE.json or FILE.sarif");
}

/// Reads one of the options of a check of many files; false when it is none of them.
bool TakeBatchOption(const std::vector<std::string>& arguments, size_t& index, BatchRequest& request)
{
    // Repeated --glob options add up, while for the other options with a value the last one given
    // wins. --worker is a bare flag, matched as a whole word, and uses up no second argument.
    std::string value;
    if (TakeOptionValue(arguments, index, "--jobs", value))
        request.jobs = ParseJobs(value);
    else if (TakeOptionValue(arguments, index, "--timeout", value))
        request.timeoutSeconds = ParseTimeout(value);
    else if (TakeOptionValue(arguments, index, "--glob", value))
        request.globs.push_back(value);
    else if (TakeOptionValue(arguments, index, "--report", value))
        request.reportFile = RequireReportName(value);
    else if (arguments[index] == "--worker")
        request.worker = true;
    else
        return false;
    return true;
}

/// dump and render take one scene file; check takes any number of files and folders.
void TakeSceneFiles(ToolArguments& result)
{
    const std::vector<std::string>& inputs = result.batch.inputs;
    if (result.command == ToolCommand::Check)
    {
        // Only a worker may start without inputs.
        if (inputs.empty() && !result.batch.worker)
            throw UsageError("no scene file given");
        // A single input is also copied to sceneFile, though it may still be a folder. With
        // several, sceneFile stays empty and batch.inputs alone holds them.
        if (inputs.size() == 1)
            result.sceneFile = inputs.front();
        return;
    }
    if (inputs.empty())
        throw UsageError("no scene file given");
    if (inputs.size() > 1)
        throw UsageError("more than one scene file given ('" + inputs[0] + "' and '" + inputs[1] + "')");
    result.sceneFile = inputs.front();
}

// IsHelp and IsVersion share one signature, so that ParseToolArguments can pass either to its scan
// of the arguments.
bool IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

bool IsVersion(const std::string& argument)
{
    return argument == "--version";
}

} // namespace

void ParsePictureSize(const std::string& text, unsigned& width, unsigned& height)
{
    // The first lower-case x splits the text: 1024x768 gives 1024 and 768. In 1x2x3 the second
    // part is 2x3, which fails the digits test.
    const size_t cross = text.find('x');
    // One number is a square, as a thumbnailer's %s asks for.
    if (cross == std::string::npos)
    {
        width = height = ParsePictureSide(text, text);
        return;
    }
    // Each half goes along with the full text, which the message needs. Width is stored before
    // height is checked, so after a throw the caller's pair may be half changed.
    width = ParsePictureSide(text.substr(0, cross), text);
    height = ParsePictureSide(text.substr(cross + 1), text);
}

// The result follows the table and not the command line: KEEP_GOING given before DEFAULT_LIGHTING
// still comes out after it. Comparing with the option's whole value, rather than testing for
// nonzero, means that an option of several bits needs all of them set. Bits without an entry are
// left out silently.
std::vector<std::string> LoadOptionNames(Ogre::uint32 bits)
{
    std::vector<std::string> names;
    for (const auto& option : LOAD_OPTIONS)
        if ((bits & option.second) == option.second)
            names.push_back(option.first);
    return names;
}

Ogre::uint32 ParseLoadOptionName(const std::string& name)
{
    // The copy is folded so that keep_going finds KEEP_GOING, while name keeps the typed spelling
    // for the error message.
    std::string upper = name;
    Ogre::StringUtil::toUpperCase(upper);
    for (const auto& option : LOAD_OPTIONS)
        if (upper == option.first)
            return option.second;
    throw UsageError("unknown load option '" + name + "'");
}

ToolArguments ParseToolArguments(const std::vector<std::string>& arguments)
{
    ToolArguments result;
    // --help and --version answer whatever else is given; --help wins.
    const auto given = [&arguments](bool (*is)(const std::string&)) {
        return std::any_of(arguments.begin(), arguments.end(), is);
    };
    // A fresh result already has the command Help, so it goes back as it is. Both scans come
    // before the test for an empty line and before the command is read, so --help needs no
    // command.
    if (given(IsHelp))
        return result;
    if (given(IsVersion))
    {
        result.command = ToolCommand::Version;
        return result;
    }
    if (arguments.empty())
        throw UsageError("no command given");

    // The command must be the first word: "--trace check" fails here with unknown command
    // '--trace'.
    result.command = ParseCommand(arguments[0]);
    for (size_t index = 1; index < arguments.size(); ++index)
    {
        // Group folders pile up in the order given and load options are or-ed together, so
        // --option KEEP_GOING and --keep-going set the same bit. The test for a leading dash must
        // stay behind all the known options, or it would refuse them.
        std::string value;
        if (TakeOptionValue(arguments, index, "--group-dir", value))
            result.groupDirectories.push_back(value);
        else if (TakeOptionValue(arguments, index, "--option", value))
            result.loadOptions |= ParseLoadOptionName(value);
        else if (arguments[index] == "--trace")
            result.trace = true;
        else if (arguments[index] == "--keep-going")
            result.loadOptions |= Tarn::TarnScene::KEEP_GOING;
        else if (const std::string option = arguments[index]; TakeRenderOption(arguments, index, result.render))
        {
            // The word was copied before the call because index may now stand on its value.
            // Cutting at '=' makes --size=64 read as --size; without one, find gives npos and
            // substr keeps the whole word. The value is parsed by now, so "check --size=0"
            // complains about the size, not about the command.
            if (result.command != ToolCommand::Render)
                throw UsageError(option.substr(0, option.find('=')) + " is an option of render only");
        }
        else if (const std::string option = arguments[index]; TakeBatchOption(arguments, index, result.batch))
        {
            if (result.command != ToolCommand::Check)
                throw UsageError(option.substr(0, option.find('=')) + " is an option of check only");
        }
        else if (arguments[index].compare(0, 1, "-") == 0)
            throw UsageError("unknown option '" + arguments[index] + "'");
        else
            result.batch.inputs.push_back(arguments[index]);
    }
    // Inputs and --output may stand anywhere after the command, so these two checks wait for the
    // end of the walk.
    TakeSceneFiles(result);
    if (result.command == ToolCommand::Render && result.render.outputFile.empty())
        throw UsageError("render needs --output FILE.png");
    return result;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The strict length test keeps the subtraction from wrapping below zero and turns away text
    // that is nothing but the suffix. For a.json and .json it compares the 5 characters from
    // position 1.
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const char* ToolUsage()
{
    return USAGE;
}

} // namespace TarnTools
