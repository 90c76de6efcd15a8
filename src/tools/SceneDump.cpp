/*
 * Assembles the dump by storing the result of each Dump function under its own key in one object.
 * Some sections read the scene manager, others the Tarn scene itself.
 */
#include "SceneDump.h"

#include "SceneDumpParts.h"

#include "Tarn/TarnScene.h"

namespace TarnTools {

JsonValue DumpScene(const Tarn::TarnScene& scene, const std::string& ownCameraName)
{
    Ogre::SceneManager* sceneManager = scene.GetSceneManager();
    JsonValue dump = JsonValue::MakeObject();
    // The order of these assignments does not show in the output, because the object sorts its
    // keys: "animationStates" is written first and "scene" last.
    dump["scene"] = DumpSceneAttributes(scene);
    dump["nodes"] = DumpNodes(sceneManager);
    dump["entities"] = DumpEntities(sceneManager);
    dump["lights"] = DumpLights(sceneManager);
    dump["cameras"] = DumpCameras(sceneManager, ownCameraName);
    dump["particleSystems"] = DumpParticleSystems(sceneManager);
    dump["billboardSets"] = DumpBillboardSets(sceneManager);
    dump["planes"] = DumpMovablePlanes(scene);
    dump["animations"] = DumpAnimations(sceneManager);
    dump["animationStates"] = DumpAnimationStates(sceneManager);
    dump["environment"] = DumpEnvironment(scene);
    dump["externals"] = DumpExternals(scene);
    dump["externalUserData"] = DumpExternalUserData(scene);
    dump["extraData"] = DumpExtraData(scene);
    dump["flagAliases"] = DumpFlagAliases(scene);
    dump["renderTextures"] = DumpRenderTextures(scene);
    return dump;
}

} // namespace TarnTools
