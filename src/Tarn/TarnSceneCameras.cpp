// Cameras: the "camera" element with projection, clipping and placement, read into a record and
// built from it; a scene camera's look or track targets wait for the whole file.
#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

// Each number falls back to the value already in the record. The window size is read for
// orthographic cameras alone, so orthoWidth on a perspective camera has no effect, and a missing
// projectionType means perspective.
void ReadProjection(pugi::xml_node element, Types::CameraParameters& camera)
{
    camera.fovY = TarnUtilities::ReadFieldOfView(element, camera.fovY);
    camera.aspectRatio = TarnUtilities::ReadRealAttribute(element, "aspectRatio", camera.aspectRatio);
    camera.projectionType =
        TarnUtilities::ParseProjectionType(TarnUtilities::ReadStringAttribute(element, "projectionType", "perspective"));
    if (camera.projectionType != Ogre::PT_ORTHOGRAPHIC)
        return;
    camera.orthoWidth = TarnUtilities::ReadRealAttribute(element, "orthoWidth", camera.orthoWidth);
    camera.orthoHeight = TarnUtilities::ReadRealAttribute(element, "orthoHeight", camera.orthoHeight);
}

/// Position and the targets, which only scene cameras have; false for any other child.
bool ReadSceneCameraChild(pugi::xml_node child, Types::CameraParameters& camera)
{
    const char* name = child.name();
    if (std::strcmp(name, "lookTarget") == 0)
        camera.lookTargets.push_back(ObjectRecords::ReadLookTarget(child));
    else if (std::strcmp(name, "trackTarget") == 0)
        camera.trackTargets.push_back(ObjectRecords::ReadTrackTarget(child));
    else
        return false;
    // True tells ReadCameraChild that the child is used up; otherwise it would be handed to the
    // extra data reader as well.
    return true;
}

// Besides the values, this records which of rotation and "normal" came last, because PlaceCamera
// replays them in file order. For a model camera the rules switch the target branch off, so
// "lookTarget" and "trackTarget" go to the extra data reader like other unknown children.
void ReadCameraChild(pugi::xml_node child, Types::CameraParameters& camera, const ObjectReadingRules& rules)
{
    const char* name = child.name();
    if (std::strcmp(name, "clipping") == 0)
        TarnUtilities::LoadClipping(child, camera.nearClipDistance, camera.farClipDistance);
    else if (std::strcmp(name, "position") == 0)
        camera.position = TarnUtilities::LoadVector3(child);
    else if (TarnUtilities::IsRotationChild(child))
    {
        camera.orientation = TarnUtilities::LoadRotation(child);
        camera.orientationGiven = true;
        // Each of the two branches overwrites this flag, so the last element decides: "normal",
        // rotation, "normal" ends with true.
        camera.directionLast = false;
    }
    else if (std::strcmp(name, "normal") == 0)
    {
        camera.direction = TarnUtilities::LoadVector3(child);
        camera.directionGiven = true;
        camera.directionLast = true;
    }
    else if (!(rules.camerasOfScenes && ReadSceneCameraChild(child, camera)))
        TarnUtilities::LoadObjectExtraDataChild(child, *camera.extraData);
}

// The engine turns a direction into an orientation, so whichever call comes last decides where the
// camera faces. With a rotation followed by a "normal" the direction wins; with the two swapped,
// the rotation does.
void PlaceCamera(Ogre::Camera* camera, const Types::CameraParameters& parameters)
{
    DeprecatedEngineCalls::SetCameraPosition(camera, parameters.position);
    if (parameters.directionLast)
    {
        if (parameters.orientationGiven)
            DeprecatedEngineCalls::SetCameraOrientation(camera, parameters.orientation);
        // The direction is set here without asking directionGiven, because ReadCamera sets
        // directionLast for model cameras even when the file has no "normal"; the record's default
        // direction then applies.
        DeprecatedEngineCalls::SetCameraDirection(camera, parameters.direction);
        return;
    }
    if (parameters.directionGiven)
        DeprecatedEngineCalls::SetCameraDirection(camera, parameters.direction);
    if (parameters.orientationGiven)
        DeprecatedEngineCalls::SetCameraOrientation(camera, parameters.orientation);
}

} // namespace

std::unique_ptr<Types::CameraParameters> ObjectRecords::ReadCamera(pugi::xml_node element,
                                                                   const ObjectReadingRules& rules)
{
    ElementScope scope(element);
    auto camera = ObjectRecords::Start<Types::CameraParameters>(element);
    ObjectRecords::ReadIdAndFlags(element, *camera);
    ReadProjection(element, *camera);
    for (pugi::xml_node child : ChildElements(element))
        ReadCameraChild(child, *camera, rules);
    if (!rules.camerasOfScenes)
    {
        // A model camera takes its orientation first and its direction last, given or not.
        camera->orientationGiven = true;
        // This overrides the order found in the file: in a model, a "normal" followed by a
        // rotation still ends with the direction, though ReadCameraChild had left the flag false.
        camera->directionLast = true;
    }
    return camera;
}

// Shared by scene and model cameras. The source text goes to the frustum check, which runs last
// because it needs projection, clip distances and placement in their final state. Attaching is
// left to the caller.
Ogre::Camera* ObjectBuilders::BuildCamera(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                          const Types::CameraParameters& parameters, const char* source)
{
    Ogre::Camera* camera = sceneManager->createCamera(name);
    TarnUtilities::ApplyObjectFlags(camera, parameters);
    camera->setFOVy(parameters.fovY);
    camera->setAspectRatio(parameters.aspectRatio);
    camera->setProjectionType(parameters.projectionType);
    // Ogre works out a new aspect ratio from the window, so this must follow setAspectRatio: a
    // window of 200 by 100 gives a ratio of 2 whatever the record says.
    if (parameters.projectionType == Ogre::PT_ORTHOGRAPHIC)
        camera->setOrthoWindow(parameters.orthoWidth, parameters.orthoHeight);
    // Ogre throws on a near distance of 0 or less, while a far distance of 0 stands for an
    // infinite one.
    camera->setNearClipDistance(parameters.nearClipDistance);
    camera->setFarClipDistance(parameters.farClipDistance);
    PlaceCamera(camera, parameters);
    CheckCameraFrustum(camera, source);
    return camera;
}

Ogre::MovableObject* TarnScene::Impl::CreateCamera(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    const auto& record = static_cast<const Types::CameraParameters&>(*object.record);
    const Ogre::String name = GetNewObjectName(record.name, target.node);
    Ogre::Camera* camera = ObjectBuilders::BuildCamera(sceneManager, name, record, "TarnScene::LoadCamera");
    // The loops copy each target on purpose: the record is const and its targets know no camera
    // yet, so the camera is filled into the copy that is queued. The queues hold plain pointers,
    // so the camera must live until they are worked off.
    for (Types::LookTarget lookTarget : record.lookTargets)
    {
        lookTarget.camera = camera;
        lookTargets.push_back(lookTarget);
    }
    for (Types::TrackTarget trackTarget : record.trackTargets)
    {
        trackTarget.camera = camera;
        trackTargets.push_back(trackTarget);
    }
    FinishObject(camera, target, name, record.extraData);
    return camera;
}

// No targets are queued here, as ReadCamera collects none unless its rules are for scene cameras.
Ogre::MovableObject* ObjectBuilders::BuildModelCamera(const TarnModel::InstanceContext& context,
                                                      const Ogre::String& name, const Types::ObjectParameters& record)
{
    return BuildCamera(context.sceneManager, name, static_cast<const Types::CameraParameters&>(record),
                       "TarnModel::CreateInstance");
}

} // namespace Tarn
