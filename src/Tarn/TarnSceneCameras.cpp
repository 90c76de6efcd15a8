// Cameras of a scene file: projection, clipping, placement relative to what they hang on, and
// look or track targets that wait for the whole file.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

void ConfigureProjection(pugi::xml_node cameraElement, Ogre::Camera* camera)
{
    camera->setFOVy(TarnUtilities::ReadFieldOfView(cameraElement, Ogre::Radian(Ogre::Math::HALF_PI)));
    camera->setAspectRatio(TarnUtilities::ReadRealAttribute(cameraElement, "aspectRatio", 1.33f));
    camera->setProjectionType(TarnUtilities::ParseProjectionType(
        TarnUtilities::ReadStringAttribute(cameraElement, "projectionType", "perspective")));
    if (camera->getProjectionType() == Ogre::PT_ORTHOGRAPHIC)
        camera->setOrthoWindow(TarnUtilities::ReadRealAttribute(cameraElement, "orthoWidth", 50),
                               TarnUtilities::ReadRealAttribute(cameraElement, "orthoHeight", 50));
}

void LoadClipping(pugi::xml_node clippingElement, Ogre::Camera* camera)
{
    Ogre::Real nearClip = 0;
    Ogre::Real farClip = 0;
    TarnUtilities::LoadClipping(clippingElement, nearClip, farClip);
    camera->setNearClipDistance(nearClip);
    camera->setFarClipDistance(farClip);
}

} // namespace

void TarnScene::LoadCamera(pugi::xml_node cameraElement, const ObjectAttachTarget& target)
{
    ElementScope scope(cameraElement);
    const ObjectStart start = StartObject(cameraElement, target);

    Ogre::Camera* camera = sceneManager->createCamera(start.name);
    TarnUtilities::ApplyObjectFlags(camera, start.flags);
    ConfigureProjection(cameraElement, camera);

    for (pugi::xml_node child = TarnUtilities::NextChildElement(cameraElement, {}); child;
         child = TarnUtilities::NextChildElement(cameraElement, child))
    {
        const char* childName = child.name();
        if (std::strcmp(childName, "clipping") == 0)
            LoadClipping(child, camera);
        else if (std::strcmp(childName, "position") == 0)
            DeprecatedEngineCalls::SetCameraPosition(camera, TarnUtilities::LoadVector3(child));
        else if (std::strcmp(childName, "rotation") == 0)
            DeprecatedEngineCalls::SetCameraOrientation(camera, TarnUtilities::LoadRotation(child));
        else if (std::strcmp(childName, "normal") == 0)
            DeprecatedEngineCalls::SetCameraDirection(camera, TarnUtilities::LoadVector3(child));
        else if (std::strcmp(childName, "lookTarget") == 0)
            LoadLookTarget(child, nullptr, camera);
        else if (std::strcmp(childName, "trackTarget") == 0)
            LoadTrackTarget(child, nullptr, camera);
        else
            TarnUtilities::LoadObjectExtraDataChild(child, *start.extraData);
    }
    CheckCameraFrustum(camera, "TarnScene::LoadCamera");

    FinishObject(camera, target, start.name, start.extraData);
    if (callback)
        callback->CameraCreated(this, camera);
}

} // namespace Tarn
