/*
 * Puts the benchmarked loaders behind one function signature, so that the measuring code can run
 * them without knowing which is which. Each wrapper loads a file into the given scene manager and
 * returns its loader as a shared pointer to void, and the caller decides when that is freed.
 * AllMethods lists the wrappers with their keys and labels, and CountScene tells afterwards what a
 * load made. The thread count for reading ahead is shared state of this code and has to be set
 * before the loads it should affect.
 */
#include "LoadMethods.h"

#include "BenchEngine.h"
#include "FloorLoader.h"

#include "Tarn/TarnScene.h"

#include <OgreDataStream.h>
#include <OgreDotSceneLoader.h>
#include <OgreSceneNode.h>

#include <fstream>
#include <stdexcept>

namespace TarnBench {

namespace {

// 0 means the loader's own default. Plain and unsynchronised, so set it only while no load is
// running.
unsigned readAheadThreads = 0;

std::shared_ptr<void> LoadWithOurLoaderOptions(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
                                               const std::string& path, Ogre::uint32 options)
{
    auto scene = std::make_shared<Tarn::TarnScene>();
    if (readAheadThreads > 0)
    {
        // Only the thread count is replaced; the other settings are written back as they were.
        // This has to precede Load to count for it.
        Tarn::TarnScene::ReadAheadSettings settings = scene->GetReadAheadSettings();
        settings.threads = readAheadThreads;
        scene->SetReadAheadSettings(settings);
    }
    scene->Load(path, window, options, sceneManager, nullptr, nullptr, BENCH_GROUP);
    // The pointer to void still destroys a TarnScene, because a shared pointer remembers the
    // deleter it was made with.
    return scene;
}

std::shared_ptr<void> LoadWithOurLoader(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
                                        const std::string& path)
{
    return LoadWithOurLoaderOptions(sceneManager, window, path, 0);
}

std::shared_ptr<void> LoadWithOurLoaderOnOneThread(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
                                                   const std::string& path)
{
    return LoadWithOurLoaderOptions(sceneManager, window, path, Tarn::TarnScene::READ_ON_ONE_THREAD);
}

std::shared_ptr<void> LoadWithOgreLoader(Ogre::SceneManager* sceneManager, Ogre::RenderWindow*,
                                         const std::string& path)
{
    // Opened inside the timing, as our loader opens its file inside Load.
    auto* file = new std::ifstream(path, std::ios::binary);
    // The last argument makes the stream the owner of the file object, which it deletes on
    // closing.
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file, true));
    auto loader = std::make_shared<Ogre::DotSceneLoader>();
    loader->load(stream, BENCH_GROUP, sceneManager->getRootSceneNode());
    return loader;
}

std::shared_ptr<void> LoadWithFloorReading(Ogre::SceneManager* sceneManager, const std::string& path,
                                           FloorLoader::NumberReader number)
{
    auto floor = std::make_shared<FloorLoader>(sceneManager, BENCH_GROUP, number);
    // A failed parse throws, because a quick return would otherwise be recorded as a very fast
    // load.
    if (!floor->Load(path))
        throw std::runtime_error("the floor could not parse " + path);
    return floor;
}

std::shared_ptr<void> LoadWithFloor(Ogre::SceneManager* sceneManager, Ogre::RenderWindow*, const std::string& path)
{
    return LoadWithFloorReading(sceneManager, path, FloorLoader::PugixmlNumber);
}

std::shared_ptr<void> LoadWithFastFloor(Ogre::SceneManager* sceneManager, Ogre::RenderWindow*, const std::string& path)
{
    return LoadWithFloorReading(sceneManager, path, FloorLoader::LoaderNumber);
}

// Counts the given node itself plus everything below it.
size_t CountNodes(const Ogre::Node* node)
{
    size_t count = 1;
    for (const Ogre::Node* child : node->getChildren())
        count += CountNodes(child);
    return count;
}

} // namespace

void SetOurReadAheadThreads(unsigned threads)
{
    readAheadThreads = threads;
}

unsigned OurReadAheadThreads()
{
    // The number the report prints: the one set by hand, or else the loader's default.
    return readAheadThreads > 0 ? readAheadThreads : Tarn::TarnScene::DefaultReadAheadThreads();
}

const LoadMethod& OurLoader()
{
    // Built on the first call and kept until the program ends, so the address stored in AllMethods
    // stays valid.
    static const LoadMethod method{"A", "A: Tarn::TarnScene::Load", LoadWithOurLoader};
    return method;
}

const LoadMethod& OurLoaderOnOneThread()
{
    static const LoadMethod method{"A1", "A1: Tarn::TarnScene::Load, READ_ON_ONE_THREAD", LoadWithOurLoaderOnOneThread};
    return method;
}

const LoadMethod& OgreLoader()
{
    static const LoadMethod method{"B", "B: Ogre::DotSceneLoader::load", LoadWithOgreLoader};
    return method;
}

const LoadMethod& Floor()
{
    static const LoadMethod method{"F", "F: pugixml + direct engine calls", LoadWithFloor};
    return method;
}

const LoadMethod& FastFloor()
{
    static const LoadMethod method{"F2", "F2: the floor with our number conversion", LoadWithFastFloor};
    return method;
}

const std::vector<const LoadMethod*>& AllMethods()
{
    // This is the order of the loads within a round. The report looks methods up by key, so an
    // entry dropped here leaves a key without samples there.
    static const std::vector<const LoadMethod*> methods = {&OurLoader(), &OurLoaderOnOneThread(), &OgreLoader(),
                                                           &Floor(), &FastFloor()};
    return methods;
}

SceneCounts CountScene(Ogre::SceneManager* sceneManager)
{
    SceneCounts counts;
    // The root node exists in an empty scene too, so it is taken off: a root with two children
    // that have one child each counts 5 and gives 4.
    counts.nodes = CountNodes(sceneManager->getRootSceneNode()) - 1;
    counts.entities = sceneManager->getMovableObjects("Entity").size();
    counts.lights = sceneManager->getMovableObjects("Light").size();
    counts.animations = sceneManager->getAnimations().size();
    counts.animationStates = sceneManager->getAnimationStates().size();
    return counts;
}

} // namespace TarnBench
