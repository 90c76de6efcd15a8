// What a check worker tells the process that runs it, one line a record, so that a worker that
// dies mid-file loses nothing of the files before:
//   D <severity> <file> <line> <column> <element path> <description>   a warning or error
//   E <0|1>                                                         the file is done (1: failed)
//   F <description>                                                 the worker cannot check anything
// Fields are separated by tabs; a tab, a line break or a backslash in a field is escaped.
#pragma once

#include "Diagnostic.h"

#include <string>

namespace TarnTools {

enum class RecordKind { Diagnostic, End, Fatal };

struct WorkerRecord
{
    RecordKind kind = RecordKind::End;
    Diagnostic diagnostic;
    bool failed = false;
    /// Of a Fatal record.
    std::string description;
};

std::string DiagnosticRecord(const Diagnostic& diagnostic);
std::string EndRecord(bool failed);
std::string FatalRecord(const std::string& description);

/// The record of a line written by one of the above (without its line break); throws
/// std::runtime_error for any other line.
WorkerRecord ParseWorkerRecord(const std::string& line);

} // namespace TarnTools
