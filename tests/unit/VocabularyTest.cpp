// The names the loader reads, each where it reads it: every lookup is exact (case, length, both
// ends), a known name in a place that does not read it is warned about as such, and nothing inside
// an element that is not read, or inside user data, is looked at.
#include "UnitSupport.h"

#include "Tarn/TarnVocabulary.h"
#include "Tarn/TarnVocabularyTable.h"
#include "Tarn/TarnWarningCollector.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One name to look up and whether the table is expected to hold it.
struct NameCase
{
    const char* name;
    bool known;
};

TEST(VocabularyTest, ElementNamesAreKnownExactly)
{
    // The misses sit right next to real names: "nod" is too short, "nodess" too long, "Node"
    // differs in case, and "node " and "xnode" carry an extra character at one end.
    // "visibilityFlag" and "visibilityFlags" are both known, so "visibilityFlagz" fails on its
    // last character alone.
    const NameCase cases[] = {
        {"node", true},          {"nodes", true},        {"animation", true},  {"visibilityFlags", true},
        {"terrainGroup", true},  {"property", true},     {"a", false},         {"", false},
        {"nod", false},          {"nodess", false},      {"Node", false},      {"node ", false},
        {"xnode", false},        {"userdata", false},    {"position2", false}, {"visibilityFlag", true},
        {"visibilityFlagz", false}};
    for (const NameCase& test : cases)
        EXPECT_EQ(Tarn::Vocabulary::Table::IsElementName(test.name), test.known) << '"' << test.name << '"';
}

TEST(VocabularyTest, AttributeNamesAreKnownExactly)
{
    // Elements and attributes are looked up separately: "a" is known here but not as an element,
    // and "node" is the reverse. "q" checks that the beginning of a known name, here "qw", is not
    // enough for a match.
    const NameCase cases[] = {
        {"x", true},          {"y", true},          {"z", true},       {"w", true},        {"qw", true},
        {"name", true},       {"meshFile", true},   {"worldSize", true}, {"powerScale", true}, {"a", true},
        {"", false},          {"X", false},         {"xx", false},     {"q", false},       {"powerscale", false},
        {"powerScal", false}, {"powerScales", false}, {"nam", false},  {"mesh", false},    {"node", false}};
    for (const NameCase& test : cases)
        EXPECT_EQ(Tarn::Vocabulary::Table::IsAttributeName(test.name), test.known) << '"' << test.name << '"';
}

TEST(VocabularyTest, TheTableIsWhole)
{
    // Problems returns a list instead of a flag, so a failure prints the entries themselves.
    EXPECT_THAT(Tarn::Vocabulary::Table::Problems(), IsEmpty());
}

// Selects the overload of WarnUnknownNames that WarningsOf calls, and with it the rules for the
// top element and for what may stand below it.
enum FileKind
{
    SCENE,
    MODEL
};

// Parses the text, runs the name check for that kind of file and returns the warning descriptions
// in the order they were raised.
std::vector<std::string> WarningsOf(FileKind kind, const std::string& text)
{
    pugi::xml_document document;
    const pugi::xml_node top = UnitTest::ParseElement(document, text.c_str());
    std::vector<std::string> descriptions;
    // The collector is never handed to the check; it receives the warnings by being alive while
    // the check runs, so it has to be created first. The lambda holds a reference to the list,
    // which is declared earlier and therefore outlives the collector.
    const Tarn::WarningCollector collector(
        [&descriptions](const Tarn::TarnSceneProblem& problem) { descriptions.push_back(problem.description); });
    if (kind == SCENE)
        Tarn::WarnUnknownNames(top, pugi::xml_node(), [] {});
    else
        Tarn::WarnUnknownNames(top);
    return descriptions;
}

struct PlaceCase
{
    const char* what;
    FileKind kind;
    const char* xml;
    // The complete list in order: a missing, extra or reordered warning fails the case, and an
    // empty list demands silence.
    std::vector<std::string> warnings;
};

// Two wordings are told apart. A name found nowhere in the vocabulary is "unknown", while one that
// is read somewhere else "is not read" on this element or inside this parent. The first points to
// a misspelt or foreign name, the second to a misplaced one.
TEST(VocabularyTest, EachNameIsCheckedWhereItsParentReadsIt)
{
    // An element's own attributes are reported before its children, so "meshFile" on the node
    // precedes "fov" on the entity inside it. A rejected element is reported once and not entered:
    // the misplaced "nodes" hides both "odd" and "nope" below it. Some parents accept children of
    // any name, as "renderTextures" does with "mirror", but the attributes of such a child are
    // still checked. "hook" shows the difference between the kinds: under "boneAttachments" a
    // scene accepts it and a model calls it unknown.
    const PlaceCase cases[] = {
        {"a known attribute on an element that does not read it", SCENE,
         "<scene><nodes><node name=\"n\" meshFile=\"m.mesh\"><entity meshFile=\"m.mesh\" fov=\"1\" /></node></nodes>"
         "<environment><shadows useDepthTexture=\"true\"><shadowTextures useDepthTexture=\"true\" size=\"512\" />"
         "</shadows></environment></scene>",
         {"attribute \"meshFile\" is not read on \"node\"", "attribute \"fov\" is not read on \"entity\"",
          "attribute \"useDepthTexture\" is not read on \"shadowTextures\""}},
        {"a known element in a parent that does not read it, and nothing inside it", SCENE,
         "<scene><position x=\"1\" /><nodes><node><nodes><node odd=\"1\"><nope /></node></nodes></node>"
         "<node><light><rotation qx=\"1\" /><directionVector x=\"1\" /></light></node></nodes></scene>",
         {"element \"position\" is not read inside \"scene\"", "element \"nodes\" is not read inside \"node\"",
          "element \"rotation\" is not read inside \"light\""}},
        {"an unknown element, and nothing inside it", SCENE,
         "<scene><nodes><node><game mass=\"1\"><sensors /></game><position x=\"1\" odd=\"1\" /></node></nodes></scene>",
         {"unknown element \"game\"", "unknown attribute \"odd\""}},
        {"a render texture of any name, its attributes checked, the name elsewhere unknown", SCENE,
         "<scene><renderTextures><mirror name=\"m\" odd=\"1\"><backgroundColor r=\"1\" /></mirror>"
         "<renderTexture name=\"n\" /></renderTextures><nodes><node><mirror /></node></nodes></scene>",
         {"unknown attribute \"odd\"", "unknown element \"mirror\""}},
        {"faces and vertices of any names, the vertices' attributes checked", SCENE,
         "<scene><externals><item><boundingVolume type=\"mesh\" faceCount=\"1\"><faces><f><v1 x=\"1\" />"
         "<v2 y=\"2\" w=\"1\" /><vertex z=\"3\" /></f></faces></boundingVolume></item></externals>"
         "<nodes><node><faces /></node></nodes></scene>",
         {"attribute \"w\" is not read on \"v2\"", "element \"faces\" is not read inside \"node\""}},
        {"other exporters' names where the loader reads them", SCENE,
         "<scene><environment><clipping nearPlaneDist=\"1\" farPlaneDist=\"9\" />"
         "<fog start=\"1\" end=\"9\" density=\"0.1\"><colour r=\"1\" /></fog></environment>"
         "<nodes><node isTarget=\"true\"><quaternion x=\"0\" y=\"0\" z=\"0\" w=\"1\" />"
         "<light powerScale=\"2\"><direction x=\"1\" /><directionVector x=\"1\" /><lightSourceSize width=\"1\" />"
         "<lightAttenuation quadratic=\"1\" /></light>"
         "<camera><clipping nearPlaneDist=\"1\" /></camera><particleSystem template=\"t\" />"
         "<entity meshFile=\"m\" material=\"x\" static=\"true\" /></node></nodes></scene>",
         {}},
        {"a scene reads what a model leaves out, and the other way round", SCENE,
         "<scene><nodes><node><modelInstance /><lookTarget nodeName=\"a\" />"
         "<particleSystem receiveShadows=\"true\"><customParameters /></particleSystem>"
         "<entity><boneAttachments><hook bone=\"b\" name=\"h\" /></boneAttachments></entity></node></nodes></scene>",
         {"attribute \"receiveShadows\" is not read on \"particleSystem\"",
          "element \"customParameters\" is not read inside \"particleSystem\"",
          "attribute \"name\" is not read on \"hook\""}},
        {"a model's top element is a node, whatever its name", MODEL,
         "<anything name=\"Root\" visibility=\"hidden\" author=\"a\"><modelInstance /><lookTarget />"
         "<particleSystem receiveShadows=\"true\"><customParameters /></particleSystem>"
         "<entity><boneAttachments><hook bone=\"b\" /><boneAttachment bone=\"b\" name=\"h\" /></boneAttachments>"
         "</entity></anything>",
         {"attribute \"author\" is not read on \"anything\"", "element \"modelInstance\" is not read inside \"anything\"",
          "element \"lookTarget\" is not read inside \"anything\"", "unknown element \"hook\""}},
        {"a scene's top element is the scene, whatever its name", SCENE,
         "<world author=\"a\" odd=\"1\" name=\"w\" xmlns:xsi=\"x\" xsi:schemaLocation=\"y\"><nodes /></world>",
         {"unknown attribute \"odd\"", "attribute \"name\" is not read on \"world\""}},
    };
    // The description is streamed because the XML alone would not tell which rule a failing case
    // stands for.
    for (const PlaceCase& test : cases)
        EXPECT_EQ(WarningsOf(test.kind, test.xml), test.warnings) << test.what;
}

TEST(VocabularyTest, UserDataContentIsSkippedAndTheWalkGoesOnAfterIt)
{
    // The two "odd" warnings come from the top element and from the first userData, whose own
    // attributes are still checked. Everything inside userData stays silent, including "bogus" on
    // a property. "bad" and "worse" follow one userData each, so they prove that the walk resumes
    // with the next sibling.
    EXPECT_THAT(WarningsOf(MODEL, "<anyRoot odd=\"1\"><userData odd=\"2\"><a><b c=\"3\"/></a><property name=\"p\" "
                                  "bogus=\"1\" /></userData><bad/><userData><c/></userData><worse/></anyRoot>"),
                ElementsAre("unknown attribute \"odd\"", "unknown attribute \"odd\"", "unknown element \"bad\"",
                            "unknown element \"worse\""));
    // The same element name has different attributes depending on its parent: below
    // externalUserData "type" is read and just "odd" is reported, while below a node "type" itself
    // draws the warning.
    EXPECT_THAT(WarningsOf(SCENE, "<scene><externalUserData><userData type=\"t\" name=\"n\" id=\"i\" "
                                  "userDataReference=\"r\" odd=\"1\"><anything /></userData></externalUserData>"
                                  "<nodes><node><userData type=\"t\" /></node></nodes></scene>"),
                ElementsAre("unknown attribute \"odd\"", "attribute \"type\" is not read on \"userData\""));
}

// A piece has no enclosing "nodes" element, so its top-level elements must be judged as if they
// stood inside one.
TEST(VocabularyTest, APieceReadAheadHoldsChildrenOfTheScenesNodes)
{
    pugi::xml_document piece;
    // With parse_fragment, pugixml also keeps text at the top level and accepts input without any
    // element. The assertion ends the test on a parse error, since the expected warnings would
    // mean nothing for a partly filled document.
    ASSERT_TRUE(piece.load_string("<node name=\"a\" odd=\"1\"><position x=\"1\" /></node><position x=\"2\" />"
                                  "<entity meshFile=\"m\" /><node><clipping /></node>",
                                  pugi::parse_default | pugi::parse_fragment));
    std::vector<std::string> descriptions;
    const Tarn::WarningCollector collector(
        [&descriptions](const Tarn::TarnSceneProblem& problem) { descriptions.push_back(problem.description); });
    // Takes the document node itself and checks what lies below it. "node" and "position" pass as
    // children of "nodes", but "entity" does not, and its warning names "nodes" although the piece
    // contains no such element.
    Tarn::WarnUnknownNamesBelow(piece);
    EXPECT_THAT(descriptions, ElementsAre("unknown attribute \"odd\"", "element \"entity\" is not read inside \"nodes\"",
                                          "element \"clipping\" is not read inside \"node\""));
}

} // namespace
