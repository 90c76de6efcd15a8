// The parts of the dump, one theme per file; SceneDump.cpp puts them together.
#pragma once

#include "JsonValue.h"

#include <OgrePrerequisites.h>

#include <string>

namespace Tarn {
class TarnScene;
}

namespace TarnTools {

// SceneDumpObjects.cpp
JsonValue DumpEntities(Ogre::SceneManager* sceneManager);
JsonValue DumpLights(Ogre::SceneManager* sceneManager);
JsonValue DumpCameras(Ogre::SceneManager* sceneManager, const std::string& ownCameraName);
JsonValue DumpParticleSystems(Ogre::SceneManager* sceneManager);
JsonValue DumpBillboardSets(Ogre::SceneManager* sceneManager);
JsonValue DumpMovablePlanes(const Tarn::TarnScene& scene);

// SceneDumpAnimations.cpp
JsonValue DumpAnimations(Ogre::SceneManager* sceneManager);
JsonValue DumpAnimationStates(Ogre::SceneManager* sceneManager);

// SceneDumpNodes.cpp
JsonValue DumpNodes(Ogre::SceneManager* sceneManager);

// SceneDumpRecords.cpp: what only the scene object keeps
JsonValue DumpSceneAttributes(const Tarn::TarnScene& scene);
JsonValue DumpEnvironment(const Tarn::TarnScene& scene);
JsonValue DumpExternals(const Tarn::TarnScene& scene);
JsonValue DumpExternalUserData(const Tarn::TarnScene& scene);
JsonValue DumpExtraData(const Tarn::TarnScene& scene);
JsonValue DumpFlagAliases(const Tarn::TarnScene& scene);
JsonValue DumpRenderTextures(const Tarn::TarnScene& scene);

} // namespace TarnTools
