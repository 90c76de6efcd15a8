// A load callback that writes one line per notification, in the order the loader sends them:
// the operation's name, then its main arguments, separated by single spaces, for example
//   SceneFileLoading 1.scene Essential | LoadStarted | NodeCreated Arm | LoadProgressed 0.5
// Objects, nodes, meshes, animations and render textures are given by name; an empty string
// argument is written as "" so every line of one operation has the same number of fields.
// Every notification is passed on to an optional next callback after it was written, so a
// trace can sit in front of a callback that steers the load; records the next callback changes
// are traced as they came from the loader.
#pragma once

#include "Tarn/TarnSceneLoadCallback.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace TarnTools {

class TraceCallback : public Tarn::TarnSceneLoadCallback
{
public:
    /// Writes each line, ended by a newline, to the stream.
    explicit TraceCallback(std::ostream& out, Tarn::TarnSceneLoadCallback* next = nullptr);
    /// Appends each line (without a newline) to the list.
    explicit TraceCallback(std::vector<std::string>& lines, Tarn::TarnSceneLoadCallback* next = nullptr);

    /// The text of a real as the trace writes it: up to six significant digits, "." as the
    /// decimal point whatever the locale (0.5, 1, 0.333333).
    static std::string FormatReal(Ogre::Real value);

    void LoadStarted(Tarn::TarnScene* scene) override;
    void SceneManagerCreated(Tarn::TarnScene* scene, Ogre::SceneManager* sceneManager) override;
    void ExternalItemLoaded(Tarn::TarnScene* scene, const Tarn::Types::ExternalItem& item) override;
    void ExternalUserDataLoaded(Tarn::TarnScene* scene, const Tarn::Types::ExternalUserData& userData) override;
    void SceneUserDataLoaded(Tarn::TarnScene* scene, const Ogre::String& userDataReference,
                             const Ogre::String& userData) override;
    void ResourceLocationsLoading(Tarn::TarnScene* scene) override;
    void ResourceLocationsLoaded(Tarn::TarnScene* scene, const std::set<Tarn::Types::ResourceLocation>& locations) override;
    void RenderTextureLoading(Tarn::TarnScene* scene, Tarn::TarnRenderTextureInfo& renderTexture) override;
    void SceneFileLoading(Tarn::TarnScene* scene, Ogre::String& fileName, Ogre::String& resourceGroupName) override;
    void SkyBoxLoading(Tarn::TarnScene* scene, Tarn::Types::SkyBoxParameters& skyBox) override;
    void SkyDomeLoading(Tarn::TarnScene* scene, Tarn::Types::SkyDomeParameters& skyDome) override;
    void SkyPlaneLoading(Tarn::TarnScene* scene, Tarn::Types::SkyPlaneParameters& skyPlane) override;
    void EntityLoading(Tarn::TarnScene* scene, Tarn::Types::EntityParameters& entity) override;
    void PlaneLoading(Tarn::TarnScene* scene, Tarn::Types::PlaneParameters& plane) override;
    void NodeAnimationLoading(Tarn::TarnScene* scene, const Ogre::String& animationName) override;
    void LightCreated(Tarn::TarnScene* scene, Ogre::Light* light) override;
    void CameraCreated(Tarn::TarnScene* scene, Ogre::Camera* camera) override;
    void MeshCreated(Tarn::TarnScene* scene, Ogre::Mesh* mesh) override;
    void EntityCreated(Tarn::TarnScene* scene, Ogre::Entity* entity) override;
    void ParticleSystemCreated(Tarn::TarnScene* scene, Ogre::ParticleSystem* particleSystem) override;
    void BillboardSetCreated(Tarn::TarnScene* scene, Ogre::BillboardSet* billboardSet) override;
    void PlaneCreated(Tarn::TarnScene* scene, const Ogre::Plane& plane, Ogre::Entity* entity) override;
    void MovableObjectCreated(Tarn::TarnScene* scene, Ogre::MovableObject* object) override;
    void NodeAnimationCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node, Ogre::Animation* animation) override;
    void NodeAnimationTrackCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node, Ogre::NodeAnimationTrack* track,
                                   bool enabled, bool looping) override;
    void NodeAnimationStateCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node,
                                   Ogre::AnimationState* animationState) override;
    Ogre::Camera* RenderTextureCameraNeeded(Tarn::TarnScene* scene, Tarn::TarnRenderTextureInfo& renderTexture) override;
    void RenderTextureCreated(Tarn::TarnScene* scene, Tarn::TarnRenderTextureInfo& renderTexture) override;
    void NodeCreated(Tarn::TarnScene* scene, Ogre::SceneNode* node) override;
    void NodeLoaded(Tarn::TarnScene* scene, Ogre::SceneNode* node) override;
    void TerrainLoaded(Tarn::TarnScene* scene, const Ogre::String& dataFile) override;
    void ObjectExtraDataCreated(Tarn::Types::ObjectExtraDataPtr extraData) override;
    void LoadProgressed(Tarn::TarnScene* scene, Ogre::Real progress) override;
    void LoadFinished(Tarn::TarnScene* scene, bool success) override;
    void ShadowsLoading(Tarn::TarnScene* scene, Tarn::Types::ShadowParameters& shadows) override;

private:
    void Write(const char* operation, std::initializer_list<std::string> arguments = {});

    std::function<void(const std::string&)> sink;
    Tarn::TarnSceneLoadCallback* next;
};

} // namespace TarnTools
