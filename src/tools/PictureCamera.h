// The camera render looks through: the scene's camera asked for by name, else the scene's first
// camera, else the tool's own camera placed in front of the scene to show all of it.
#pragma once

#include "Tarn/TarnScene.h"

#include <OgrePrerequisites.h>

#include <string>

namespace TarnTools {

struct PictureCamera
{
    Ogre::Camera* camera = nullptr;
    /// The camera's name, or "automatic" for the placed one.
    std::string description;
};

/// Chooses the camera and gives it the picture's aspect (width / height). An unknown name is an
/// Ogre::ItemIdentityException that names it.
PictureCamera ChoosePictureCamera(const Tarn::TarnScene& scene, const std::string& name, Ogre::Camera* ownCamera,
                                  Ogre::Real aspect);

} // namespace TarnTools
