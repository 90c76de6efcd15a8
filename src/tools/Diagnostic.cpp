/*
 * Builds the one-line text of a diagnostic from its position, severity word, description and, when
 * known, element path.
 */
#include "Diagnostic.h"

namespace TarnTools {

namespace {

std::string FilePosition(const Tarn::TarnSceneLocation& place, const std::string& sceneFile)
{
    std::string position = !place.fileName.empty() ? place.fileName : !sceneFile.empty() ? sceneFile : "tarnscene";
    if (place.line > 0)
    {
        position += ":" + std::to_string(place.line);
        if (place.column > 0)
            position += ":" + std::to_string(place.column);
    }
    return position;
}

const char* SeverityWord(Severity severity)
{
    return severity == Severity::Warning ? "warning" : "error";
}

} // namespace

std::string FormatDiagnostic(const Diagnostic& diagnostic, const std::string& sceneFile)
{
    std::string line = FilePosition(diagnostic.place, sceneFile) + ": " + SeverityWord(diagnostic.severity) + ": " +
                       diagnostic.description;
    if (!diagnostic.place.elementPath.empty())
        line += " (" + diagnostic.place.elementPath + ")";
    return line;
}

} // namespace TarnTools
