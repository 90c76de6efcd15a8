// The arguments of tarnscene: a command, one scene file, and the options that shape the load.
#pragma once

#include <OgrePrerequisites.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace TarnTools {

enum class ToolCommand { Help, Check, Dump };

struct ToolArguments
{
    ToolCommand command = ToolCommand::Help;
    std::string sceneFile;
    std::vector<std::string> groupDirectories;
    Ogre::uint32 loadOptions = 0;
    bool trace = false;
};

/// Arguments the tool cannot run with; the message says which one and why.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads the arguments after the program name; throws UsageError.
ToolArguments ParseToolArguments(const std::vector<std::string>& arguments);

/// The bit of a load option name (IGNORE_ENVIRONMENT, ...), in any case; throws UsageError.
Ogre::uint32 ParseLoadOptionName(const std::string& name);

/// The text of tarnscene --help.
const char* ToolUsage();

} // namespace TarnTools
