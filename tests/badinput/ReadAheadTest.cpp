// Reading ahead on other threads must not show: every case of the bad-input corpus, every scene
// file of the tests and every input of the fuzzer's regression corpus loads with the same
// notifications in the same order, the same warnings, kept errors and failure (text, source and
// place) when read on the loading thread and when read ahead with every child of "nodes" a piece;
// generated files of 512 KiB to 2 MiB give the same with the settings users get and with pieces
// of several children.
#include "BadInputSupport.h"
#include "EngineLog.h"
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnNodeReadAhead.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace {

struct Input
{
    std::string name;
    std::string path;
    /// Fuzz inputs are loaded as text, everything else from its file.
    bool asText = false;
};

std::vector<Input> Inputs()
{
    std::vector<Input> inputs;
    const auto add = [&inputs](const std::string& folder, const std::string& label, bool scenesOnly, bool asText) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && (!scenesOnly || entry.path().extension() == ".scene"))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files)
        {
            std::string name = label + "_" + std::filesystem::relative(file, folder).string();
            std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
            inputs.push_back({name, file.string(), asText});
        }
    };
    add(TARN_BADINPUT_CASES_DIR, "case", true, false);
    add(TARN_TEST_DATA_DIR, "data", true, false);
    add(TARN_FUZZ_REGRESSION_DIR, "fuzz", false, true);
    return inputs;
}

/// Generated names count on through the process, so two loads give the same unnamed object
/// different numbers.
std::string WithoutGeneratedNumbers(const std::string& line)
{
    static const std::string generated = "Unnamed_";
    std::string result;
    size_t at = 0;
    for (size_t found = line.find(generated); found != std::string::npos; found = line.find(generated, at))
    {
        const size_t digits = found + generated.size();
        size_t end = digits;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
            ++end;
        result.append(line, at, digits - at);
        if (end > digits)
            result += '#';
        at = end;
    }
    return result.append(line, at, std::string::npos);
}

struct TracedOutcome
{
    TarnFuzz::LoadOutcome outcome;
    std::vector<std::string> trace;
};

TracedOutcome LoadTraced(const Input& input, Ogre::uint32 options, const Tarn::TarnScene::ReadAheadSettings* readAhead)
{
    TracedOutcome traced;
    TarnTools::TraceCallback trace(traced.trace);
    TarnFuzz::LoadRequest request;
    request.extraOptions = options;
    request.readAhead = readAhead;
    request.callback = &trace;
    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
    traced.outcome = input.asText ? runner.LoadText(TarnBadInput::ReadWholeFile(input.path), request)
                                  : runner.LoadFile(input.path, request);
    for (std::string& line : traced.trace)
        line = WithoutGeneratedNumbers(line);
    for (std::string& warning : traced.outcome.warnings)
        warning = WithoutGeneratedNumbers(warning);
    return traced;
}

void PrintTo(const Input& input, std::ostream* out)
{
    *out << input.path;
}

/// The element children of the root's first "nodes" element, when the text parses.
size_t NodesChildren(const std::string& text)
{
    pugi::xml_document document;
    if (!document.load_string(text.c_str()))
        return 0;
    size_t children = 0;
    for (pugi::xml_node child : document.document_element().child("nodes").children())
        children += child.type() == pugi::node_element;
    return children;
}

class ReadAhead : public ::testing::TestWithParam<Input>
{
};

TEST_P(ReadAhead, GivesWhatReadingOnOneThreadGives)
{
    const Input& input = GetParam();
    for (const Ogre::uint32 keepGoing : {0u, static_cast<Ogre::uint32>(Tarn::TarnScene::KEEP_GOING)})
    {
        SCOPED_TRACE(keepGoing ? "with KEEP_GOING" : "without KEEP_GOING");
        const TracedOutcome one = LoadTraced(input, keepGoing | Tarn::TarnScene::READ_ON_ONE_THREAD, nullptr);
        const TracedOutcome ahead = LoadTraced(input, keepGoing, &TarnTest::SmallestReadAheadPieces());
        EXPECT_EQ(one.outcome.readAheadPieces, 0u);
        EXPECT_EQ(one.outcome.loaded, ahead.outcome.loaded);
        EXPECT_EQ(one.outcome.typeName, ahead.outcome.typeName);
        EXPECT_EQ(one.outcome.description, ahead.outcome.description);
        EXPECT_EQ(one.outcome.source, ahead.outcome.source);
        EXPECT_EQ(one.outcome.location, ahead.outcome.location);
        EXPECT_EQ(one.outcome.warnings, ahead.outcome.warnings);
        EXPECT_EQ(one.outcome.errors, ahead.outcome.errors);
        EXPECT_EQ(one.trace, ahead.trace);
        // The files of the tests are all UTF-8 without a document type: each child of their
        // "nodes" was a piece.
        if (!input.asText)
        {
            EXPECT_GE(ahead.outcome.readAheadPieces, NodesChildren(TarnBadInput::ReadWholeFile(input.path)));
        }
    }
}

std::string InputName(const ::testing::TestParamInfo<Input>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReadAhead, ::testing::ValuesIn(Inputs()), InputName);

/// A generated scene of about the size: named and unnamed nodes nested three deep, with positions,
/// lights, cameras, planes and a warning now and then, so that every piece holds several
/// children of "nodes" and the order of the records inside a piece shows in the trace.
std::string GeneratedScene(size_t bytes)
{
    std::string nodes;
    for (size_t i = 0; nodes.size() < bytes; ++i)
    {
        const std::string n = std::to_string(i);
        nodes += "<node name=\"n" + n + "\"><position x=\"" + n + "\" y=\"1\" z=\"2\"/>"
                 "<node><position x=\"0\" y=\"" + n + "\" z=\"0\"/><node name=\"inner" + n + "\"" +
                 (i % 11 == 0 ? " odd=\"1\"" : "") + "><light name=\"l" + n + "\" type=\"point\"/></node></node>" +
                 (i % 7 == 0 ? "<camera name=\"c" + n + "\"/>" : "") +
                 (i % 5 == 0 ? "<plane name=\"p" + n + "\" width=\"2\" height=\"2\"><normal x=\"0\" y=\"1\" z=\"0\"/>"
                               "<upVector x=\"0\" y=\"0\" z=\"1\"/></plane>" : "") +
                 "</node>\n";
        if (i % 13 == 0)
            nodes += "<node><position x=\"" + n + "\" y=\"0\" z=\"0\"/></node>\n";
    }
    return "<scene formatVersion=\"1.0\">\n<nodes>\n" + nodes + "</nodes>\n</scene>\n";
}

struct GeneratedCase
{
    const char* name;
    size_t bytes;
    /// 0: the settings a new scene starts with.
    size_t pieceBytes;
};

void PrintTo(const GeneratedCase& generated, std::ostream* out)
{
    *out << generated.name;
}

class ReadAheadInLargerPieces : public ::testing::TestWithParam<GeneratedCase>
{
};

// The settings users get, and pieces of several sizes: pieces of several children, the ramp of
// small first pieces, and nested nodes across the edges of pieces.
TEST_P(ReadAheadInLargerPieces, GivesWhatReadingOnOneThreadGives)
{
    const std::string text = GeneratedScene(GetParam().bytes);
    Tarn::TarnScene::ReadAheadSettings settings = Tarn::TarnScene::DefaultReadAheadSettings();
    // At least one worker, also on a machine of one core or a busy one.
    settings.threads = std::max(settings.threads, 1u);
    settings.onlyWhenCoresAreFree = false;
    if (GetParam().pieceBytes != 0)
        settings.pieceBytes = GetParam().pieceBytes;
    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
    for (const Ogre::uint32 keepGoing : {0u, static_cast<Ogre::uint32>(Tarn::TarnScene::KEEP_GOING)})
    {
        SCOPED_TRACE(keepGoing ? "with KEEP_GOING" : "without KEEP_GOING");
        std::vector<std::string> oneTrace;
        std::vector<std::string> aheadTrace;
        TarnTools::TraceCallback oneCallback(oneTrace);
        TarnTools::TraceCallback aheadCallback(aheadTrace);
        TarnFuzz::LoadRequest oneThread;
        oneThread.extraOptions = keepGoing | Tarn::TarnScene::READ_ON_ONE_THREAD;
        oneThread.callback = &oneCallback;
        TarnFuzz::LoadRequest ahead;
        ahead.extraOptions = keepGoing;
        ahead.readAhead = &settings;
        ahead.callback = &aheadCallback;
        const TarnFuzz::LoadOutcome one = runner.LoadText(text, oneThread);
        const TarnFuzz::LoadOutcome read = runner.LoadText(text, ahead);
        ASSERT_TRUE(one.loaded) << one.description;
        EXPECT_TRUE(read.loaded) << read.description;
        EXPECT_GT(read.readAheadPieces, 1u);
        EXPECT_LT(read.readAheadPieces, NodesChildren(text)) << "every child of nodes was a piece of its own";
        EXPECT_EQ(one.warnings, read.warnings);
        for (std::string& line : oneTrace)
            line = WithoutGeneratedNumbers(line);
        for (std::string& line : aheadTrace)
            line = WithoutGeneratedNumbers(line);
        EXPECT_EQ(oneTrace, aheadTrace);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadAheadInLargerPieces,
                         ::testing::Values(GeneratedCase{"JustLargeEnough512KiB", 512 << 10, 0},
                                           GeneratedCase{"Default600KiB", 600 << 10, 0},
                                           GeneratedCase{"Default2MiB", 2 << 20, 0},
                                           GeneratedCase{"Pieces8KiB", 600 << 10, 8 << 10},
                                           GeneratedCase{"Pieces40KiB", 600 << 10, 40 << 10}),
                         [](const ::testing::TestParamInfo<GeneratedCase>& info) { return std::string(info.param.name); });

TEST(ReadAheadPieces, AFileWithManyNodesIsReadInPiecesAndOneThatDoesNotParseIsReadWhole)
{
    const std::string nodes = "<node name='A'><position x='1' y='2' z='3'/></node><node name='B'/><node name='C'/>";
    TarnFuzz::LoadRequest request;
    request.readAhead = &TarnTest::SmallestReadAheadPieces();
    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();

    const TarnFuzz::LoadOutcome good = runner.LoadText("<scene><nodes>" + nodes + "</nodes></scene>", request);
    EXPECT_TRUE(good.loaded) << good.description;
    EXPECT_EQ(good.readAheadPieces, 3u);

    // The fourth piece does not parse: the whole text is parsed, which places the error.
    const std::string broken = "<scene><nodes>" + nodes + "<node name='D'><position x='1'</node></nodes></scene>";
    const TarnFuzz::LoadOutcome bad = runner.LoadText(broken, request);
    EXPECT_FALSE(bad.loaded);
    EXPECT_EQ(bad.readAheadPieces, 0u);
    TarnFuzz::LoadRequest oneThread;
    oneThread.extraOptions = Tarn::TarnScene::READ_ON_ONE_THREAD;
    EXPECT_EQ(bad.location, runner.LoadText(broken, oneThread).location);
    EXPECT_EQ(bad.location, "<scene text>:1:128");
}

/// Workers are started as the system would, until the given one, which the system refuses.
class ThreadsRefusedFrom
{
public:
    explicit ThreadsRefusedFrom(unsigned refused)
        : replaced(Tarn::NodeReadAhead::SetThreadStarter([this, refused](std::function<void()> work) {
              if (++started >= refused)
                  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
              return std::thread(std::move(work));
          }))
    {
    }
    ~ThreadsRefusedFrom() { Tarn::NodeReadAhead::SetThreadStarter(std::move(replaced)); }
    ThreadsRefusedFrom(const ThreadsRefusedFrom&) = delete;
    ThreadsRefusedFrom& operator=(const ThreadsRefusedFrom&) = delete;

private:
    unsigned started = 0;
    Tarn::NodeReadAhead::ThreadStarter replaced;
};

struct RefusedThreadCase
{
    const char* name;
    unsigned refused;
    bool readAhead;
    const char* logged;
};

class ReadAheadWithoutThreads : public ::testing::TestWithParam<RefusedThreadCase>
{
};

TEST_P(ReadAheadWithoutThreads, ReadsOnTheThreadsThereAreAndSaysSo)
{
    std::string nodes;
    for (int node = 0; node < 20; ++node)
        nodes += "<node name='N" + std::to_string(node) + "'/>";
    const Tarn::TarnScene::ReadAheadSettings eightWorkers{8, 0, 1};
    TarnFuzz::LoadRequest request;
    request.readAhead = &eightWorkers;

    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
    const TarnTest::LogLines log;
    const ThreadsRefusedFrom refused(GetParam().refused);
    const TarnFuzz::LoadOutcome outcome = runner.LoadText("<scene><nodes>" + nodes + "</nodes></scene>", request);
    EXPECT_TRUE(outcome.loaded) << outcome.description;
    EXPECT_EQ(outcome.readAheadPieces > 0, GetParam().readAhead);
    EXPECT_TRUE(log.Has(GetParam().logged)) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, ReadAheadWithoutThreads,
    ::testing::Values(
        RefusedThreadCase{"TheThird", 3, true,
                          "Could not start read-ahead worker 3 of 8 (Resource temporarily unavailable): reading on 2"},
        RefusedThreadCase{"TheFirst", 1, false,
                          "Could not start read-ahead worker 1 of 8 (Resource temporarily unavailable): reading on the "
                          "loading thread alone"}),
    [](const ::testing::TestParamInfo<RefusedThreadCase>& info) { return std::string(info.param.name); });

TEST(ReadAheadPieces, AFileChangedWhileItIsReadIsSaidToHaveChanged)
{
    std::string nodes;
    for (int node = 0; node < 20; ++node)
        nodes += "<node name='N" + std::to_string(node) + "'/>\n";
    const std::string path = ::testing::TempDir() + "changing.scene";
    std::ofstream(path) << "<scene formatVersion='1.0'><nodes>\n" << nodes
                        << "<node name='D'><position x='1'</node></nodes></scene>\n";
    TarnFuzz::LoadRequest request;
    request.readAhead = &TarnTest::SmallestReadAheadPieces();
    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
    // The workers start once the text is read: the file changes then, before it is read again.
    const Tarn::NodeReadAhead::ThreadStarter replaced =
        Tarn::NodeReadAhead::SetThreadStarter([&path](std::function<void()> work) {
            std::ofstream(path, std::ios::app) << "<!-- written meanwhile -->\n";
            return std::thread(std::move(work));
        });
    const TarnFuzz::LoadOutcome outcome = runner.LoadFile(path, request);
    Tarn::NodeReadAhead::SetThreadStarter(replaced);
    std::remove(path.c_str());
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.description, "Unable to load scene file: " + path + ": the file changed while it was read");
    EXPECT_EQ(outcome.location, path);
}

} // namespace
