/*
 * Pins down how attribute values, child text and child elements of a scene file are read through
 * pugixml. The tests build a small document in memory, pass one of its elements to a reader and
 * compare the result, often with a default chosen so that falling back would show. Empty,
 * malformed, out-of-range and non-finite values get the most attention, since the readers treat
 * them differently: some give the default, some give zero or a limit, and some throw. The closing
 * tests cover walking and counting elements, including null nodes and extreme depth. A pugixml
 * node is only a handle, so each document must outlive the nodes taken from it.
 */
#include "UnitSupport.h"

#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <limits>
#include <string>
#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;
namespace Types = Tarn::Types;

namespace {

// An attribute that is present but empty counts as missing, so both texts must give the caller's
// default. The boolean reader is asked with both defaults, since a fixed answer would pass one of
// them.
TEST(AttributeReaders, EmptyAndMissingGiveTheDefaults)
{
    for (const char* text : {"<e/>", "<e s='' r='' i='' u='' b='' v='' n=''/>"})
    {
        SCOPED_TRACE(text);
        pugi::xml_document document;
        const pugi::xml_node e = UnitTest::ParseElement(document, text);
        EXPECT_EQ(TarnUtilities::ReadAttribute(e, "s"), "");
        EXPECT_EQ(TarnUtilities::ReadStringAttribute(e, "s", "fallback"), "fallback");
        EXPECT_EQ(TarnUtilities::ReadRealAttribute(e, "r", 2.5f), 2.5f);
        EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "i", -4), -4);
        EXPECT_EQ(TarnUtilities::ReadUIntAttribute(e, "u", 9u), 9u);
        EXPECT_TRUE(TarnUtilities::ReadBoolAttribute(e, "b", true));
        EXPECT_FALSE(TarnUtilities::ReadBoolAttribute(e, "b", false));
        EXPECT_EQ(TarnUtilities::ReadObjectVisibilityAttribute(e, "v"), Types::OBJECT_VISIBILITY_DEFAULT);
        EXPECT_EQ(TarnUtilities::ReadNodeVisibilityAttribute(e, "n"), Types::NODE_VISIBILITY_DEFAULT);
    }
}

// ElementAttributes must be interchangeable with the element it was built from, so pugixml's own
// lookup supplies the expected values.
TEST(AttributeReaders, GatheredAttributesAnswerAsTheElementDoes)
{
    // Duplicates (pugixml keeps both; the first one counts), empty values, and more attributes
    // than are gathered at once.
    std::string wide = "<e";
    for (int i = 0; i < 40; ++i)
        wide += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    // This second a3 is the 41st attribute and comes long after the first, so a lookup of a3 must
    // still give 3 and not late.
    wide += " a3='late'/>";
    for (const std::string& text : {std::string("<e/>"), std::string("<e x='1' y='' x='2'/>"),
                                    std::string("<e qx='0.5' qy='-1' qz='2' qw='3'/>"), wide})
    {
        SCOPED_TRACE(text);
        pugi::xml_document document;
        const pugi::xml_node e = UnitTest::ParseElement(document, text.c_str());
        const Tarn::ElementAttributes attributes(e);
        // Some names are parts of others, such as q and x of qx or a3 of a39, so a lookup that
        // compares only part of a name would be caught. The name a40 is one past the last that was
        // generated.
        for (const char* name : {"x", "y", "z", "qx", "qw", "q", "a0", "a3", "a15", "a16", "a39", "a40"})
        {
            SCOPED_TRACE(name);
            // Missing and empty attributes both give an empty text here. Only Has tells them
            // apart, as for y='' in the second document.
            EXPECT_STREQ(attributes.Text(name), e.attribute(name).value());
            EXPECT_EQ(attributes.Has(name), static_cast<bool>(e.attribute(name)));
            EXPECT_EQ(TarnUtilities::ReadRealAttribute(attributes, name, 7), TarnUtilities::ReadRealAttribute(e, name, 7));
        }
    }
}

TEST(AttributeReaders, NumbersUseTheEngineConverterWithFallbackZero)
{
    pugi::xml_document document;
    const pugi::xml_node e = UnitTest::ParseElement(
        document, "<e s='text' prefix='1.5abc' letters='abc' i='-3' ileft='12abc' u='7' b='yes'/>");
    EXPECT_EQ(TarnUtilities::ReadStringAttribute(e, "s", "fallback"), "text");
    // A leading number is used and the rest of the text ignored: 1.5abc gives 1.5, and 12abc below
    // gives 12.
    EXPECT_EQ(TarnUtilities::ReadRealAttribute(e, "prefix", 9), 1.5f);
    // Text that is no number gives the converter's 0, not the caller's default.
    EXPECT_EQ(TarnUtilities::ReadRealAttribute(e, "letters", 9), 0.0f);
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "i", 9), -3);
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "ileft", 9), 12);
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "letters", 9), 0);
    EXPECT_EQ(TarnUtilities::ReadUIntAttribute(e, "u", 9), 7u);
    EXPECT_EQ(TarnUtilities::ReadUIntAttribute(e, "letters", 9), 0u);
    EXPECT_TRUE(TarnUtilities::ReadBoolAttribute(e, "b", false));
}

// Leading zeros must not switch to octal: 010 is 10, not 8, and 09 is 9 although 9 is no octal
// digit. Values beyond the range stop at the largest one of the type instead of wrapping around.
TEST(AttributeReaders, WholeNumbersAreDecimal)
{
    pugi::xml_document document;
    const pugi::xml_node e =
        UnitTest::ParseElement(document, "<e zero='010' nine='09' hex='0x10' huge='99999999999' negative='-7'/>");
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "zero", 0), 10);
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "nine", 0), 9);
    // Reading stops at the x, so the result is the 0 in front of it, neither 16 nor the default 5.
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "hex", 5), 0);
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "huge", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(TarnUtilities::ReadUIntAttribute(e, "zero", 0), 10u);
    EXPECT_EQ(TarnUtilities::ReadUIntAttribute(e, "huge", 0), std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(TarnUtilities::ReadIntAttribute(e, "negative", 0), -7);
    EXPECT_EQ(TarnUtilities::ParseRenderQueue("060"), 60);
    // The number after the plus sign is added to the value of the queue name: 50 + 10 = 60. Read
    // as octal, 010 would give 58.
    EXPECT_EQ(TarnUtilities::ParseRenderQueue("main+010"), 60);
}

// These texts do convert, but to values that would spread through later calculations, so they
// raise an exception instead of giving 0 or the default. 1e999 is in the list because it is
// written as an ordinary number yet overflows to infinity.
TEST(AttributeReaders, RealsThatAreNotFiniteAreRefusedNamingTheAttribute)
{
    for (const char* text : {"nan", "NaN", "inf", "-inf", "1e999"})
    {
        SCOPED_TRACE(text);
        pugi::xml_document document;
        document.append_child("scene").append_child("position").append_attribute("x") = text;
        const pugi::xml_node position = document.document_element().first_child();
        // The kept failure is read after the exception has passed, so each round starts from a
        // reset state; otherwise a path left by the round before could satisfy the check.
        Tarn::ElementScope::Reset();
        UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
            [&] { TarnUtilities::ReadRealAttribute(position, "x", 0); },
            std::string("Invalid number in attribute \"x\": ") + text, "TarnUtilities::ReadRealAttribute");
        EXPECT_EQ(Tarn::ElementScope::KeptFailure().elementPath, "scene/position");
    }
}

// One element serves all three loaders, and each meets its own bad component: y for the vector, r
// for the colour and qw for the rotation. The valid components beside them must not be enough to
// let a value through.
TEST(AttributeReaders, ValueFormsRefuseNonFiniteNumbersToo)
{
    pugi::xml_document document;
    const pugi::xml_node e = UnitTest::ParseElement(document, "<e x='1' y='inf' z='2' r='nan' qx='1' qw='1e999'/>");
    EXPECT_THROW(TarnUtilities::LoadVector3(e), Ogre::InvalidParametersException);
    EXPECT_THROW(TarnUtilities::LoadColour(e), Ogre::InvalidParametersException);
    EXPECT_THROW(TarnUtilities::LoadRotation(e), Ogre::InvalidParametersException);
}

// The words are no, false and 0, compared without regard to case. Everything else that is not
// empty is true, even off. The text is neither trimmed nor matched by its beginning, so " 0" and
// falsely are true as well.
TEST(BasicParsers, ParseBoolIsFalseOnlyForItsThreeWordsAndEmpty)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"False", false}, {"NO", false}, {"no", false}, {"0", false}, {"", false}, {"true", true},
        {"yes", true},    {"1", true},   {"off", true}, {"2", true},  {" 0", true}, {"falsely", true},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(TarnUtilities::ParseBool(text), expected);
        pugi::xml_document document;
        document.append_child("e").append_attribute("b") = text;
        // The attribute reader agrees, except that empty gives its default.
        if (*text)
        {
            // The default passed in is the opposite of the expected value, so the check holds only
            // if the text itself was read.
            EXPECT_EQ(TarnUtilities::ReadBoolAttribute(document.document_element(), "b", !expected), expected);
        }
    }
}

// Object visibility takes boolean words as well as visible, and empty text means the default. That
// is why, unlike for booleans, the attribute reader can be compared for the empty case too.
TEST(BasicParsers, Visibilities)
{
    const std::vector<std::pair<const char*, Types::ObjectVisibility>> objectCases = {
        {"", Types::OBJECT_VISIBILITY_DEFAULT}, {"true", Types::OBJECT_VISIBLE}, {"Yes", Types::OBJECT_VISIBLE},
        {"visible", Types::OBJECT_VISIBLE},     {"false", Types::OBJECT_HIDDEN}, {"0", Types::OBJECT_HIDDEN},
    };
    for (const auto& [text, expected] : objectCases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(TarnUtilities::ParseObjectVisibility(text), expected);
        pugi::xml_document document;
        document.append_child("e").append_attribute("visible") = text;
        EXPECT_EQ(TarnUtilities::ReadObjectVisibilityAttribute(document.document_element(), "visible"), expected);
    }

    // Node visibility has separate words for a node and for its whole tree. An unknown word, such
    // as tree visible with a space, gives the default and does not throw.
    const std::vector<std::pair<const char*, Types::NodeVisibility>> nodeCases = {
        {"Visible", Types::NODE_VISIBLE},          {"hidden", Types::NODE_HIDDEN},
        {"TreeVisible", Types::NODE_TREE_VISIBLE}, {"treehidden", Types::NODE_TREE_HIDDEN},
        {"tree visible", Types::NODE_VISIBILITY_DEFAULT}, {"", Types::NODE_VISIBILITY_DEFAULT},
    };
    for (const auto& [text, expected] : nodeCases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(TarnUtilities::ParseNodeVisibility(text), expected);
        pugi::xml_document document;
        document.append_child("e").append_attribute("visibility") = text;
        EXPECT_EQ(TarnUtilities::ReadNodeVisibilityAttribute(document.document_element(), "visibility"), expected);
    }
}

// A word that is not known returns false and also sets the mask to 0, so a caller cannot rely on
// its earlier value surviving.
TEST(BasicParsers, SceneManagerTypeSetsTheMaskOfItsWord)
{
    const std::vector<std::pair<const char*, Ogre::SceneTypeMask>> cases = {
        {"generic", 1}, {"ExteriorClose", 2}, {"exteriorfar", 4}, {"exteriorrealfar", 8},
        {"Interior", 16}, {"octree", 0},     {"", 0},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        // Starts with a value that no case expects, so a mask left untouched would be noticed.
        Ogre::SceneTypeMask mask = 0xFF;
        EXPECT_EQ(TarnUtilities::ParseSceneManagerType(text, mask), expected != 0);
        EXPECT_EQ(mask, expected);
    }
}

// The up axis has no default: empty text is refused like any unknown word, and the space in " z"
// is not trimmed. The message repeats the text as it was given.
TEST(BasicParsers, UpAxis)
{
    EXPECT_EQ(TarnUtilities::ParseUpAxis("y"), Types::UP_AXIS_Y);
    EXPECT_EQ(TarnUtilities::ParseUpAxis("Z"), Types::UP_AXIS_Z);
    for (const char* text : {"", "x", " z", "up"})
        UnitTest::ExpectOgreException<Ogre::InvalidParametersException>(
            [&] { TarnUtilities::ParseUpAxis(text); }, std::string("Invalid up axis specified: ") + text,
            "TarnUtilities::ParseUpAxis");
}

// The child has no id, and the earlier value must be replaced by an empty string. A string reused
// for several elements therefore never carries the id of the one before.
TEST(AttributeReaders, IdAttributeIsAlwaysStored)
{
    pugi::xml_document document;
    const pugi::xml_node e = UnitTest::ParseElement(document, "<e id='Arm'><child/></e>");
    Ogre::String id = "previous";
    TarnUtilities::ReadIdAttribute(e, id);
    EXPECT_EQ(id, "Arm");
    TarnUtilities::ReadIdAttribute(e.first_child(), id);
    EXPECT_EQ(id, "");
}

// Here the output keeps its old value when no text is found, the opposite of ReadIdAttribute. Only
// direct children count, so the text inside a nested element is not taken, while CDATA counts as
// text.
TEST(AttributeReaders, ChildTextIsTheFirstTextNode)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"<e><!-- note -->after the comment</e>", "after the comment"},
        {"<e><![CDATA[<raw> & text]]></e>", "<raw> & text"},
        {"<e><a/>first<b/>second</e>", "first"},
        {"<e><a>inner</a></e>", "unchanged"},
        {"<e/>", "unchanged"},
    };
    for (const auto& [xml, expected] : cases)
    {
        SCOPED_TRACE(xml);
        pugi::xml_document document;
        // By default pugixml drops comments while parsing. Keeping them puts a comment node before
        // the text, which the reader then has to step over.
        const pugi::xml_node e = UnitTest::ParseElement(document, xml, pugi::parse_default | pugi::parse_comments);
        Ogre::String text = "unchanged";
        TarnUtilities::ReadChildText(e, text);
        EXPECT_EQ(text, expected);
    }
}

TEST(ElementWalking, NextChildElementSkipsTextAndComments)
{
    pugi::xml_document document;
    const pugi::xml_node parent = UnitTest::ParseElement(
        document, "<p>text<!-- c --><a/>more<![CDATA[x]]><b><inner/></b></p>", pugi::parse_default | pugi::parse_comments);
    std::vector<Ogre::String> names;
    // A null node as the second argument asks for the first child element, and passing back the
    // last result asks for the one after it. The null node returned at the end stops the loop. The
    // element inside b is not visited, as the walk stays on one level.
    for (pugi::xml_node child = TarnUtilities::NextChildElement(parent, pugi::xml_node()); child;
         child = TarnUtilities::NextChildElement(parent, child))
        names.push_back(child.name());
    EXPECT_EQ(names, (std::vector<Ogre::String>{"a", "b"}));
    EXPECT_FALSE(TarnUtilities::NextChildElement(pugi::xml_node(), pugi::xml_node()));
    // The element a is empty, so its first child is a null node, and a null parent must give null
    // again.
    EXPECT_FALSE(TarnUtilities::NextChildElement(parent.child("a").first_child(), pugi::xml_node()));
}

TEST(ElementWalking, CountingElements)
{
    pugi::xml_document document;
    const pugi::xml_node e = UnitTest::ParseElement(
        document, "<customParameter><customParameter/><x><customParameter><customParameter/></customParameter></x>"
                  "<customparameter/></customParameter>");
    // The element itself counts, then every descendant; names are compared with case.
    EXPECT_EQ(TarnUtilities::CountElements(e, "customParameter"), 4u);
    EXPECT_EQ(TarnUtilities::CountElements(e, "x"), 1u);
    EXPECT_EQ(TarnUtilities::CountElements(pugi::xml_node(), "x"), 0u);
    // Counting children looks one level down and leaves out the element itself, so neither it nor
    // the two below x are included.
    EXPECT_EQ(TarnUtilities::CountChildElements(e, "customParameter"), 1u);
    EXPECT_EQ(TarnUtilities::CountChildElements(e, "customparameter"), 1u);
    EXPECT_EQ(TarnUtilities::CountChildElements(pugi::xml_node(), "x"), 0u);
}

// A count that called itself once per level would need about 200000 stack frames here and could
// exhaust the stack, so it has to move through the tree without recursion. The expected number is
// the root plus the 200000 elements appended below it.
TEST(ElementWalking, CountingCopesWithVeryDeepNesting)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("n");
    for (int depth = 0; depth < 200000; ++depth)
        node = node.append_child("n");
    EXPECT_EQ(TarnUtilities::CountElements(document.document_element(), "n"), 200001u);
}

} // namespace
