// The floor of the benchmark: the generated scene parsed with pugixml and turned into the same
// engine objects as our loader makes (nodes with their transforms and initial states, entities,
// lights, node animations with their states, the kept user data) by direct engine calls, with
// no loader logic: no attribute rules, no callbacks, no registry, no error checks.
#pragma once

#include <OgreSceneManager.h>

#include <string>
#include <utility>
#include <vector>

namespace TarnBench {

class FloorLoader
{
public:
    FloorLoader(Ogre::SceneManager* sceneManager, const std::string& resourceGroup);

    /// False when the file could not be read or parsed.
    bool Load(const std::string& path);

    size_t NodeCount() const { return nodes; }

private:
    struct Walk;

    Ogre::SceneManager* sceneManager;
    std::string resourceGroup;
    size_t nodes = 0;
    std::vector<std::pair<Ogre::SceneNode*, std::string>> userData;
};

} // namespace TarnBench
