// A document that is not well-formed XML: every way in which a scene or model document is read
// gives its own message, then the parser's reason, and places the failure where the parser
// stopped.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <fstream>
#include <sstream>

namespace {

// One broken document with the parser's verdict on it. The verdict does not depend on how the
// document is read, so each case is combined with the four ways of reading.
struct MalformedCase
{
    /// A file of tests/data/malformed.
    const char* file;
    /// What the XML parser says is wrong.
    const char* reason;
    int line;
    // Also counted from 1 and compared exactly, so changing the indentation or line ends of a data
    // file can move the expected place.
    int column;
};

// googletest finds this function by argument-dependent lookup and uses it to print the parameter.
// It has to stay in the namespace of MalformedCase to be found.
void PrintTo(const MalformedCase& malformed, std::ostream* out)
{
    *out << malformed.file;
}

// The reasons are the full text after the loader's own message, as the test compares whole
// descriptions and not prefixes.
const MalformedCase malformedCases[] = {
    {"malformed_attribute.xml", "Error parsing element attribute", 3, 16},
    {"malformed_mismatched_tags.xml", "Start-end tags mismatch", 4, 5},
    // The parser stops at the end of the text, looking for what closes the element or comment.
    {"malformed_unclosed_element.xml", "Start-end tags mismatch", 3, 24},
    {"malformed_unclosed_comment.xml", "Error parsing comment", 3, 9},
    {"malformed_empty.xml", "No document element found", 1, 1},
};

/// How the document reaches the loader.
enum class Reading
{
    // The input is a path and no option is set.
    FromFile,
    // The test reads the file itself and passes its content, so the loader has no file name to
    // report.
    AsText,
    // The input is a bare file name, looked up in the resource group.
    FromResourceGroup,
    // The scene is well-formed text and the broken document is the model file that its node asks
    // for.
    AsModelFile
};

// The names become part of test names, so they must stay free of spaces and punctuation. The
// return after the switch serves a value outside the enumeration.
std::string ReadingName(Reading reading)
{
    switch (reading)
    {
    case Reading::FromFile:
        return "FromFile";
    case Reading::AsText:
        return "AsText";
    case Reading::FromResourceGroup:
        return "FromResourceGroup";
    case Reading::AsModelFile:
        return "AsModelFile";
    }
    return "";
}

// Reads in binary mode so that line ends reach the parser as they are in the file, as they do not
// get translated on the way. A file that cannot be opened yields an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Holds copies, because the scene that gives the location is local to LoadFailure and is gone when
// the test compares.
struct Failure
{
    std::string description;
    Tarn::TarnSceneLocation place;
};

class MalformedXml : public ::testing::TestWithParam<std::tuple<MalformedCase, Reading>>
{
protected:
    /// The resource group reads of the documents find them in the test group.
    static void SetUpTestSuite()
    {
        // googletest runs the suite set-up again for each repetition in one process. The flag
        // keeps the folder from being added twice, and it is set last so that a failed attempt is
        // not taken for done.
        static bool added = false;
        if (added)
            return;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(TarnTest::TestDataPath("malformed"),
                                                                       "FileSystem", TarnTest::TEST_GROUP);
        added = true;
    }

    static std::string Path(const MalformedCase& malformed)
    {
        return TarnTest::TestDataPath(std::string("malformed/") + malformed.file);
    }

    // Turns the way of reading into the input string and the options that go with it. The two must
    // match: with XML_TEXT_INPUT the string is the document itself, otherwise it names one.
    static void Load(Tarn::TarnScene& scene, const MalformedCase& malformed, Reading reading)
    {
        Ogre::uint32 options = 0;
        std::string input;
        switch (reading)
        {
        case Reading::FromFile:
            input = Path(malformed);
            break;
        case Reading::AsText:
            options = Tarn::TarnScene::XML_TEXT_INPUT;
            input = FileText(Path(malformed));
            break;
        case Reading::FromResourceGroup:
            options = Tarn::TarnScene::RESOURCE_GROUP_ONLY;
            input = malformed.file;
            break;
        case Reading::AsModelFile:
            options = Tarn::TarnScene::XML_TEXT_INPUT;
            // The model is named without its folder, since it is found through the test group that
            // is handed to Load below.
            input = TarnTest::SceneXml(std::string("<nodes><node name=\"M\" modelFile=\"") + malformed.file +
                                       "\" /></nodes>");
            break;
        }
        scene.Load(input, TarnTest::EngineEnvironment::Window(), options, TarnTest::FreshSceneManager(), nullptr,
                   nullptr, TarnTest::TEST_GROUP);
    }

    // Returns what the failed load reports. An exception of another type is not caught here and
    // fails the test by itself.
    static Failure LoadFailure(const MalformedCase& malformed, Reading reading)
    {
        Tarn::TarnScene scene;
        try
        {
            Load(scene, malformed, reading);
        }
        catch (const Ogre::Exception& error)
        {
            // The location is asked from the scene and not from the exception, so the scene is
            // declared outside the try block to be alive here.
            return {error.getDescription(), scene.GetFailureLocation()};
        }
        // FAIL() cannot be used here, as it returns without a value and this function must return
        // one. ADD_FAILURE records the failure and lets the function go on to an empty result.
        ADD_FAILURE() << "the load did not fail";
        return {};
    }

    /// The loader's own text for the way of reading, which the parser's reason follows.
    static std::string ExpectedDescription(const MalformedCase& malformed, Reading reading)
    {
        // Reading a file directly reports its whole path, the resource group reads only the bare
        // name. For malformed_empty.xml as a model file the result is "There was an error with the
        // XML file: malformed_empty.xml: No document element found".
        switch (reading)
        {
        case Reading::FromFile:
            return "Unable to load scene file: " + Path(malformed) + ": " + malformed.reason;
        case Reading::AsText:
            return std::string("There was an error parsing the scene XML: ") + malformed.reason;
        case Reading::FromResourceGroup:
        case Reading::AsModelFile:
            return std::string("There was an error with the XML file: ") + malformed.file + ": " + malformed.reason;
        }
        return "";
    }

    // For text there is no file and the name is empty. For a model file the failure belongs to the
    // model document, not to the scene text that asked for it.
    static std::string ExpectedFileName(const MalformedCase& malformed, Reading reading)
    {
        switch (reading)
        {
        case Reading::FromFile:
            return Path(malformed);
        case Reading::AsText:
            return "";
        case Reading::FromResourceGroup:
        case Reading::AsModelFile:
            return malformed.file;
        }
        return "";
    }
};

TEST_P(MalformedXml, GivesTheLoadersTextThenTheParsersReasonAndPlacesItInTheDocument)
{
    const MalformedCase& malformed = std::get<0>(GetParam());
    const Reading reading = std::get<1>(GetParam());
    const Failure failure = LoadFailure(malformed, reading);
    EXPECT_EQ(failure.description, ExpectedDescription(malformed, reading));
    EXPECT_EQ(failure.place.fileName, ExpectedFileName(malformed, reading));
    // Line and column are the same for the four ways of reading, which shows that none of them
    // shifts the parser's position.
    EXPECT_EQ(failure.place.line, malformed.line);
    EXPECT_EQ(failure.place.column, malformed.column);
}

// Combine pairs each of the five documents with each of the four ways of reading, which makes 20
// tests.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedXml,
                         ::testing::Combine(::testing::ValuesIn(malformedCases),
                                            ::testing::Values(Reading::FromFile, Reading::AsText,
                                                              Reading::FromResourceGroup, Reading::AsModelFile)),
                         [](const ::testing::TestParamInfo<std::tuple<MalformedCase, Reading>>& info) {
                             std::string file = std::get<0>(info.param).file;
                             // A dot is not allowed in a test name, so the file name is cut at the
                             // first one: "malformed_empty.xml" read as text becomes
                             // "malformed_empty_AsText".
                             file = file.substr(0, file.find('.'));
                             return file + "_" + ReadingName(std::get<1>(info.param));
                         });

} // namespace
