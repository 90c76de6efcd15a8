#include "Tarn/TarnDeprecatedEngineCalls.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreRoot.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace Tarn {
namespace DeprecatedEngineCalls {

    Ogre::SceneManager* CreateSceneManager(Ogre::SceneTypeMask typeMask, const Ogre::String& instanceName)
    {
        // The root must exist before this call, since its singleton is dereferenced.
        return Ogre::Root::getSingleton().createSceneManager(typeMask, instanceName);
    }

    void SetLightPosition(Ogre::Light* light, const Ogre::Vector3& position) { light->setPosition(position); }
    void SetLightDirection(Ogre::Light* light, const Ogre::Vector3& direction) { light->setDirection(direction); }
    Ogre::Vector3 GetLightPosition(const Ogre::Light* light) { return light->getPosition(); }
    Ogre::Vector3 GetLightDirection(const Ogre::Light* light) { return light->getDirection(); }

    void SetCameraPosition(Ogre::Camera* camera, const Ogre::Vector3& position) { camera->setPosition(position); }
    void SetCameraOrientation(Ogre::Camera* camera, const Ogre::Quaternion& orientation)
    {
        camera->setOrientation(orientation);
    }
    void SetCameraDirection(Ogre::Camera* camera, const Ogre::Vector3& direction) { camera->setDirection(direction); }
    // The direction is worked out from the camera's current position, so set that first: from (0,
    // 0, 10), looking at the origin gives (0, 0, -1).
    void CameraLookAt(Ogre::Camera* camera, const Ogre::Vector3& point) { camera->lookAt(point); }
    void SetCameraAutoTracking(Ogre::Camera* camera, Ogre::SceneNode* target, const Ogre::Vector3& offset)
    {
        // The flag is fixed at true, so this wrapper can start tracking or change its target but
        // not stop it.
        camera->setAutoTracking(true, target, offset);
    }
    void SetCameraFixedYawAxis(Ogre::Camera* camera, bool useFixed, const Ogre::Vector3& axis)
    {
        // OGRE uses this setting when it turns a direction into an orientation, so set it before
        // SetCameraDirection or CameraLookAt.
        camera->setFixedYawAxis(useFixed, axis);
    }
    Ogre::Vector3 GetCameraPosition(const Ogre::Camera* camera) { return camera->getPosition(); }
    Ogre::Quaternion GetCameraOrientation(const Ogre::Camera* camera) { return camera->getOrientation(); }
    Ogre::Vector3 GetCameraDirection(const Ogre::Camera* camera) { return camera->getDirection(); }
    // Null while the camera tracks nothing.
    Ogre::SceneNode* GetCameraAutoTrackTarget(const Ogre::Camera* camera) { return camera->getAutoTrackTarget(); }

} // namespace DeprecatedEngineCalls
} // namespace Tarn
