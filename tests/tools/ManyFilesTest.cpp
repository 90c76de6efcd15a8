// check of many files: folders walked for scene files, each file's lines in the compilers' form,
// the summary, the exit status, and a file that takes too long reported as that file's error.
#include "ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

using namespace TarnToolsTest;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace fs = std::filesystem;

/// A folder of copies of the tool tests' scenes, made for one test and removed after it:
///   good/a.scene, good/deeper/b.scene     load as they are
///   warned.scene                          loads, with two warnings
///   broken.scene                          is not well-formed
///   notes.txt, other.xml                  no scene files by name
class ManyFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / ("tarnscene-many-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder / "good" / "deeper");
        Copy("node_light.scene", "good/a.scene");
        Copy("node_light.scene", "good/deeper/b.scene");
        Copy("unknown_names.scene", "warned.scene");
        Copy("malformed.scene", "broken.scene");
        Copy("node_light.scene", "other.xml");
        Copy("malformed.scene", "notes.txt");
    }

    void TearDown() override { fs::remove_all(folder); }

    void Copy(const std::string& from, const std::string& to) { fs::copy_file(ToolsData(from), folder / to); }

    std::string In(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(ManyFiles, FolderIsWalkedForSceneFilesAndEachFilesLinesComeBeforeTheSummary)
{
    const ToolRun run = RunTarnScene({"check", folder.string(), "--jobs", "2"});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre("checked 4 files: 3 ok, 1 with errors, 2 warnings"));
    const std::string broken = In("broken.scene");
    EXPECT_THAT(Sorted(run.ErrLines()),
                ElementsAre(broken + ":4:5: error: Unable to load scene file: " + broken + ": Start-end tags mismatch",
                            In("warned.scene") + ":4:7: warning: unknown attribute \"powerscale\" "
                                                 "(scene/nodes/node[name=Arm]/light[name=Sun])",
                            In("warned.scene") + ":5:7: warning: unknown element \"quaternon\" "
                                                 "(scene/nodes/node[name=Arm]/quaternon)"));
    // Standard error is no terminal here: no progress bar.
    EXPECT_THAT(run.err, Not(HasSubstr("\r")));
}

TEST_F(ManyFiles, OneProcessOrSeveralGiveTheSameLines)
{
    const ToolRun one = RunTarnScene({"check", folder.string(), "--jobs", "1"});
    const ToolRun three = RunTarnScene({"check", folder.string(), "--jobs=3"});
    const ToolRun allCores = RunTarnScene({"check", folder.string()});
    EXPECT_EQ(one.out, three.out);
    EXPECT_EQ(one.out, allCores.out);
    EXPECT_EQ(Sorted(one.ErrLines()), Sorted(three.ErrLines()));
    EXPECT_EQ(Sorted(one.ErrLines()), Sorted(allCores.ErrLines()));
}

TEST_F(ManyFiles, FilesWithoutErrorsExitWithZero)
{
    const ToolRun run = RunTarnScene({"check", In("good"), In("warned.scene")});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre("checked 3 files: 3 ok, 0 with errors, 2 warnings"));
}

TEST_F(ManyFiles, GlobChoosesTheNamesOfAFoldersSceneFiles)
{
    const ToolRun run = RunTarnScene({"check", folder.string(), "--glob", "*.xml", "--glob=*.txt"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre("checked 2 files: 1 ok, 1 with errors, 0 warnings"));
    EXPECT_THAT(run.ErrLines(), ElementsAre(StartsWith(In("notes.txt") + ":4:5: error: ")));
}

TEST_F(ManyFiles, AFileThatTakesTooLongIsThatFilesErrorAndTheRestGoOn)
{
    // No engine starts within a millisecond: every file runs out of time, each is reported and
    // the run still ends.
    const ToolRun run = RunTarnScene({"check", In("good"), In("broken.scene"), "--timeout", "0.001"});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.OutLines(), ElementsAre("checked 3 files: 0 ok, 3 with errors, 0 warnings"));
    EXPECT_THAT(run.ErrLines(), Each(EndsWith(": error: the check of this file did not end within 0.001 seconds (--timeout)")));
    EXPECT_THAT(run.ErrLines(), Contains(StartsWith(In("good/deeper/b.scene") + ": error: ")));
}

TEST_F(ManyFiles, EachFileOfAWorkerLoadsAsInANewEngine)
{
    // Both read the particle template and materials of the same folder; the second would find
    // the first's still there if a worker kept them.
    Copy("good.scene", "good/c.scene");
    Copy("good.scene", "good/d.scene");
    const ToolRun run = RunTarnScene({"check", In("good/c.scene"), In("good/d.scene"), "--group-dir", TestData(), "--jobs", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.OutLines(), ElementsAre("checked 2 files: 2 ok, 0 with errors, 0 warnings"));
}

TEST_F(ManyFiles, ReportHasEveryFilesOutcomeAndTheCounts)
{
    const std::string report = In("report.json");
    const ToolRun run = RunTarnScene({"check", folder.string(), "--report", report});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string json = ReadFile(report);
    EXPECT_THAT(json, HasSubstr("\"counts\": {\n    \"errors\": 1,\n    \"files\": 4,\n    \"ok\": 3,\n"
                                "    \"warnings\": 2,\n    \"withErrors\": 1\n  }"));
    EXPECT_THAT(json, HasSubstr("\"file\": \"" + In("good/deeper/b.scene") + "\",\n      \"outcome\": \"ok\""));
    EXPECT_THAT(json, HasSubstr("\"line\": 5,\n          \"message\": \"unknown element \\\"quaternon\\\"\""));
    // One file with a report goes the same way.
    const ToolRun one = RunTarnScene({"check", In("warned.scene"), "--report=" + report});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_THAT(ReadFile(report), HasSubstr("\"files\": 1,"));
}

/// What the SARIF validator says of the file, its standard output and error together.
std::string ValidateSarif(const std::string& sarif, const std::string& verdict)
{
    const std::string command = std::string("'") + TARN_SARIF_VALIDATOR + "' validate '" + sarif + "' -o '" + verdict + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string said;
    char buffer[4096];
    for (size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        said.append(buffer, count);
    pclose(pipe);
    return said;
}

TEST_F(ManyFiles, SarifReportIsValidAndPlacesEachResult)
{
    ASSERT_TRUE(fs::exists(TARN_SARIF_VALIDATOR)) << "the SARIF validator is not installed: run scripts/setup.sh";
    // A space in the path, which the file: URI must encode.
    fs::create_directories(folder / "with space");
    Copy("malformed.scene", "with space/broken too.scene");
    const std::string report = In("report.sarif");
    const ToolRun run = RunTarnScene({"check", folder.string(), "--report", report});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string said = ValidateSarif(report, In("verdict.sarif"));
    EXPECT_THAT(said, HasSubstr("Analysis completed successfully")) << said;
    EXPECT_THAT(said, Not(HasSubstr(": error "))) << said;
    const std::string sarif = ReadFile(report);
    EXPECT_THAT(sarif, HasSubstr("\"version\": \"2.1.0\""));
    EXPECT_THAT(sarif, HasSubstr("\"uri\": \"file://" + In("with%20space/broken%20too.scene") + "\""));
    EXPECT_THAT(sarif, HasSubstr("\"region\": {\n                  \"startColumn\": 5,\n                  \"startLine\": 4\n"));
    EXPECT_THAT(sarif, HasSubstr("\"fullyQualifiedName\": \"scene/nodes/node[name=Arm]/quaternon\""));
}

TEST_F(ManyFiles, AFolderWithoutSceneFilesIsAnError)
{
    const ToolRun run = RunTarnScene({"check", folder.string(), "--glob", "*.none"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.ErrLines(), ElementsAre("tarnscene: error: no scene file in the folders given"));
}

TEST_F(ManyFiles, WithoutDisplayTheWorkersSayWhyTheEngineCannotStart)
{
    const ToolRun run = RunTarnScene({"check", folder.string()}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.ErrLines(), ElementsAre(StartsWith("tarnscene: error: cannot start the engine: no X display")));
}

} // namespace
