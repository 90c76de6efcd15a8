// The runner every bad input and fuzz input goes through: the viewer's own scene loads whole in
// it, and what one input leaves in the engine does not reach the next.
#include "BadInputSupport.h"

#include "TarnTestEnvironment.h"

#include <OgreResourceGroupManager.h>

namespace {

size_t TestGroupLocations()
{
    return Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(TarnTest::TEST_GROUP).size();
}

TEST(Harness, LoadsTheViewersOwnSceneWholeAndTakesBackItsFolder)
{
    TarnFuzz::SceneInputRunner& runner = TarnFuzz::SceneInputRunner::Instance();
    const size_t locationsBefore = TestGroupLocations();
    // Read from the file system, the scene adds its own folder to the group, which the runner
    // holds already.
    const TarnFuzz::LoadOutcome outcome = runner.LoadFile(std::string(TARN_FUZZ_MEDIA_DIR) + "/1.scene");
    EXPECT_TRUE(outcome.loaded) << outcome.description << " at " << outcome.location;
    EXPECT_EQ(TestGroupLocations(), locationsBefore);
}

TEST(Harness, WhatALoadMakesInTheEngineIsGoneForTheNextInput)
{
    // A plane makes a mesh and a render texture makes a texture, both by name and for the
    // engine's lifetime: without the clean-up the second load would find the names taken.
    const std::string scene =
        "<scene formatVersion=\"1.0\"><renderTextures><renderTexture name=\"Mirror\" width=\"64\" height=\"64\"/>"
        "</renderTextures><nodes><node name=\"Ground\"><plane name=\"Floor\"><normal x=\"0\" y=\"1\" z=\"0\"/>"
        "</plane></node></nodes></scene>";
    for (int load = 0; load < 2; ++load)
    {
        const TarnFuzz::LoadOutcome outcome = TarnFuzz::SceneInputRunner::Instance().LoadText(scene);
        EXPECT_TRUE(outcome.loaded) << "load " << load << ": " << outcome.description;
    }
}

} // namespace
