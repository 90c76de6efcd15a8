// What "tarnscene check" counts after a load that succeeded.
//  nodes: scene nodes below the scene manager's root node (the root itself not counted), so
//         nodes of model instances count and the sky nodes, which the engine keeps outside the
//         tree, do not;
//  entities, lights, particle systems, billboard sets: every object of that type in the scene
//         manager (plane entities count as entities; the default light counts when made);
//  cameras: every camera of the scene manager except the tool's own view camera;
//  animations, animation states: those of the scene manager.
#pragma once

#include <OgrePrerequisites.h>

#include <string>

namespace TarnTools {

struct SceneCounts
{
    size_t nodes = 0;
    size_t entities = 0;
    size_t lights = 0;
    size_t cameras = 0;
    size_t particleSystems = 0;
    size_t billboardSets = 0;
    size_t animations = 0;
    size_t animationStates = 0;
};

SceneCounts CountScene(Ogre::SceneManager* sceneManager, const std::string& ownCameraName);

/// "ok: N nodes, N entities, N lights, N cameras, N particle systems, N billboard sets,
/// N animations, N animation states"
std::string FormatSummary(const SceneCounts& counts);

} // namespace TarnTools
