/*
 * Turns the outcomes of a batch into a JSON document and writes it, or the SARIF form, to a file.
 * JsonReport sorts its own copy of the outcomes, then builds the totals and one entry per file,
 * each holding its diagnostics. WriteReport picks the format by the file name's ending and turns a
 * failure to write into an exception.
 */
#include "BatchReport.h"

#include "SarifReport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace TarnTools {

namespace {

size_t CountOf(const FileOutcome& outcome, Severity severity)
{
    return std::count_if(outcome.diagnostics.begin(), outcome.diagnostics.end(),
                         [severity](const Diagnostic& diagnostic) { return diagnostic.severity == severity; });
}

JsonValue DiagnosticJson(const Diagnostic& diagnostic, const std::string& sceneFile)
{
    const Tarn::TarnSceneLocation& place = diagnostic.place;
    JsonValue json = JsonValue::MakeObject();
    json["severity"] = diagnostic.severity == Severity::Warning ? "warning" : "error";
    json["message"] = diagnostic.description;
    // A diagnostic may name a file other than the scene file; that name wins, and the scene file
    // stands in when there is none.
    json["file"] = place.fileName.empty() ? sceneFile : place.fileName;
    if (place.line > 0)
        json["line"] = place.line;
    if (place.column > 0)
        json["column"] = place.column;
    if (!place.elementPath.empty())
        json["elementPath"] = place.elementPath;
    return json;
}

JsonValue FileJson(const FileOutcome& outcome)
{
    JsonValue json = JsonValue::MakeObject();
    json["file"] = outcome.sceneFile;
    // Taken from the failed flag and not from the error count below.
    json["outcome"] = outcome.failed ? "error" : "ok";
    json["warnings"] = CountOf(outcome, Severity::Warning);
    json["errors"] = CountOf(outcome, Severity::Error);
    JsonValue diagnostics = JsonValue::MakeArray();
    for (const Diagnostic& diagnostic : outcome.diagnostics)
        diagnostics.Append(DiagnosticJson(diagnostic, outcome.sceneFile));
    json["diagnostics"] = diagnostics;
    return json;
}

JsonValue CountsJson(const std::vector<FileOutcome>& outcomes)
{
    // Counts files and diagnostics apart: three files, one of them failed with two errors, give
    // files 3, ok 2, withErrors 1 and errors 2.
    size_t failed = 0, warnings = 0, errors = 0;
    for (const FileOutcome& outcome : outcomes)
    {
        failed += outcome.failed ? 1 : 0;
        warnings += CountOf(outcome, Severity::Warning);
        errors += CountOf(outcome, Severity::Error);
    }
    JsonValue json = JsonValue::MakeObject();
    json["files"] = outcomes.size();
    json["ok"] = outcomes.size() - failed;
    json["withErrors"] = failed;
    json["warnings"] = warnings;
    json["errors"] = errors;
    return json;
}

} // namespace

JsonValue JsonReport(std::vector<FileOutcome> outcomes)
{
    // Outcomes arrive in the order the workers finished, which can change from run to run; sorting
    // by name keeps reports comparable.
    std::stable_sort(outcomes.begin(), outcomes.end(),
                     [](const FileOutcome& a, const FileOutcome& b) { return a.sceneFile < b.sceneFile; });
    JsonValue report = JsonValue::MakeObject();
    report["counts"] = CountsJson(outcomes);
    JsonValue files = JsonValue::MakeArray();
    for (const FileOutcome& outcome : outcomes)
        files.Append(FileJson(outcome));
    report["files"] = files;
    return report;
}

void WriteReport(const std::string& reportFile, const std::vector<FileOutcome>& outcomes)
{
    const bool sarif = EndsWith(reportFile, ".sarif");
    // Empties a report already there; binary mode keeps line ends as Write made them.
    std::ofstream out(reportFile, std::ios::binary | std::ios::trunc);
    if (out)
        out << (sarif ? SarifReport(outcomes) : JsonReport(outcomes)).Write();
    // Flushing brings out errors that buffering would hide until the stream closes, such as a full
    // disk. A file that could not be opened ends here too, as the stream is still in its failed
    // state.
    if (!out.flush())
        throw std::runtime_error("cannot write the report " + reportFile + ": " + std::strerror(errno));
}

} // namespace TarnTools
