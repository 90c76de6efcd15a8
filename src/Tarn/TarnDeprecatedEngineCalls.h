// The engine calls this loader needs that OGRE 1.12 marks deprecated: scene files place lights
// and cameras relative to their node, and name scene managers by type mask. They live here, the
// one place that silences the deprecation warning.
#pragma once

#include <OgrePrerequisites.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreVector.h>

namespace Tarn {
namespace DeprecatedEngineCalls {

    Ogre::SceneManager* CreateSceneManager(Ogre::SceneTypeMask typeMask, const Ogre::String& instanceName);

    void SetLightPosition(Ogre::Light* light, const Ogre::Vector3& position);
    void SetLightDirection(Ogre::Light* light, const Ogre::Vector3& direction);
    Ogre::Vector3 GetLightPosition(const Ogre::Light* light);
    Ogre::Vector3 GetLightDirection(const Ogre::Light* light);

    void SetCameraPosition(Ogre::Camera* camera, const Ogre::Vector3& position);
    void SetCameraOrientation(Ogre::Camera* camera, const Ogre::Quaternion& orientation);
    void SetCameraDirection(Ogre::Camera* camera, const Ogre::Vector3& direction);
    void CameraLookAt(Ogre::Camera* camera, const Ogre::Vector3& point);
    void SetCameraAutoTracking(Ogre::Camera* camera, Ogre::SceneNode* target, const Ogre::Vector3& offset);
    void SetCameraFixedYawAxis(Ogre::Camera* camera, bool useFixed, const Ogre::Vector3& axis);
    Ogre::Vector3 GetCameraPosition(const Ogre::Camera* camera);
    Ogre::Quaternion GetCameraOrientation(const Ogre::Camera* camera);
    Ogre::Vector3 GetCameraDirection(const Ogre::Camera* camera);
    Ogre::SceneNode* GetCameraAutoTrackTarget(const Ogre::Camera* camera);

} // namespace DeprecatedEngineCalls
} // namespace Tarn
