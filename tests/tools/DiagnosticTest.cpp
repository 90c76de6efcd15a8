// The line of a warning or error in the compilers' form, as far as its place is known.
#include "Diagnostic.h"

#include <gtest/gtest.h>

namespace {

using TarnTools::Diagnostic;
using TarnTools::Severity;

struct DiagnosticCase
{
    Diagnostic diagnostic;
    std::string sceneFile;
    std::string line;
};

void PrintTo(const DiagnosticCase& diagnosticCase, std::ostream* out)
{
    *out << diagnosticCase.line;
}

class DiagnosticLine : public ::testing::TestWithParam<DiagnosticCase>
{
};

TEST_P(DiagnosticLine, IsInTheCompilersForm)
{
    EXPECT_EQ(TarnTools::FormatDiagnostic(GetParam().diagnostic, GetParam().sceneFile), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Tarnscene, DiagnosticLine,
    ::testing::Values(
        DiagnosticCase{{Severity::Warning, "unknown attribute \"x\"", {"/s/a.scene", 4, 7, "scene/nodes/node[name=A]"}},
                       "/s/a.scene",
                       "/s/a.scene:4:7: warning: unknown attribute \"x\" (scene/nodes/node[name=A])"},
        DiagnosticCase{{Severity::Error, "Start-end tags mismatch", {"/s/a.scene", 4, 5, ""}}, "/s/a.scene",
                       "/s/a.scene:4:5: error: Start-end tags mismatch"},
        // A model file the scene refers to is the file of its own problems.
        DiagnosticCase{{Severity::Error, "bad mesh", {"/s/m.xml", 2, 0, ""}}, "/s/a.scene", "/s/m.xml:2: error: bad mesh"},
        // What the engine logged has no place: the scene file stands for it.
        DiagnosticCase{{Severity::Warning, "material X not found", {}}, "/s/a.scene",
                       "/s/a.scene: warning: material X not found"},
        DiagnosticCase{{Severity::Error, "path only", {"", 0, 0, "scene"}}, "a.scene", "a.scene: error: path only (scene)"},
        // About no file at all: the tool's name, as compilers give theirs.
        DiagnosticCase{{Severity::Error, "cannot start the engine", {}}, "", "tarnscene: error: cannot start the engine"}));

} // namespace
