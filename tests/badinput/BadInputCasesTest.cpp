// The named bad-input cases: each file in cases/ is loaded from the file system as the viewer
// loads its scene, and must give exactly the outcome cases.txt lists for it (an engine exception
// with its description, source and location, or a load), and leave the engine able to load a
// good scene.
#include "BadInputSupport.h"

#include <cctype>
#include <fstream>
#include <vector>

namespace {

const std::string CASES_DIR = TARN_BADINPUT_CASES_DIR;

/// One block of cases.txt. "{cases}" in the texts stands for the folder of the case files.
struct Case
{
    std::string file;
    /// "loads", or the engine exception's class.
    std::string outcome;
    std::string description;
    std::string source;
    std::string location;
};

void PrintTo(const Case& testCase, std::ostream* stream)
{
    *stream << testCase.file;
}

std::string Expand(std::string text)
{
    const std::string placeholder = "{cases}";
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
    {
        text.replace(at, placeholder.size(), CASES_DIR);
        at += CASES_DIR.size();
    }
    return text;
}

/// Blocks of "key: value" lines, separated by blank lines; "#" starts a comment line.
std::vector<Case> ReadCases()
{
    std::vector<Case> cases;
    std::ifstream table(CASES_DIR + "/../cases.txt");
    std::string line;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(": ");
        const std::string key = line.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 2);
        if (key == "case")
            cases.push_back(Case{value, "", "", "", ""});
        else if (cases.empty())
            continue;
        else if (key == "outcome")
            cases.back().outcome = value;
        else if (key == "description")
            cases.back().description = Expand(value);
        else if (key == "source")
            cases.back().source = value;
        else if (key == "location")
            cases.back().location = Expand(value);
    }
    return cases;
}

/// The reverse of Expand.
std::string Abbreviate(std::string text)
{
    for (size_t at = text.find(CASES_DIR); at != std::string::npos; at = text.find(CASES_DIR, at))
        text.replace(at, CASES_DIR.size(), "{cases}");
    return text;
}

/// The block that describes an outcome, as cases.txt would hold it.
std::string Describe(const std::string& file, const TarnFuzz::LoadOutcome& outcome)
{
    std::string block = "case: " + file + "\n";
    if (outcome.loaded)
        return block + "outcome: loads\n";
    return block + "outcome: " + outcome.typeName + "\ndescription: " + Abbreviate(outcome.description) +
           "\nsource: " + outcome.source + "\nlocation: " + Abbreviate(outcome.location) + "\n";
}

class BadInputCase : public ::testing::TestWithParam<Case>
{
};

TEST_P(BadInputCase, GivesItsListedOutcome)
{
    const Case& expected = GetParam();
    const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadFile(CASES_DIR + "/" + expected.file);
    SCOPED_TRACE("what happened:\n" + Describe(expected.file, outcome));
    if (expected.outcome == "loads")
    {
        EXPECT_TRUE(outcome.loaded);
    }
    else
    {
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.typeName, expected.outcome);
        EXPECT_EQ(outcome.description, expected.description);
        EXPECT_EQ(outcome.source, expected.source);
        EXPECT_EQ(outcome.location, expected.location);
    }
    TarnBadInput::ExpectGoodSceneStillLoads();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.file.substr(0, info.param.file.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputCase, ::testing::ValuesIn(ReadCases()), CaseName);

} // namespace
