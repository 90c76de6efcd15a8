/*
 * Turns each load notification into one line of text and then hands the same arguments to the next
 * callback, if there is one. The handlers reduce their arguments to strings with the small helpers
 * at the top, Write joins these into a line, and the sink chosen by the constructor stores it or
 * prints it. Writing comes before forwarding in every handler, so the line is out even if the next
 * callback throws, and lines of nested notifications cannot get ahead of it.
 */
#include "TraceCallback.h"

#include "EngineNames.h"

#include "Tarn/TarnRenderTextureInfo.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMesh.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <locale>
#include <ostream>
#include <sstream>

namespace TarnTools {

namespace {

// Spelled out because a stream or std::to_string would give 1 and 0 by default.
std::string BoolWord(bool value)
{
    return value ? "true" : "false";
}

// Serves lights, cameras, entities, particle systems and billboard sets through their common base
// class. The compiler needs their full headers to see that base, so the includes above must stay
// even though no other member of those classes is used. A null pointer gives an empty string, as
// in the other overloads.
std::string NameOf(const Ogre::MovableObject* object)
{
    return object ? object->getName() : std::string();
}

// Scene nodes come here through their base class Node.
std::string NameOf(const Ogre::Node* node)
{
    return node ? node->getName() : std::string();
}

// Meshes come here through their base class Resource.
std::string NameOf(const Ogre::Resource* resource)
{
    return resource ? resource->getName() : std::string();
}

std::string NameOf(const Ogre::Animation* animation)
{
    return animation ? animation->getName() : std::string();
}

// An animation state has no name of its own; it is known by the animation it plays.
std::string NameOf(const Ogre::AnimationState* animationState)
{
    return animationState ? animationState->getAnimationName() : std::string();
}

std::string NameOf(const Ogre::SceneManager* sceneManager)
{
    return sceneManager ? sceneManager->getName() : std::string();
}

/// The object a record describes, else its node.
std::string NameOf(const Tarn::Types::ObjectExtraDataPtr& extraData)
{
    // The pointer to the record may itself be null, so it is tested before its fields are read.
    if (!extraData)
        return std::string();
    // The object wins when both are set. With a null object the node's name is used, and with both
    // null the node overload gives an empty string.
    return extraData->object ? NameOf(extraData->object) : NameOf(extraData->node);
}

} // namespace

// The sink keeps a reference to the stream, so the stream must outlive this callback, and so must
// the next callback, which is not owned. Flushing after each line keeps the trace complete up to
// the last notification if the load ends the program.
TraceCallback::TraceCallback(std::ostream& out, Tarn::TarnSceneLoadCallback* next_)
    : sink([&out](const std::string& line) { out << line << '\n' << std::flush; }), next(next_)
{
}

// The list is held by reference too: it must outlive this callback, and lines already in it are
// kept.
TraceCallback::TraceCallback(std::vector<std::string>& lines, Tarn::TarnSceneLoadCallback* next_)
    : sink([&lines](const std::string& line) { lines.push_back(line); }), next(next_)
{
}

// A new stream starts with the global locale, which might write a decimal comma, so the classic
// one is set before the value goes in. The stream's default precision of 6 does the rounding, and
// very small values turn to exponent form: 0.00001 becomes 1e-05.
std::string TraceCallback::FormatReal(Ogre::Real value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// Puts one space before each argument and none at the end. For EntityLoading with the name Box and
// an empty mesh file the line is: EntityLoading Box "". The newline is left to the sink, since the
// list version must not have one.
void TraceCallback::Write(const char* operation, std::initializer_list<std::string> arguments)
{
    std::string line = operation;
    for (const std::string& argument : arguments)
        line += ' ' + (argument.empty() ? std::string("\"\"") : argument);
    sink(line);
}

// Without arguments the loop in Write does nothing and the line is the bare operation name.
void TraceCallback::LoadStarted(Tarn::TarnScene* scene)
{
    Write("LoadStarted");
    if (next)
        next->LoadStarted(scene);
}

void TraceCallback::SceneManagerCreated(Tarn::TarnScene* scene, Ogre::SceneManager* sceneManager)
{
    Write("SceneManagerCreated", {NameOf(sceneManager)});
    if (next)
        next->SceneManagerCreated(scene, sceneManager);
}

// Only the item's name is traced; the next callback still gets the whole record.
void TraceCallback::ExternalItemLoaded(Tarn::TarnScene* scene, const Tarn::Types::ExternalItem& item)
{
    Write("ExternalItemLoaded", {item.name});
    if (next)
        next->ExternalItemLoaded(scene, item);
}

void TraceCallback::ExternalUserDataLoaded(Tarn::TarnScene* scene, const Tarn::Types::ExternalUserData& userData)
{
    Write("ExternalUserDataLoaded", {userData.name});
    if (next)
        next->ExternalUserDataLoaded(scene, userData);
}

// Only the reference goes into the line. The user data itself is left out and reaches just the
// next callback.
void TraceCallback::SceneUserDataLoaded(Tarn::TarnScene* scene, const Ogre::String& userDataReference,
                                        const Ogre::String& userData)
{
    Write("SceneUserDataLoaded", {userDataReference});
    if (next)
        next->SceneUserDataLoaded(scene, userDataReference, userData);
}

void TraceCallback::ResourceLocationsLoading(Tarn::TarnScene* scene)
{
    Write("ResourceLocationsLoading");
    if (next)
        next->ResourceLocationsLoading(scene);
}

void TraceCallback::ResourceLocationsLoaded(Tarn::TarnScene* scene,
                                            const std::set<Tarn::Types::ResourceLocation>& locations)
{
    // The count, not the paths: the paths are absolute and differ from machine to machine.
    Write("ResourceLocationsLoaded", {std::to_string(locations.size())});
    if (next)
        next->ResourceLocationsLoaded(scene, locations);
}

// The record is passed on by non-const reference, so the next callback can change it in place; the
// name in the line was copied before that.
void TraceCallback::RenderTextureLoading(Tarn::TarnScene* scene, Tarn::TarnRenderTextureInfo& renderTexture)
{
    Write("RenderTextureLoading", {renderTexture.name});
    if (next)
        next->RenderTextureLoading(scene, renderTexture);
}

// Both strings are non-const references that the next callback may rewrite. The trace copies them
// first, so a redirected load still shows the file and group the loader sent.
void TraceCallback::SceneFileLoading(Tarn::TarnScene* scene, Ogre::String& fileName, Ogre::String& resourceGroupName)
{
    Write("SceneFileLoading", {fileName, resourceGroupName});
    if (next)
        next->SceneFileLoading(scene, fileName, resourceGroupName);
}

// A sky box, like the dome and the plane below, is identified by its material; its other
// parameters are not traced.
void TraceCallback::SkyBoxLoading(Tarn::TarnScene* scene, Tarn::Types::SkyBoxParameters& skyBox)
{
    Write("SkyBoxLoading", {skyBox.material});
    if (next)
        next->SkyBoxLoading(scene, skyBox);
}

void TraceCallback::SkyDomeLoading(Tarn::TarnScene* scene, Tarn::Types::SkyDomeParameters& skyDome)
{
    Write("SkyDomeLoading", {skyDome.material});
    if (next)
        next->SkyDomeLoading(scene, skyDome);
}

void TraceCallback::SkyPlaneLoading(Tarn::TarnScene* scene, Tarn::Types::SkyPlaneParameters& skyPlane)
{
    Write("SkyPlaneLoading", {skyPlane.material});
    if (next)
        next->SkyPlaneLoading(scene, skyPlane);
}

// Name first, then mesh file; an empty name still takes its place as "", so the mesh file stays
// the third field.
void TraceCallback::EntityLoading(Tarn::TarnScene* scene, Tarn::Types::EntityParameters& entity)
{
    Write("EntityLoading", {entity.name, entity.meshFile});
    if (next)
        next->EntityLoading(scene, entity);
}

void TraceCallback::PlaneLoading(Tarn::TarnScene* scene, Tarn::Types::PlaneParameters& plane)
{
    Write("PlaneLoading", {plane.name});
    if (next)
        next->PlaneLoading(scene, plane);
}

void TraceCallback::NodeAnimationLoading(Tarn::TarnScene* scene, const Ogre::String& animationName)
{
    Write("NodeAnimationLoading", {animationName});
    if (next)
        next->NodeAnimationLoading(scene, animationName);
}

void TraceCallback::LightCreated(Tarn::TarnScene* scene, Ogre::Light* light)
{
    Write("LightCreated", {NameOf(light)});
    if (next)
        next->LightCreated(scene, light);
}

void TraceCallback::CameraCreated(Tarn::TarnScene* scene, Ogre::Camera* camera)
{
    Write("CameraCreated", {NameOf(camera)});
    if (next)
        next->CameraCreated(scene, camera);
}

void TraceCallback::MeshCreated(Tarn::TarnScene* scene, Ogre::Mesh* mesh)
{
    Write("MeshCreated", {NameOf(mesh)});
    if (next)
        next->MeshCreated(scene, mesh);
}

void TraceCallback::EntityCreated(Tarn::TarnScene* scene, Ogre::Entity* entity)
{
    Write("EntityCreated", {NameOf(entity)});
    if (next)
        next->EntityCreated(scene, entity);
}

void TraceCallback::ParticleSystemCreated(Tarn::TarnScene* scene, Ogre::ParticleSystem* particleSystem)
{
    Write("ParticleSystemCreated", {NameOf(particleSystem)});
    if (next)
        next->ParticleSystemCreated(scene, particleSystem);
}

void TraceCallback::BillboardSetCreated(Tarn::TarnScene* scene, Ogre::BillboardSet* billboardSet)
{
    Write("BillboardSetCreated", {NameOf(billboardSet)});
    if (next)
        next->BillboardSetCreated(scene, billboardSet);
}

// The plane is traced by the name of its entity; the plane's geometry goes only to the next
// callback.
void TraceCallback::PlaneCreated(Tarn::TarnScene* scene, const Ogre::Plane& plane, Ogre::Entity* entity)
{
    Write("PlaneCreated", {NameOf(entity)});
    if (next)
        next->PlaneCreated(scene, plane, entity);
}

void TraceCallback::MovableObjectCreated(Tarn::TarnScene* scene, Ogre::MovableObject* object)
{
    Write("MovableObjectCreated", {NameOf(object)});
    if (next)
        next->MovableObjectCreated(scene, object);
}

// Node first, then animation. Either may be null and then shows as "", which keeps the other in
// its column.
void TraceCallback::NodeAnimationCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node, Ogre::Animation* animation)
{
    Write("NodeAnimationCreated", {NameOf(node), NameOf(animation)});
    if (next)
        next->NodeAnimationCreated(scene, node, animation);
}

// The track is not traced; the node stands for it, followed by the two flags. A track on node Arm
// that is enabled but does not loop gives: NodeAnimationTrackCreated Arm true false.
void TraceCallback::NodeAnimationTrackCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node,
                                              Ogre::NodeAnimationTrack* track, bool enabled, bool looping)
{
    Write("NodeAnimationTrackCreated", {NameOf(node), BoolWord(enabled), BoolWord(looping)});
    if (next)
        next->NodeAnimationTrackCreated(scene, node, track, enabled, looping);
}

void TraceCallback::NodeAnimationStateCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node,
                                              Ogre::AnimationState* animationState)
{
    Write("NodeAnimationStateCreated", {NameOf(node), NameOf(animationState)});
    if (next)
        next->NodeAnimationStateCreated(scene, node, animationState);
}

// The one notification that returns something. The answer comes from the next callback, and
// without one it is null, so the trace itself never supplies a camera. The line records the
// request, not the camera that was chosen.
Ogre::Camera* TraceCallback::RenderTextureCameraNeeded(Tarn::TarnScene* scene,
                                                        Tarn::TarnRenderTextureInfo& renderTexture)
{
    Write("RenderTextureCameraNeeded", {renderTexture.name});
    return next ? next->RenderTextureCameraNeeded(scene, renderTexture) : nullptr;
}

void TraceCallback::RenderTextureCreated(Tarn::TarnScene* scene, Tarn::TarnRenderTextureInfo& renderTexture)
{
    Write("RenderTextureCreated", {renderTexture.name});
    if (next)
        next->RenderTextureCreated(scene, renderTexture);
}

void TraceCallback::NodeCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node)
{
    Write("NodeCreated", {NameOf(node)});
    if (next)
        next->NodeCreated(scene, node);
}

void TraceCallback::NodeLoaded(Tarn::TarnScene* scene, Ogre::SceneNode* node)
{
    Write("NodeLoaded", {NameOf(node)});
    if (next)
        next->NodeLoaded(scene, node);
}

void TraceCallback::TerrainLoaded(Tarn::TarnScene* scene, const Ogre::String& dataFile)
{
    Write("TerrainLoaded", {dataFile});
    if (next)
        next->TerrainLoaded(scene, dataFile);
}

// The one notification without a scene argument. The line names the object, or the node when the
// record has no object.
void TraceCallback::ObjectExtraDataCreated(Tarn::Types::ObjectExtraDataPtr extraData)
{
    Write("ObjectExtraDataCreated", {NameOf(extraData)});
    if (next)
        next->ObjectExtraDataCreated(extraData);
}

// Goes through FormatReal so that traces made under different locales can be compared line by
// line.
void TraceCallback::LoadProgressed(Tarn::TarnScene* scene, Ogre::Real progress)
{
    Write("LoadProgressed", {FormatReal(progress)});
    if (next)
        next->LoadProgressed(scene, progress);
}

void TraceCallback::LoadFinished(Tarn::TarnScene* scene, bool success)
{
    Write("LoadFinished", {BoolWord(success)});
    if (next)
        next->LoadFinished(scene, success);
}

// The technique is written as a name from ShadowTechniqueName rather than as a number; the rest of
// the record is not traced. The next callback may change the record, but only after this line is
// written.
void TraceCallback::ShadowsLoading(Tarn::TarnScene* scene, Tarn::Types::ShadowParameters& shadows)
{
    Write("ShadowsLoading", {ShadowTechniqueName(shadows.technique)});
    if (next)
        next->ShadowsLoading(scene, shadows);
}

} // namespace TarnTools
