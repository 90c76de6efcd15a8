// One scene with every kind of object the loader makes, traced notification by notification and
// compared line by line with the trace kept beside it: a reader that stops calling back, calls
// back twice, or calls back in another order changes a line.
#include "ShaderGeneratorSuite.h"
#include "TarnTestEnvironment.h"
#include "TraceCallback.h"

#include "Tarn/TarnScene.h"

#include <OgreMeshManager.h>
#include <OgreRTShaderSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FullTraceTest : public ShaderGeneratorSuite
{
};

TEST_F(FullTraceTest, EveryObjectKindCallsBackAsTheKeptTraceSays)
{
    const std::vector<std::string> expected = ReadLines(TarnTest::TestDataPath("trace/every_kind.trace"));
    std::vector<std::string> lines;
    TarnTools::TraceCallback trace(lines);
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    scene.Load(TarnTest::TestDataPath("trace/every_kind.scene"), TarnTest::EngineEnvironment::Window(), 0,
               sceneManager, nullptr, &trace, TarnTest::TEST_GROUP);
    // Geometry sends no notification of its own: the trace shows it only by what is absent.
    EXPECT_TRUE(sceneManager->hasStaticGeometry("Walls"));
    EXPECT_TRUE(sceneManager->hasInstanceManager("Crowd/TestCube.mesh/0"));

    for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(lines.size(), expected.size());
    if (HasFailure())
    {
        // The whole trace of this run, to compare with the kept one by eye.
        const std::string actualPath = ::testing::TempDir() + "every_kind.actual.trace";
        std::ofstream out(actualPath);
        for (const std::string& line : lines)
            out << line << "\n";
        ADD_FAILURE() << "this run's trace: " << actualPath;
    }

    // The texture and the plane's mesh outlive the scene manager; the next load of the scene makes them again.
    Ogre::TextureManager::getSingleton().remove("TraceMirror", TarnTest::TEST_GROUP);
    Ogre::MeshManager::getSingleton().remove("TraceFloor", TarnTest::TEST_GROUP);
}

} // namespace
