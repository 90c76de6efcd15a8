// The floor of the benchmark: the generated scene parsed with pugixml and turned into the same
// engine objects as our loader makes (nodes with their transforms and initial states, entities,
// lights, node animations with their states, the kept user data) by direct engine calls, with
// no loader logic: no attribute rules, no callbacks, no registry, no error checks. Its numbers
// come from pugixml's own converter (strtod) or from our loader's, which is several times
// faster: the second floor is what reading these files takes with nothing but the parse, the
// number conversion and the engine calls.
#pragma once

#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace TarnBench {

class FloorLoader
{
public:
    typedef float (*NumberReader)(pugi::xml_node element, const char* name);
    static float PugixmlNumber(pugi::xml_node element, const char* name);
    static float LoaderNumber(pugi::xml_node element, const char* name);

    FloorLoader(Ogre::SceneManager* sceneManager, const std::string& resourceGroup, NumberReader number);

    /// False when the file could not be read or parsed.
    bool Load(const std::string& path);

    size_t NodeCount() const { return nodes; }

private:
    struct Walk;

    Ogre::SceneManager* sceneManager;
    std::string resourceGroup;
    NumberReader number;
    size_t nodes = 0;
    std::vector<std::pair<Ogre::SceneNode*, std::string>> userData;
};

} // namespace TarnBench
