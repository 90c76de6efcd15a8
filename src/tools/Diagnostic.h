// One warning or error about a scene file, and its line in the form compilers print, which
// editors, CI systems and problem matchers read:
//   FILE:LINE:COLUMN: warning: DESCRIPTION (ELEMENT PATH)
#pragma once

#include <Tarn/TarnSourceLocation.h>

#include <string>

namespace TarnTools {

enum class Severity { Warning, Error };

struct Diagnostic
{
    Severity severity = Severity::Error;
    std::string description;
    /// Where in the file, as far as known; its file name, when empty, is the scene file's.
    Tarn::TarnSceneLocation place;
};

/// "FILE:LINE:COLUMN: SEVERITY: DESCRIPTION (ELEMENT PATH)": the line and column, or the element
/// path, are left out when not known; FILE is the place's file, else sceneFile, else "tarnscene".
std::string FormatDiagnostic(const Diagnostic& diagnostic, const std::string& sceneFile);

} // namespace TarnTools
