// This suite runs a second time with every scene read ahead on worker threads; the switch must
// take hold, or that run would only repeat the first.
#include "TarnTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ReadAheadSwitch, ScenesAreReadAheadExactlyWhenTheSuiteAsks)
{
    const bool asked = std::getenv("TARN_TEST_READ_AHEAD") != nullptr;
    const TarnTest::LoadedScene loaded =
        TarnTest::LoadSceneText(TarnTest::SceneXml("<nodes><node name=\"a\"/><node name=\"b\"/></nodes>"));
    EXPECT_EQ(loaded.scene->GetReadAheadPieces() > 0, asked);
}
