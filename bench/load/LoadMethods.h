// The ways the benchmark loads a scene file into a fresh scene manager:
// A, our loader (Tarn::TarnScene::Load), reading ahead on worker threads; A1, our loader on the
// loading thread alone; B, OGRE's own scene plug-in (Ogre::DotSceneLoader);
// F, the floor (pugixml and direct engine calls, see FloorLoader.h); F2, the same floor with our
// loader's number conversion.
#pragma once

#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnBench {

struct LoadMethod
{
    const char* key;
    const char* label;
    /// Loads the file; the result keeps what the loader made alive until the timing is done, so
    /// that its teardown is not counted as loading.
    std::shared_ptr<void> (*load)(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
                                  const std::string& path);
};

/// The worker threads A reads ahead on; 0, the loader's default.
void SetOurReadAheadThreads(unsigned threads);
unsigned OurReadAheadThreads();

const LoadMethod& OurLoader();
const LoadMethod& OurLoaderOnOneThread();
const LoadMethod& OgreLoader();
const LoadMethod& Floor();
const LoadMethod& FastFloor();
/// A, A1, B, F, F2: the order of every round.
const std::vector<const LoadMethod*>& AllMethods();

/// What a load left in the scene manager, to check that the three made the same scene.
struct SceneCounts
{
    size_t nodes = 0;
    size_t entities = 0;
    size_t lights = 0;
    size_t animations = 0;
    size_t animationStates = 0;
};
SceneCounts CountScene(Ogre::SceneManager* sceneManager);

} // namespace TarnBench
