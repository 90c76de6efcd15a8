// The scene loader: one object reads one scene file into an OGRE scene manager, under a given
// scene node, and answers queries about what it made afterwards.
//
//     Tarn::TarnScene scene;
//     try
//     {
//         // KEEP_GOING: an element that fails is skipped and kept in GetLoadErrors.
//         scene.Load("1.scene", window, Tarn::TarnScene::KEEP_GOING, sceneManager, nullptr, nullptr,
//                    "Essential");
//     }
//     catch (const Ogre::Exception& e)
//     {
//         // The load ended there: e.getDescription() says why, GetFailureLocation() where.
//         std::cerr << e.getDescription() << " at " << Tarn::FormatLocation(scene.GetFailureLocation()) << '\n';
//     }
//     for (const Tarn::TarnSceneProblem& warning : scene.GetLoadWarnings())
//         std::cerr << "warning: " << Tarn::FormatProblem(warning) << '\n';
//     for (const Tarn::TarnSceneProblem& error : scene.GetLoadErrors())
//         std::cerr << "skipped: " << Tarn::FormatProblem(error) << '\n';
//     // Everything else is in the scene manager, and the scene finds it by the file's names.
//     Ogre::SceneNode* arm = scene.GetSceneNode("Arm");
//
// LoadText reads the same from XML text in memory.
#pragma once

#include "Tarn/ProgressCalculator.h"
#include "Tarn/TarnInsertionOrderedMap.h"
#include "Tarn/TarnLoadProblems.h"
#include "Tarn/TarnRenderTextureInfo.h"
#include "Tarn/TarnRenderWindowIterator.h"
#include "Tarn/TarnSceneLoadCallback.h"
#include "Tarn/TarnSourceLocation.h"
#include "Tarn/TarnTypes.h"
#include "Tarn/TarnVersion.h"

#include <OgreResourceGroupManager.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tarn {

class TarnModel;

class TarnScene
{
public:
    enum LoadOption
    {
        IGNORE_ENVIRONMENT = 0x1,
        IGNORE_SHADOWS = 0x2,
        IGNORE_SKY = 0x4,
        IGNORE_NODES = 0x8,
        IGNORE_EXTERNALS = 0x10,
        IGNORE_TERRAIN = 0x20,
        IGNORE_QUERY_FLAG_ALIASES = 0x200,
        IGNORE_VISIBILITY_FLAG_ALIASES = 0x400,
        IGNORE_RESOURCE_LOCATIONS = 0x800,
        WITHOUT_ANIMATION_STATES = 0x1000,
        DISCARD_EXTERNALS = 0x2000,
        RESOURCE_GROUP_ONLY = 0x4000,
        DEFAULT_LIGHTING = 0x8000,
        /// The string given to Load is the XML text itself, not a file name (see LoadText).
        XML_TEXT_INPUT = 0x10000,
        /// A node, object, sky, shadow set-up, render texture or static or instanced geometry that
        /// fails is skipped, its error kept with its place (GetLoadErrors), and the load goes on;
        /// without it the first error ends the load.
        KEEP_GOING = 0x20000,
        /// Reads the whole file on the loading thread, without reading ahead on other threads.
        READ_ON_ONE_THREAD = 0x40000
    };

    /// How a large file is read ahead on other threads while the scene is made (see
    /// READ_ON_ONE_THREAD). What the engine and the callback see is the same either way.
    struct ReadAheadSettings
    {
        /// Worker threads; none reads on the loading thread alone.
        unsigned threads = DefaultReadAheadThreads();
        /// A file shorter than this is read on the loading thread: starting the workers costs
        /// more than a few pieces gain.
        size_t minimumFileBytes = 512 << 10;
        /// The content of the "nodes" element is cut into pieces of about this size (the first few
        /// smaller, so that the scene is started on sooner).
        size_t pieceBytes = 256 << 10;
        /// Read on the loading thread when the machine's load leaves fewer than two of the cores
        /// this process may use free, or on two cores most of one (the defaults say so; settings
        /// made by hand read ahead).
        bool onlyWhenCoresAreFree = false;
    };
    static unsigned DefaultReadAheadThreads();
    /// The settings that scenes made from then on start with.
    static void SetDefaultReadAheadSettings(const ReadAheadSettings& settings);
    static ReadAheadSettings DefaultReadAheadSettings();

    /// The largest scene or model file any load reads, in bytes (1 GiB unless set): a larger one
    /// is refused with an error that names it, on every path a file is read by.
    static void SetFileSizeLimit(size_t bytes);
    static size_t FileSizeLimit();

    /// The name bits of SetNamePrefix.
    enum NamePrefix
    {
        OBJECT_NAME_PREFIX = 0x1,
        NODE_NAME_PREFIX = 0x2,
        NODE_ANIMATION_NAME_PREFIX = 0x4
    };

    typedef TarnRenderTextureInfo RenderTextureInfo;

    /// Progress of a whole load: one child, "nodes", which the node reader advances.
    class LoadSceneProgressCalculator : public ProgressCalculator
    {
    public:
        LoadSceneProgressCalculator() : nodesProgress(AddCalculator("nodes")) {}
        ProgressCalculator* nodesProgress;
    };

    /// Installed while a load runs when no other listener is: lets the engine open every
    /// resource itself and handle name collisions its own way.
    class ResourceLoadingListener : public Ogre::ResourceLoadingListener
    {
    public:
        Ogre::DataStreamPtr resourceLoading(const Ogre::String&, const Ogre::String&, Ogre::Resource*) override
        {
            return Ogre::DataStreamPtr();
        }
        void resourceStreamOpened(const Ogre::String&, const Ogre::String&, Ogre::Resource*, Ogre::DataStreamPtr&) override {}
        /// True lets the engine treat the collision as it would without a listener (it raises its
        /// duplicate-name error); in this engine false would hand back a null resource instead.
        bool resourceCollision(Ogre::Resource*, Ogre::ResourceManager*) override { return true; }
    };

    // Asked and filled once for every object of a file that may hold 100,000 of them.
    typedef InsertionOrderedMap<Ogre::String, Ogre::MovableObject*> LoadedObjects;
    typedef InsertionOrderedMap<const Ogre::MovableObject*, Types::ObjectExtraDataPtr> ObjectExtraDataMap;
    typedef InsertionOrderedMap<const Ogre::Node*, Types::ObjectExtraDataPtr> NodeExtraDataMap;
    typedef std::map<Ogre::String, Ogre::AnimationState*> AnimationStates;
    typedef std::map<Ogre::String, std::unique_ptr<TarnModel>> Models;
    typedef std::map<Ogre::String, std::unique_ptr<Ogre::MovablePlane>> MovablePlanes;
    typedef std::set<Types::ResourceLocation> ResourceLocations;

    TarnScene();
    /// Takes away the listeners the load registered with the engine; what the load made in the
    /// scene manager stays, as the engine owns it.
    ~TarnScene();
    TarnScene(const TarnScene&) = delete;
    TarnScene& operator=(const TarnScene&) = delete;

    // --- Loading -----------------------------------------------------------------------------

    /// Reads a scene file into the scene manager (with XML_TEXT_INPUT the string is the XML text
    /// itself, as LoadText reads it). A null scene manager lets the file choose one; a null root
    /// node means the manager's root.
    void Load(const Ogre::String& fileNameOrText, TarnRenderWindowIterator* renderWindows, Ogre::uint32 loadOptions,
              Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
              const Ogre::String& defaultResourceGroupName);
    /// The same for one render window.
    void Load(const Ogre::String& fileNameOrText, Ogre::RenderWindow* renderWindow, Ogre::uint32 loadOptions,
              Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
              const Ogre::String& defaultResourceGroupName);
    /// Reads the scene from XML text in memory: Load with XML_TEXT_INPUT added to the options.
    void LoadText(const Ogre::String& text, TarnRenderWindowIterator* renderWindows, Ogre::uint32 loadOptions,
                  Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
                  const Ogre::String& defaultResourceGroupName);
    void LoadText(const Ogre::String& text, Ogre::RenderWindow* renderWindow, Ogre::uint32 loadOptions,
                  Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
                  const Ogre::String& defaultResourceGroupName);

    /// Where the last failed load stopped; not known after a load that succeeded.
    const TarnSceneLocation& GetFailureLocation() const;
    /// The warnings of the last load, in the order they were issued.
    const TarnSceneProblems& GetLoadWarnings() const;
    /// With KEEP_GOING, the errors of the elements the last load skipped, in the order it met them.
    const TarnSceneProblems& GetLoadErrors() const;

    // --- Services for model instances and callers that add objects of their own --------------

    /// The prefixed name for a new movable object: the name as the file writes it, or the
    /// node's name, or, when neither is given, a generated unique name.
    Ogre::String GetNewObjectName(const Ogre::String& writtenName, const Ogre::Node* node) const;
    void RegisterObjectExtraData(const Types::ObjectExtraDataPtr& extraData);
    /// The cached model of that file, read on first use.
    TarnModel* GetModel(const Ogre::String& modelFile);

    // --- Queries and settings ----------------------------------------------------------------

    Ogre::SceneNode* GetSceneNode(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::Entity* GetEntity(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::Camera* GetCamera(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::MovablePlane* GetMovablePlane(const Ogre::String& name) const;
    Ogre::AnimationState* GetAnimationState(const Ogre::String& name) const;
    Types::ObjectExtraData* GetObjectExtraData(const Ogre::MovableObject* object) const;
    Types::ObjectExtraData* GetNodeExtraData(const Ogre::Node* node) const;
    const Ogre::Vector3& GetUpVector() const;
    void SetNamePrefix(const Ogre::String& prefix, int which);
    const ReadAheadSettings& GetReadAheadSettings() const;
    void SetReadAheadSettings(const ReadAheadSettings& settings);
    /// How many pieces the last load's file was read ahead in; 0 when it was read on the
    /// loading thread alone.
    size_t GetReadAheadPieces() const;
    const Ogre::String& GetBaseResourceLocation() const;
    void SetBaseResourceLocation(const Ogre::String& path);
    /// Advances every enabled loader-made animation state, in name order.
    void Update(Ogre::Real elapsedTime);

    Ogre::uint32 GetLoadOptions() const;
    Ogre::SceneManager* GetSceneManager() const;
    Ogre::SceneNode* GetRootNode() const;
    Ogre::SceneNode* GetSkyNode() const;
    Types::UpAxis GetUpAxis() const;
    /// The up axis of a file whose root element does not say: set before Load (a viewer that knows
    /// better than the file, say); a file's "upAxis" still wins.
    void SetUpAxis(Types::UpAxis axis);
    Ogre::Real GetUnitsPerMeter() const;
    Ogre::String GetUnitType() const;
    const Ogre::String& GetAuthor() const;
    const Ogre::String& GetApplication() const;
    const Version& GetFormatVersion() const;
    const Version& GetMinOgreVersion() const;
    const Version& GetExporterVersion() const;
    const Types::ObjectExtraData& GetSceneExtraData() const;
    const Types::ObjectExtraData& GetTerrainExtraData() const;
    const Types::ObjectExtraData& GetSkyBoxExtraData() const;
    const Types::ObjectExtraData& GetSkyDomeExtraData() const;
    const Types::ObjectExtraData& GetSkyPlaneExtraData() const;
    const std::vector<Types::ExternalItem>& GetExternalItems() const;
    const std::vector<Types::ExternalUserData>& GetExternalUserData() const;
    const Ogre::ColourValue& GetBackgroundColour() const;
    Ogre::Real GetEnvironmentNear() const;
    Ogre::Real GetEnvironmentFar() const;
    const Types::FogParameters& GetFog() const;
    Ogre::MovablePlane* GetShadowOptimalPlane() const;
    const MovablePlanes& GetMovablePlanes() const;
    const LoadedObjects& GetLoadedObjects() const;
    const AnimationStates& GetAnimationStates() const;
    const ObjectExtraDataMap& GetObjectExtraDataMap() const;
    const NodeExtraDataMap& GetNodeExtraDataMap() const;
    const Models& GetModels() const;
    const std::vector<std::unique_ptr<RenderTextureInfo>>& GetRenderTextures() const;
    const std::vector<Types::FlagAlias>& GetQueryFlagAliases() const;
    const std::vector<Types::FlagAlias>& GetVisibilityFlagAliases() const;
    const ResourceLocations& GetResourceLocations() const;
    const ResourceLoadingListener& GetResourceLoadingListener() const;
    Ogre::Real GetProgress();

    /// The readers, records and registries of the scene (private to the library).
    class Impl;

private:
    std::unique_ptr<Impl> impl;
};

} // namespace Tarn
