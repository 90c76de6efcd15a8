// The scene's record of one loaded render texture: what the file said, and what the loader made.
#pragma once

#include "Tarn/TarnTypes.h"

#include <OgreTexture.h>

#include <array>
#include <vector>

namespace Tarn {

struct TarnRenderTextureInfo : Types::RenderTextureParameters
{
    Ogre::TexturePtr texture;
    /// Parent node of the render object: hidden during updates when hideRenderObject is set;
    /// cube maps are rendered from its position.
    Ogre::SceneNode* renderObjectNode = nullptr;
    /// The 2D reflection plane (the file's plane value is renderPlane).
    Ogre::MovablePlane* reflectionPlane = nullptr;
    /// Camera of a 2D texture and clip source of cube faces (the file's camera name is camera).
    Ogre::Camera* renderCamera = nullptr;
    std::array<Ogre::Camera*, 6> cubeFaceCameras{};
    std::array<Ogre::Viewport*, 6> viewports{};
    std::vector<Ogre::SceneNode*> hiddenObjectNodes;
    std::vector<Ogre::SceneNode*> exclusiveObjectNodes;
};

} // namespace Tarn
