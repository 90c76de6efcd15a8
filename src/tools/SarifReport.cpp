/*
 * Builds a SARIF log with a single run from the outcomes of a batch. SarifReport sorts its copy of
 * the outcomes by file name and flattens their diagnostics into one list of results, so a file
 * without diagnostics does not appear. Each result points to one of the two rules that Driver
 * declares and carries a location made from the diagnostic's place, with the path turned into a
 * URI by FileUri.
 */
#include "SarifReport.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace TarnTools {

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// may hold for bytes above 127. The slash stays, as it separates the parts of the path.
bool StaysInUri(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

JsonValue Region(const Tarn::TarnSceneLocation& place)
{
    JsonValue region = JsonValue::MakeObject();
    region["startLine"] = place.line;
    if (place.column > 0)
        region["startColumn"] = place.column;
    return region;
}

JsonValue Location(const Diagnostic& diagnostic, const std::string& sceneFile)
{
    const Tarn::TarnSceneLocation& place = diagnostic.place;
    JsonValue physical = JsonValue::MakeObject();
    physical["artifactLocation"]["uri"] = FileUri(place.fileName.empty() ? sceneFile : place.fileName);
    // Without a known line the region is left out, and the result then points to the file as a
    // whole.
    if (place.line > 0)
        physical["region"] = Region(place);
    JsonValue location = JsonValue::MakeObject();
    location["physicalLocation"] = physical;
    if (!place.elementPath.empty())
    {
        JsonValue logical = JsonValue::MakeObject();
        logical["fullyQualifiedName"] = place.elementPath;
        logical["kind"] = "element";
        location["logicalLocations"] = JsonValue::Array{logical};
    }
    return location;
}

JsonValue Result(const Diagnostic& diagnostic, const std::string& sceneFile)
{
    JsonValue result = JsonValue::MakeObject();
    const bool warning = diagnostic.severity == Severity::Warning;
    // These ids must match the ones Driver lists, or the results refer to rules the log does not
    // declare.
    result["ruleId"] = warning ? "scene-warning" : "scene-error";
    result["level"] = warning ? "warning" : "error";
    // SARIF wants a message with text; the engine may hand an empty one.
    result["message"]["text"] = diagnostic.description.empty() ? "(no description)" : diagnostic.description;
    result["locations"] = JsonValue::Array{Location(diagnostic, sceneFile)};
    return result;
}

JsonValue Rule(const char* id, const char* description)
{
    JsonValue rule = JsonValue::MakeObject();
    rule["id"] = id;
    rule["shortDescription"]["text"] = description;
    return rule;
}

JsonValue Driver()
{
    JsonValue driver = JsonValue::MakeObject();
    driver["name"] = "tarnscene";
    driver["version"] = TARN_VERSION;
    driver["rules"] = JsonValue::Array{Rule("scene-warning", "A problem the scene file's load went past."),
                                       Rule("scene-error", "A problem that stopped the load of the scene file, or of a part of it.")};
    return driver;
}

} // namespace

std::string FileUri(const std::string& path)
{
    // Resolves "." and ".." by the text alone, so the file need not exist and links are not
    // followed.
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    std::string uri = "file://";
    // Goes byte by byte, so a UTF-8 character of two bytes gives two escapes. The unsigned type
    // keeps byte C3 as "%C3"; a negative char would be widened and print as eight digits.
    for (const unsigned char c : absolute)
    {
        if (StaysInUri(c))
        {
            uri += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two hex digits and the closing null.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
    }
    return uri;
}

JsonValue SarifReport(std::vector<FileOutcome> outcomes)
{
    // Stable, so outcomes of the same name keep their order, and the diagnostics within a file are
    // left in the order they came.
    std::stable_sort(outcomes.begin(), outcomes.end(),
                     [](const FileOutcome& a, const FileOutcome& b) { return a.sceneFile < b.sceneFile; });
    JsonValue results = JsonValue::MakeArray();
    for (const FileOutcome& outcome : outcomes)
        for (const Diagnostic& diagnostic : outcome.diagnostics)
            results.Append(Result(diagnostic, outcome.sceneFile));
    JsonValue run = JsonValue::MakeObject();
    // Indexing a missing member makes it null, and indexing that null turns it into an object, so
    // "tool" needs no step of its own.
    run["tool"]["driver"] = Driver();
    run["results"] = results;
    JsonValue report = JsonValue::MakeObject();
    report["$schema"] = "https://json.schemastore.org/sarif-2.1.0.json";
    report["version"] = "2.1.0";
    report["runs"] = JsonValue::Array{run};
    return report;
}

} // namespace TarnTools
