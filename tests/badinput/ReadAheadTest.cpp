// Reading ahead on other threads must not show: every case of the bad-input corpus, every scene
// file of the tests and every input of the fuzzer's regression corpus loads with the same
// notifications in the same order, the same warnings, kept errors and failure (text, source and
// place) when read on the loading thread and when read ahead with every child of "nodes" a piece.
#include "BadInputSupport.h"
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>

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
    static const std::regex generated("Unnamed_[0-9]+");
    return std::regex_replace(line, generated, "Unnamed_#");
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

} // namespace
