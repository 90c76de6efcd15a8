/*
 * Counts what a scene manager holds and words the result as one line. CountScene fills the numbers
 * and FormatSummary only prints them, so the two meet in SceneCounts alone.
 */
#include "SceneSummary.h"

#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreParticleSystemManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace TarnTools {

namespace {

// Each child adds one for itself plus everything below it; the starting node is not counted. A
// root with children A and B, where A has two children, gives (1 + 2) + (1 + 0) = 4.
size_t CountDescendants(const Ogre::Node* node)
{
    size_t count = 0;
    for (const Ogre::Node* child : node->getChildren())
        count += 1 + CountDescendants(child);
    return count;
}

size_t CountObjects(Ogre::SceneManager* sceneManager, const Ogre::String& typeName)
{
    return sceneManager->getMovableObjects(typeName).size();
}

} // namespace

SceneCounts CountScene(Ogre::SceneManager* sceneManager, const std::string& ownCameraName)
{
    SceneCounts counts;
    counts.nodes = CountDescendants(sceneManager->getRootSceneNode());
    counts.entities = CountObjects(sceneManager, Ogre::EntityFactory::FACTORY_TYPE_NAME);
    counts.lights = CountObjects(sceneManager, Ogre::LightFactory::FACTORY_TYPE_NAME);
    // The tool's camera is subtracted only if it exists. Without that test a scene with no cameras
    // would wrap the unsigned count around to a huge number.
    counts.cameras = sceneManager->getCameras().size() - (sceneManager->hasCamera(ownCameraName) ? 1 : 0);
    counts.particleSystems = CountObjects(sceneManager, Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME);
    counts.billboardSets = CountObjects(sceneManager, Ogre::BillboardSetFactory::FACTORY_TYPE_NAME);
    counts.animations = sceneManager->getAnimations().size();
    counts.animationStates = sceneManager->getAnimationStates().size();
    return counts;
}

std::string FormatSummary(const SceneCounts& counts)
{
    // The nouns stay plural for a count of 1, which keeps the line's form fixed.
    return "ok: " + std::to_string(counts.nodes) + " nodes, " + std::to_string(counts.entities) + " entities, " +
           std::to_string(counts.lights) + " lights, " + std::to_string(counts.cameras) + " cameras, " +
           std::to_string(counts.particleSystems) + " particle systems, " +
           std::to_string(counts.billboardSets) + " billboard sets, " + std::to_string(counts.animations) +
           " animations, " + std::to_string(counts.animationStates) + " animation states";
}

} // namespace TarnTools
