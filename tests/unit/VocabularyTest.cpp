// The names the loader knows: every lookup is exact (case, length, both ends), and the walk that
// warns about the others skips only what the file's own user data holds.
#include "UnitSupport.h"

#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnVocabulary.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

struct NameCase
{
    const char* name;
    bool known;
};

TEST(VocabularyTest, ElementNamesAreKnownExactly)
{
    const NameCase cases[] = {
        {"node", true},          {"nodes", true},        {"animation", true},  {"visibilityFlags", true},
        {"terrainGroup", true},  {"property", true},     {"a", false},         {"", false},
        {"nod", false},          {"nodess", false},      {"Node", false},      {"node ", false},
        {"xnode", false},        {"userdata", false},    {"position2", false}, {"visibilityFlag", true},
        {"visibilityFlagz", false}};
    for (const NameCase& test : cases)
        EXPECT_EQ(Tarn::IsKnownElementName(test.name), test.known) << '"' << test.name << '"';
}

TEST(VocabularyTest, AttributeNamesAreKnownExactly)
{
    const NameCase cases[] = {
        {"x", true},          {"y", true},          {"z", true},       {"w", true},        {"qw", true},
        {"name", true},       {"meshFile", true},   {"worldSize", true}, {"powerScale", true}, {"a", true},
        {"", false},          {"X", false},         {"xx", false},     {"q", false},       {"powerscale", false},
        {"powerScal", false}, {"powerScales", false}, {"nam", false},  {"mesh", false},    {"node", false}};
    for (const NameCase& test : cases)
        EXPECT_EQ(Tarn::IsKnownAttributeName(test.name), test.known) << '"' << test.name << '"';
}

std::vector<std::string> WarningsOf(const char* text)
{
    pugi::xml_document document;
    const pugi::xml_node top = UnitTest::ParseElement(document, text);
    std::vector<std::string> descriptions;
    const Tarn::WarningCollector collector(
        [&descriptions](const Tarn::TarnSceneProblem& problem) { descriptions.push_back(problem.description); });
    Tarn::WarnUnknownNames(top);
    return descriptions;
}

/// The walk of a scene file (with no pieces read ahead).
std::vector<std::string> SceneWarningsOf(const char* text)
{
    pugi::xml_document document;
    const pugi::xml_node top = UnitTest::ParseElement(document, text);
    std::vector<std::string> descriptions;
    const Tarn::WarningCollector collector(
        [&descriptions](const Tarn::TarnSceneProblem& problem) { descriptions.push_back(problem.description); });
    Tarn::WarnUnknownNames(top, pugi::xml_node(), [] {});
    return descriptions;
}

TEST(VocabularyTest, ChildrenReadWhateverTheirNamesAreNotWarnedAbout)
{
    // A render texture may be any child of the scene's "renderTextures", a face any child of a
    // bounding volume's "faces" and a vertex any child of a face; their attributes are still
    // checked, and the same names elsewhere are warned about.
    EXPECT_THAT(SceneWarningsOf("<scene><renderTextures><mirror name=\"m\" odd=\"1\"/></renderTextures>"
                                "<externals><item><boundingVolume type=\"mesh\" faceCount=\"1\"><faces>"
                                "<f><v1 x=\"1\"/></f></faces></boundingVolume></item></externals>"
                                "<nodes><node><renderTextures><glass/></renderTextures><faces><g/></faces></node>"
                                "</nodes></scene>"),
                ::testing::ElementsAre("unknown attribute \"odd\"", "unknown element \"glass\"",
                                       "unknown element \"g\""));
}

TEST(VocabularyTest, UserDataContentIsSkippedAndTheWalkGoesOnAfterIt)
{
    EXPECT_THAT(WarningsOf("<anyRoot odd=\"1\"><userData odd=\"2\"><a><b c=\"3\"/></a></userData>"
                           "<nodes><bad/></nodes><userData><c/></userData><worse/></anyRoot>"),
                ::testing::ElementsAre("unknown attribute \"odd\"", "unknown attribute \"odd\"",
                                       "unknown element \"bad\"", "unknown element \"worse\""));
    EXPECT_THAT(WarningsOf("<userData odd=\"1\"><a/></userData>"), ::testing::ElementsAre("unknown attribute \"odd\""));
}

} // namespace
