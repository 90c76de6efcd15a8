// The engine every load of the benchmark runs on: one root with RenderSystem_GL and a hidden
// window, a resource group that holds three small engine-made meshes, and a fresh scene
// manager per load.
#pragma once

#include <Ogre.h>

#include <memory>

namespace TarnBench {

/// Resource group of the meshes; every loader is told to load into it.
extern const char* const BENCH_GROUP;

class BenchEngine
{
public:
    BenchEngine();
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    Ogre::RenderWindow* Window() const { return window; }
    Ogre::SceneManager* CreateSceneManager();
    void DestroySceneManager(Ogre::SceneManager* sceneManager);

private:
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
};

} // namespace TarnBench
