// The user's own folders for the installed viewer, by the XDG base directory rules: a variable
// counts only when it names an absolute path; otherwise the folder below the home folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace OgreBites {

/// An environment variable's value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The process's environment.
std::optional<std::string> processEnvironment(const std::string& name);

/// $variable when it is absolute, else HOME/belowHome; throws std::runtime_error when neither
/// gives an absolute folder.
std::filesystem::path userBaseFolder(const std::string& variable, const std::filesystem::path& belowHome,
                                     const EnvironmentLookup& environment);

/// Makes the folder and any missing parent, each readable by the user alone; folders that exist
/// stay as they are. Throws std::runtime_error naming the folder that could not be made.
void makeUserFolder(const std::filesystem::path& folder);

} // namespace OgreBites
