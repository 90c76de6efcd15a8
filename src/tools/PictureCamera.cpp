/*
 * Collects the cameras among the scene's loaded objects and picks one, falling back to the
 * caller's camera, which is moved only in that case. No camera is created here, so the result
 * points to one that the scene or the caller already holds.
 */
#include "PictureCamera.h"

#include "view/SceneFraming.h"

#include <OgreCamera.h>
#include <OgreException.h>

namespace TarnTools {

namespace {

/// The scene's cameras in the order the file has them.
std::vector<Ogre::Camera*> SceneCameras(const Tarn::TarnScene& scene)
{
    std::vector<Ogre::Camera*> cameras;
    for (const auto& loaded : scene.GetLoadedObjects())
        if (loaded.second->getMovableType() == "Camera")
            cameras.push_back(static_cast<Ogre::Camera*>(loaded.second));
    return cameras;
}

// The first camera of that name wins. A failed search throws instead of returning null, so the
// caller can use the result unchecked.
Ogre::Camera* NamedCamera(const std::vector<Ogre::Camera*>& cameras, const std::string& name)
{
    for (Ogre::Camera* camera : cameras)
        if (camera->getName() == name)
            return camera;
    OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "The scene has no camera named '" + name + "'",
                "tarnscene render");
}

void PlaceToShowAll(const Tarn::TarnScene& scene, Ogre::Camera* camera, Ogre::Real aspect)
{
    const Ogre::AxisAlignedBox bounds = TarnView::sceneBounds(scene.GetSceneManager());
    // The aspect is passed in because the camera's own ratio is set only later, once
    // ChoosePictureCamera has made its choice.
    TarnView::placeCamera(camera, TarnView::frontView(bounds, camera->getFOVy(), aspect, scene.GetUpAxis()));
}

} // namespace

PictureCamera ChoosePictureCamera(const Tarn::TarnScene& scene, const std::string& name, Ogre::Camera* ownCamera,
                                  Ogre::Real aspect)
{
    const std::vector<Ogre::Camera*> cameras = SceneCameras(scene);
    PictureCamera chosen;
    if (!name.empty())
        chosen = {NamedCamera(cameras, name), name};
    else if (!cameras.empty())
        chosen = {cameras.front(), cameras.front()->getName()};
    else
    {
        PlaceToShowAll(scene, ownCamera, aspect);
        chosen = {ownCamera, "automatic"};
    }
    chosen.camera->setAspectRatio(aspect);
    return chosen;
}

} // namespace TarnTools
