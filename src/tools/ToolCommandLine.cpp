#include "ToolCommandLine.h"

#include "Tarn/TarnScene.h"

#include <OgreStringConverter.h>

#include <utility>

namespace TarnTools {

namespace {

typedef Tarn::TarnScene Scene;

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
};

const char USAGE[] =
    "usage: tarnscene check FILE.scene [--group-dir DIR]... [--option NAME]... [--trace]\n"
    "       tarnscene dump FILE.scene [--group-dir DIR]... [--option NAME]... [--trace]\n"
    "       tarnscene --help\n"
    "\n"
    "Loads a scene file into a scene manager of its own, the way the viewer does, and reports on it.\n"
    "  check    prints one line: ok: N nodes, N entities, ... or error: DESCRIPTION and where\n"
    "  dump     prints the loaded scene as JSON (keys and named lists sorted, reals to 4 decimals)\n"
    "\n"
    "  --group-dir DIR  one more folder of the scene's resource group (the scene's own folder is one)\n"
    "  --option NAME    a load option, any number of times: IGNORE_ENVIRONMENT, IGNORE_SHADOWS,\n"
    "                   IGNORE_SKY, IGNORE_NODES, IGNORE_EXTERNALS, IGNORE_TERRAIN,\n"
    "                   IGNORE_QUERY_FLAG_ALIASES, IGNORE_VISIBILITY_FLAG_ALIASES,\n"
    "                   IGNORE_RESOURCE_LOCATIONS, WITHOUT_ANIMATION_STATES, DISCARD_EXTERNALS,\n"
    "                   RESOURCE_GROUP_ONLY, DEFAULT_LIGHTING, XML_TEXT_INPUT (the tool reads the\n"
    "                   file and hands the loader its text)\n"
    "  --trace          prints every notification of the load, one line each, before the result\n"
    "\n"
    "Exit status: 0 success, 1 the scene failed to load, 2 bad arguments.\n";

ToolCommand ParseCommand(const std::string& word)
{
    if (word == "check")
        return ToolCommand::Check;
    if (word == "dump")
        return ToolCommand::Dump;
    throw UsageError("unknown command '" + word + "' (expected check or dump)");
}

/// The value of "--name VALUE" or "--name=VALUE" when the argument at index is that option;
/// advances index past what it used.
bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& index, const std::string& name,
                     std::string& value)
{
    const std::string& argument = arguments[index];
    if (argument.compare(0, name.size() + 1, name + "=") == 0)
    {
        value = argument.substr(name.size() + 1);
    }
    else if (argument == name)
    {
        if (index + 1 >= arguments.size())
            throw UsageError(name + " needs a value");
        value = arguments[++index];
    }
    else
        return false;
    if (value.empty())
        throw UsageError(name + " needs a value");
    return true;
}

bool IsHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

} // namespace

Ogre::uint32 ParseLoadOptionName(const std::string& name)
{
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
    for (const std::string& argument : arguments)
        if (IsHelp(argument))
            return result;
    if (arguments.empty())
        throw UsageError("no command given");

    result.command = ParseCommand(arguments[0]);
    for (size_t index = 1; index < arguments.size(); ++index)
    {
        std::string value;
        if (TakeOptionValue(arguments, index, "--group-dir", value))
            result.groupDirectories.push_back(value);
        else if (TakeOptionValue(arguments, index, "--option", value))
            result.loadOptions |= ParseLoadOptionName(value);
        else if (arguments[index] == "--trace")
            result.trace = true;
        else if (arguments[index].compare(0, 1, "-") == 0)
            throw UsageError("unknown option '" + arguments[index] + "'");
        else if (result.sceneFile.empty())
            result.sceneFile = arguments[index];
        else
            throw UsageError("more than one scene file given ('" + result.sceneFile + "' and '" + arguments[index] + "')");
    }
    if (result.sceneFile.empty())
        throw UsageError("no scene file given");
    return result;
}

const char* ToolUsage()
{
    return USAGE;
}

} // namespace TarnTools
