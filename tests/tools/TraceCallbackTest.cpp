// The trace callback on its own: line forms, both sinks, and passing notifications on.
#include "TraceCallback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using TarnTools::TraceCallback;
using ::testing::ElementsAre;

namespace {

/// Remembers what reached it and steers the scene file name, as a caller's callback might.
class SteeringCallback : public Tarn::TarnSceneLoadCallback
{
public:
    // Changes the name through the reference and leaves the group alone, so a test can see whether
    // the caller's own string was reached.
    void SceneFileLoading(Tarn::TarnScene*, Ogre::String& fileName, Ogre::String&) override
    {
        fileName = "other.scene";
    }
    void LoadProgressed(Tarn::TarnScene*, Ogre::Real progress) override { seenProgress = progress; }

    // The start value lies outside the progress range, so it can't pass for a forwarded
    // notification.
    Ogre::Real seenProgress = -1;
};

TEST(TraceCallback, WritesOneLinePerNotificationWithItsArguments)
{
    // The scene pointer is null in each call, so the expected lines can only come from the other
    // arguments. Progress is written with up to six significant digits: 0.5 stays "0.5", while one
    // third becomes "0.333333".
    std::vector<std::string> lines;
    TraceCallback trace(lines);
    Ogre::String file = "1.scene";
    Ogre::String group = "Essential";
    trace.SceneFileLoading(nullptr, file, group);
    trace.LoadStarted(nullptr);
    trace.NodeAnimationLoading(nullptr, "anim");
    trace.LoadProgressed(nullptr, 0.5f);
    trace.LoadProgressed(nullptr, 1.0f / 3.0f);
    trace.LoadFinished(nullptr, false);
    EXPECT_THAT(lines, ElementsAre("SceneFileLoading 1.scene Essential", "LoadStarted", "NodeAnimationLoading anim",
                                   "LoadProgressed 0.5", "LoadProgressed 0.333333", "LoadFinished false"));
}

TEST(TraceCallback, EmptyArgumentsAndMissingObjectsAreQuotedEmpty)
{
    std::vector<std::string> lines;
    TraceCallback trace(lines);
    // An empty name is written as a pair of quotes, which keeps the fields of the line apart:
    // without them the group "Test" would look like the file name. A null light and extra data
    // without an object get the same form.
    Ogre::String file;
    Ogre::String group = "Test";
    trace.SceneFileLoading(nullptr, file, group);
    trace.LightCreated(nullptr, nullptr);
    trace.ObjectExtraDataCreated(std::make_shared<Tarn::Types::ObjectExtraData>());
    EXPECT_THAT(lines, ElementsAre("SceneFileLoading \"\" Test", "LightCreated \"\"", "ObjectExtraDataCreated \"\""));
}

TEST(TraceCallback, StreamSinkEndsEachLine)
{
    // The newline belongs to the stream sink alone; the entries of the vector sink in the other
    // tests carry none.
    std::ostringstream out;
    TraceCallback trace(out);
    trace.LoadStarted(nullptr);
    trace.LoadFinished(nullptr, true);
    EXPECT_EQ(out.str(), "LoadStarted\nLoadFinished true\n");
}

TEST(TraceCallback, PassesEveryNotificationOnAndTracesWhatTheLoaderSent)
{
    std::vector<std::string> lines;
    SteeringCallback steering;
    TraceCallback trace(lines, &steering);
    Ogre::String file = "1.scene";
    Ogre::String group = "Essential";
    // The traced line keeps "1.scene" although the variable holds "other.scene" afterwards. The
    // line therefore has to be made from the name as it arrived, before the inner callback's
    // change shows.
    trace.SceneFileLoading(nullptr, file, group);
    trace.LoadProgressed(nullptr, 0.25f);
    EXPECT_EQ(file, "other.scene");
    EXPECT_FLOAT_EQ(steering.seenProgress, 0.25f);
    EXPECT_THAT(lines, ElementsAre("SceneFileLoading 1.scene Essential", "LoadProgressed 0.25"));
}

} // namespace
