/*
 * Turns diagnostics, end marks and fatal messages into single text lines and back. The writers
 * escape free text, so a raw tab can only separate fields and no newline occurs inside a record.
 * ParseWorkerRecord therefore splits at the tabs first, undoes the escapes field by field and
 * picks the kind by the first field. A line whose fields do not fit its kind ends in Refuse, which
 * throws.
 */
#include "WorkerRecord.h"

#include <stdexcept>
#include <vector>

namespace TarnTools {

namespace {

std::string Escaped(const std::string& field)
{
    std::string text;
    for (const char c : field)
    {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

std::string Unescaped(const std::string& field)
{
    std::string text;
    for (size_t index = 0; index < field.size(); ++index)
    {
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (field[index] != '\\' || index + 1 == field.size())
        {
            text += field[index];
            continue;
        }
        const char next = field[++index];
        // The character after the backslash is consumed together with it, so two backslashes
        // followed by n give one backslash and an n, not a newline.
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return text;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start))
    {
        fields.push_back(Unescaped(line.substr(start, tab - start)));
        start = tab + 1;
    }
    // What follows the last tab is a field even when empty, so the list has at least one entry and
    // ParseWorkerRecord can read fields[0] of an empty line.
    fields.push_back(Unescaped(line.substr(start)));
    return fields;
}

[[noreturn]] void Refuse(const std::string& line)
{
    throw std::runtime_error("a check worker wrote a line it should not: " + line);
}

int Number(const std::string& field, const std::string& line)
{
    // Nine digits give at most 999999999, which fits a 32-bit int, so stoi cannot throw; a sign is
    // refused too.
    if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos)
        Refuse(line);
    return std::stoi(field);
}

Diagnostic ParseDiagnostic(const std::vector<std::string>& fields, const std::string& line)
{
    // The count includes the leading "D" and is tested first, so the indexes up to 6 exist.
    if (fields.size() != 7 || (fields[1] != "warning" && fields[1] != "error"))
        Refuse(line);
    Diagnostic diagnostic;
    diagnostic.severity = fields[1] == "warning" ? Severity::Warning : Severity::Error;
    diagnostic.place.fileName = fields[2];
    diagnostic.place.line = Number(fields[3], line);
    diagnostic.place.column = Number(fields[4], line);
    diagnostic.place.elementPath = fields[5];
    diagnostic.description = fields[6];
    return diagnostic;
}

} // namespace

std::string DiagnosticRecord(const Diagnostic& diagnostic)
{
    const Tarn::TarnSceneLocation& place = diagnostic.place;
    return std::string("D\t") + (diagnostic.severity == Severity::Warning ? "warning" : "error") + "\t" +
           Escaped(place.fileName) + "\t" + std::to_string(place.line) + "\t" + std::to_string(place.column) + "\t" +
           Escaped(place.elementPath) + "\t" + Escaped(diagnostic.description);
}

std::string EndRecord(bool failed)
{
    return failed ? "E\t1" : "E\t0";
}

std::string FatalRecord(const std::string& description)
{
    return "F\t" + Escaped(description);
}

WorkerRecord ParseWorkerRecord(const std::string& line)
{
    const std::vector<std::string> fields = Fields(line);
    WorkerRecord record;
    if (fields[0] == "D")
    {
        record.kind = RecordKind::Diagnostic;
        record.diagnostic = ParseDiagnostic(fields, line);
    }
    else if (fields[0] == "E" && fields.size() == 2 && (fields[1] == "0" || fields[1] == "1"))
    {
        record.kind = RecordKind::End;
        record.failed = fields[1] == "1";
    }
    else if (fields[0] == "F" && fields.size() == 2)
    {
        record.kind = RecordKind::Fatal;
        record.description = fields[1];
    }
    else
        Refuse(line);
    return record;
}

} // namespace TarnTools
