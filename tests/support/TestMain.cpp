// Test entry point of the suites that need the engine: one root and window per process.
#include "TarnTestEnvironment.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TarnTest::EngineEnvironment);
    return RUN_ALL_TESTS();
}
