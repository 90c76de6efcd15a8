// The JSON report of a check: files in name order, each with its outcome and places.
#include "BatchReport.h"

#include <gtest/gtest.h>

namespace {

using namespace TarnTools;

TEST(BatchReport, ListsEveryFileInNameOrderWithItsPlacesAndTheCounts)
{
    // The files go in as b, then a, so the report shows its own sorting. The second warning has an
    // empty place: its entry still names the file of its outcome but leaves out line, column and
    // elementPath. The error has a line and column but no path, so only elementPath is left out
    // there.
    const std::vector<FileOutcome> outcomes{
        FileOutcome{"/s/b.scene", {Diagnostic{Severity::Error, "Start-end tags mismatch", {"/s/b.scene", 4, 5, ""}}}, true},
        FileOutcome{"/s/a.scene",
                    {Diagnostic{Severity::Warning, "unknown attribute \"x\"", {"/s/a.scene", 4, 7, "scene/nodes"}},
                     Diagnostic{Severity::Warning, "material M not found", {}}},
                    false}};
    // The whole text is compared, so key order, indentation and the final newline count too.
    // Inside the raw string each backslash is literal, as JSON needs it before a quote.
    EXPECT_EQ(JsonReport(outcomes).Write(), R"({
  "counts": {
    "errors": 1,
    "files": 2,
    "ok": 1,
    "warnings": 2,
    "withErrors": 1
  },
  "files": [
    {
      "diagnostics": [
        {
          "column": 7,
          "elementPath": "scene/nodes",
          "file": "/s/a.scene",
          "line": 4,
          "message": "unknown attribute \"x\"",
          "severity": "warning"
        },
        {
          "file": "/s/a.scene",
          "message": "material M not found",
          "severity": "warning"
        }
      ],
      "errors": 0,
      "file": "/s/a.scene",
      "outcome": "ok",
      "warnings": 2
    },
    {
      "diagnostics": [
        {
          "column": 5,
          "file": "/s/b.scene",
          "line": 4,
          "message": "Start-end tags mismatch",
          "severity": "error"
        }
      ],
      "errors": 1,
      "file": "/s/b.scene",
      "outcome": "error",
      "warnings": 0
    }
  ]
}
)");
}

} // namespace
