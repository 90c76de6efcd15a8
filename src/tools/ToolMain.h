// The whole of tarnscene behind main: arguments in, report out, exit status back.
#pragma once

#include <string>
#include <vector>

namespace TarnTools {

/// 0 success, 1 the scene (or the engine) failed, 2 bad arguments.
int RunTarnScene(const std::vector<std::string>& arguments);

} // namespace TarnTools
