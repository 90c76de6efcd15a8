// The lines between a check worker and the process that runs it.
#include "BatchCheck.h"
#include "WorkerRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace TarnTools;

class DiagnosticRecordRoundTrip : public ::testing::TestWithParam<Diagnostic>
{
};

// Writes a diagnostic as a record, parses it again and compares the fields one by one, so neither
// side of the format can change alone.
TEST_P(DiagnosticRecordRoundTrip, GivesBackWhatWasWritten)
{
    const std::string line = DiagnosticRecord(GetParam());
    // A record has to stay on one line whatever its texts contain, so a line break in a
    // description must be written in another form.
    ASSERT_EQ(line.find('\n'), std::string::npos) << line;
    const WorkerRecord record = ParseWorkerRecord(line);
    ASSERT_EQ(record.kind, RecordKind::Diagnostic);
    EXPECT_EQ(record.diagnostic.severity, GetParam().severity);
    EXPECT_EQ(record.diagnostic.description, GetParam().description);
    EXPECT_EQ(record.diagnostic.place.fileName, GetParam().place.fileName);
    EXPECT_EQ(record.diagnostic.place.line, GetParam().place.line);
    EXPECT_EQ(record.diagnostic.place.column, GetParam().place.column);
    EXPECT_EQ(record.diagnostic.place.elementPath, GetParam().place.elementPath);
}

// The values aim at the characters that the format itself uses: tabs separate fields and a line
// break would end the record. The third case leaves the texts empty, which must not make fields
// disappear. In the last, the texts end in a backslash, which must not be taken together with the
// separator that follows it.
INSTANTIATE_TEST_SUITE_P(
    Tarnscene, DiagnosticRecordRoundTrip,
    ::testing::Values(Diagnostic{Severity::Warning, "unknown attribute \"x\"", {"/s/a.scene", 4, 7, "scene/nodes"}},
                      Diagnostic{Severity::Error, "two\nlines\twith a tab and a \\ backslash", {"/s/t\tab.scene", 0, 0, ""}},
                      Diagnostic{Severity::Error, "", {}},
                      Diagnostic{Severity::Warning, "ends in a backslash\\", {"a\\", 1, 1, "p\\"}}));

// The tab in the fatal text must come back as part of the description and not split it into two
// fields.
TEST(WorkerRecord, EndAndFatalRecordsAreReadBack)
{
    EXPECT_FALSE(ParseWorkerRecord(EndRecord(false)).failed);
    EXPECT_TRUE(ParseWorkerRecord(EndRecord(true)).failed);
    const WorkerRecord fatal = ParseWorkerRecord(FatalRecord("no display\there"));
    EXPECT_EQ(fatal.kind, RecordKind::Fatal);
    EXPECT_EQ(fatal.description, "no display\there");
}

// Parsing is strict, so ordinary output such as a summary line is not mistaken for a record. The
// two D lines have the right number of fields, but one has x where the line number belongs and the
// other has a severity that is neither warning nor error.
TEST(WorkerRecord, AnyOtherLineIsRefused)
{
    for (const char* line : {"", "ok: 1 nodes", "E\t2", "D\twarning\tf\tx\t1\tp\td", "D\tnote\tf\t1\t1\tp\td"})
        EXPECT_THROW(ParseWorkerRecord(line), std::runtime_error) << line;
}

// Files a and c did not fail, which gives 2 ok, and b is the 1 with errors. Warnings are added up
// over the files, including the failed one: 2 + 1 = 3. The second call checks the singular "1
// file".
TEST(BatchSummary, CountsFilesErrorsAndWarnings)
{
    const Diagnostic warning{Severity::Warning, "w", {}};
    const Diagnostic error{Severity::Error, "e", {}};
    EXPECT_EQ(FormatBatchSummary({FileOutcome{"a", {warning, warning}, false}, FileOutcome{"b", {warning, error}, true},
                                  FileOutcome{"c", {}, false}}),
              "checked 3 files: 2 ok, 1 with errors, 3 warnings");
    EXPECT_EQ(FormatBatchSummary({FileOutcome{"a", {}, false}}), "checked 1 file: 1 ok, 0 with errors, 0 warnings");
}

} // namespace
