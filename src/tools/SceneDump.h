// The JSON of "tarnscene dump": what a load left in the scene manager and in the scene object.
// Top-level keys: animationStates, animations, billboardSets, cameras, entities, environment,
// externalUserData, externals, extraData, flagAliases, lights, nodes, particleSystems, planes,
// renderTextures, scene. Every list of named things is in name order.
#pragma once

#include "JsonValue.h"

#include <string>

namespace Tarn {
class TarnScene;
}

namespace TarnTools {

/// The scene's objects, leaving out the tool's own camera.
JsonValue DumpScene(const Tarn::TarnScene& scene, const std::string& ownCameraName);

} // namespace TarnTools
