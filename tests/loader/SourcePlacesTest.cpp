// Places in files that the parse writes into: pugixml parses in place, turns line ends in values
// into spaces, folds "\r\n", decodes references and ends names with a zero, yet every place is
// the line and column of the text as it was, whether it came as text, as a file or from a group.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// Records where each unknown element "probe" was warned about, as "LINE:COLUMN".
class ProbeRecorder : public Tarn::TarnSceneLoadCallback
{
public:
    void WarningIssued(Tarn::TarnScene*, const Tarn::TarnSceneProblem& warning) override
    {
        places.push_back(std::to_string(warning.location.line) + ":" + std::to_string(warning.location.column));
    }
    std::vector<std::string> places;
};

struct PlaceCase
{
    const char* what;
    std::string text;
    /// The probes' places, or for a text that does not parse the place of the failure.
    std::vector<std::string> places;
};

const std::vector<PlaceCase>& PlaceCases()
{
    static const std::vector<PlaceCase> cases = {
        {"a value over several lines", "<scene author=\"1\n2\n\">\n <probe/>\n<probe/></scene>\n", {"4:2", "5:1"}},
        {"line ends of two characters", "<scene>\r\n  <probe/>\r\n<nodes>\r\n</nodes><probe\r\n/>\r\n</scene>\r\n",
         {"2:3", "4:9"}},
        {"a line end right after a name",
         "<scene\n><probe\n/><nodes\n/><probe author\n=\"x\"/>\n<probe/></scene>", {"2:2", "4:3", "6:1"}},
        {"references and carriage returns in text",
         "<scene><userData>a&amp;b\r\nc&#10;d\re\n</userData>\n<probe/><![CDATA[x\r\ny]]>\n<probe/></scene>",
         {"4:1", "6:1"}},
        {"line ends made by references", "<scene author=\"&#10;&#xA;\t\"><probe/>\n<probe/></scene>",
         {"1:29", "2:1"}},
        {"a byte order mark and a comment over lines", "\xEF\xBB\xBF<scene><!-- a\n\nb -->\n<probe/></scene>",
         {"4:1"}},
        {"carriage returns alone", "<scene>\r<probe/>\r</scene>", {"1:9"}},
        {"a failure at the end after the last line end", "<scene>\n<nodes>\n", {"2:8"}},
        {"a failure after a value over lines", "<scene author=\"a\nb\">\n<nodes>\n</scene>\n", {"4:3"}},
    };
    return cases;
}

class SourcePlaces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tarn_places_" + std::to_string(getpid()));
        fs::create_directories(folder);
        // A file system location lists its files when it is added; the cases write over this one.
        std::ofstream(folder / "places.scene") << "<scene/>";
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(folder.string(), "FileSystem", GROUP);
    }

    void TearDown() override
    {
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        fs::remove_all(folder);
    }

    /// Loads the text the given way and returns the places it reported.
    std::vector<std::string> PlacesOf(const PlaceCase& test, Ogre::uint32 options) const
    {
        Ogre::String source = test.text;
        if (!(options & Tarn::TarnScene::XML_TEXT_INPUT))
        {
            std::ofstream(folder / "places.scene", std::ios::binary) << test.text;
            source = options & Tarn::TarnScene::RESOURCE_GROUP_ONLY ? "places.scene" : (folder / "places.scene").string();
        }
        ProbeRecorder recorder;
        Tarn::TarnScene scene;
        try
        {
            scene.Load(source, TarnTest::EngineEnvironment::Window(), options | Tarn::TarnScene::IGNORE_RESOURCE_LOCATIONS,
                       TarnTest::FreshSceneManager(), nullptr, &recorder, GROUP);
        }
        catch (const Ogre::Exception&)
        {
            const Tarn::TarnSceneLocation& failure = scene.GetFailureLocation();
            return {std::to_string(failure.line) + ":" + std::to_string(failure.column)};
        }
        return recorder.places;
    }

    static constexpr const char* GROUP = "SourcePlaces";
    fs::path folder;
};

TEST_F(SourcePlaces, AreThoseOfTheTextBeforeTheParse)
{
    const std::pair<const char*, Ogre::uint32> ways[] = {{"text", Tarn::TarnScene::XML_TEXT_INPUT},
                                                         {"file", 0},
                                                         {"group", Tarn::TarnScene::RESOURCE_GROUP_ONLY}};
    for (const PlaceCase& test : PlaceCases())
        for (const auto& way : ways)
            EXPECT_THAT(PlacesOf(test, way.second), ::testing::ElementsAreArray(test.places))
                << test.what << ", as " << way.first;
}

/// Puts another text in the file's place once the load has started, as an editor that saves does.
class FileReplacer : public Tarn::TarnSceneLoadCallback
{
public:
    explicit FileReplacer(fs::path path_) : path(std::move(path_)) {}
    void LoadStarted(Tarn::TarnScene*) override
    {
        const fs::path replacement = path.string() + ".new";
        std::ofstream(replacement) << "<scene>\n\n\n\n\n\n<nodes/></scene>";
        fs::rename(replacement, path);
    }
    fs::path path;
};

TEST_F(SourcePlaces, OfAFileReplacedDuringTheLoadAreThoseOfTheTextThatWasRead)
{
    const fs::path path = folder / "replaced.scene";
    std::ofstream(path) << "<scene author=\"a\nb\">\n<nodes>\n  <node name=\"A\">\n    <light name=\"L\" type=\"laser\"/>"
                           "</node></nodes></scene>";
    FileReplacer replacer(path);
    Tarn::TarnScene scene;
    EXPECT_THROW(scene.Load(path.string(), TarnTest::EngineEnvironment::Window(),
                            Tarn::TarnScene::IGNORE_RESOURCE_LOCATIONS, TarnTest::FreshSceneManager(), nullptr,
                            &replacer, GROUP),
                 Ogre::InvalidParametersException);
    EXPECT_EQ(Tarn::FormatLocation(scene.GetFailureLocation()),
              path.string() + ":5:5 (scene/nodes/node[name=A]/light[name=L])");
}

} // namespace
