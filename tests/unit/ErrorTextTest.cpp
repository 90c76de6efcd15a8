// The text a person reads about an error: the engine exception's own description and the place
// in the scene file, never the engine's source file and line; those reach the engine's log.
#include "view/ErrorText.h"

#include "EngineLog.h"

#include <OgreException.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

/// The exception that the throw gives, thrown from this file as the engine throws its own.
Ogre::Exception Caught(const std::function<void()>& throwIt)
{
    try
    {
        throwIt();
    }
    catch (const Ogre::Exception& error)
    {
        // Returned by value, so a derived exception is cut down to Ogre::Exception. The
        // description, source, file and line belong to that base class and survive the copy.
        return error;
    }
    // Reached only when the callable returned normally. Throwing makes the test fail there,
    // instead of going on without an exception to look at.
    throw std::logic_error("nothing was thrown");
}

// The throw is stored as a callable and run inside the test, because OGRE_EXCEPT records the file
// and line where it stands. That gives each case a ".cpp" place that the text must leave out.
struct TextCase
{
    const char* name;
    std::function<void()> throwIt;
    Tarn::TarnSceneLocation place;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const TextCase& textCase, std::ostream* out)
{
    *out << textCase.name;
}

class ErrorText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ErrorText, IsTheDescriptionAndThePlaceWithoutTheEngineSource)
{
    const Ogre::Exception error = Caught(GetParam().throwIt);
    // Guards the checks below: if the full description held no source place, finding none in the
    // text would prove nothing.
    ASSERT_THAT(error.getFullDescription(), HasSubstr(".cpp (line ")) << "the case must have a source place";
    const std::string text = TarnView::errorText(error, GetParam().place);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_THAT(text, Not(HasSubstr(".cpp")));
    EXPECT_THAT(text, Not(HasSubstr("(line ")));
    // A case must name a non-empty source, since every string contains the empty one and this
    // check would then fail.
    EXPECT_THAT(text, Not(HasSubstr(error.getSource())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorText,
    ::testing::Values(
        TextCase{"NoPlace",
                 [] {
                     OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Resource with the name Box.mesh already exists.",
                                 "ResourceManager::add");
                 },
                 Tarn::TarnSceneLocation(), "Resource with the name Box.mesh already exists."},
        TextCase{"FullPlace",
                 [] {
                     OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid light type specified: lamp",
                                 "TarnUtilities::ParseLightType");
                 },
                 Tarn::TarnSceneLocation{"/scenes/1.scene", 4, 7, "scene/nodes/node[name=Lamp]/light"},
                 "Invalid light type specified: lamp\n  at /scenes/1.scene:4:7 (scene/nodes/node[name=Lamp]/light)"},
        TextCase{"FileOnly",
                 [] {
                     OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Unable to load scene file: /scenes/dir",
                                 "TarnScene::Load");
                 },
                 Tarn::TarnSceneLocation{"/scenes/dir", 0, 0, ""}, "Unable to load scene file: /scenes/dir\n  at /scenes/dir"},
        TextCase{"SceneText",
                 [] {
                     OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                                 "There was an error parsing the scene XML: Start-end tags mismatch", "TarnScene::Load");
                 },
                 Tarn::TarnSceneLocation{"", 4, 5, ""},
                 "There was an error parsing the scene XML: Start-end tags mismatch\n  at <scene text>:4:5"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The overload for a plain string has no exception to take a description from, but it must add the
// place in the same form, or nothing when the place is empty.
TEST(ErrorText, ADescriptionAloneFollowsTheSameRule)
{
    EXPECT_EQ(TarnView::errorText(std::string("out of memory"), Tarn::TarnSceneLocation()), "out of memory");
    EXPECT_EQ(TarnView::errorText(std::string("Cannot locate resource a.mesh"),
                                  Tarn::TarnSceneLocation{"1.scene", 2, 3, "scene/nodes"}),
              "Cannot locate resource a.mesh\n  at 1.scene:2:3 (scene/nodes)");
}

TEST(ErrorText, TheFullDescriptionWithTheEngineSourceGoesToTheLogAsAnError)
{
    const Ogre::Exception error = Caught(
        [] { OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Duplicate object name: Sun", "TarnScene::GetNewObjectName"); });
    const Tarn::TarnSceneLocation place{"1.scene", 7, 7, "scene/nodes/node[name=Right]/light[name=Sun]"};
    // Has to exist before logError is called, so that the line written by it is among those
    // collected.
    const TarnTest::LogLines log;
    TarnView::logError(error, place);
    const std::vector<TarnTest::LogLines::Line> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, "Error: " + error.getFullDescription() +
                                    "\n  at 1.scene:7:7 (scene/nodes/node[name=Right]/light[name=Sun])");
    // The reverse of the text for the reader: here this file's name and line must be present.
    EXPECT_THAT(lines[0].message, HasSubstr("ErrorTextTest.cpp (line "));
    EXPECT_EQ(lines[0].level, Ogre::LML_CRITICAL);
}

} // namespace
