// The scene loader: one object reads one scene file into an OGRE scene manager, under a given
// scene node, and answers queries about what it made afterwards.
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
#include "Tarn/TarnXmlForward.h"

#include <OgreRenderTargetListener.h>
#include <OgreResourceGroupManager.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tarn {

class CallableView;
class ObjectAttachTarget;
class TarnModel;
struct NodeAnimationRecords;
class NodeReadAhead;
struct NodeItem;
class ResourceNamesByCase;
struct NodeRecord;
struct SceneObjectRecord;
class XmlSource;
struct DocumentText;

class TarnScene : public Ogre::RenderTargetListener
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
        /// this process may use free (the defaults say so; settings made by hand read ahead).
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
    ~TarnScene() override;
    TarnScene(const TarnScene&) = delete;
    TarnScene& operator=(const TarnScene&) = delete;

    // --- Loading -----------------------------------------------------------------------------

    /// Reads a scene file (or, with XML_TEXT_INPUT, the XML text itself) into the scene manager.
    /// A null scene manager lets the file choose one; a null root node means the manager's root.
    void Load(const Ogre::String& fileName, TarnRenderWindowIterator* renderWindows, Ogre::uint32 loadOptions,
              Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
              const Ogre::String& defaultResourceGroupName);
    /// The same for one render window.
    void Load(const Ogre::String& fileName, Ogre::RenderWindow* renderWindow, Ogre::uint32 loadOptions,
              Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
              const Ogre::String& defaultResourceGroupName);

    /// Where the last failed load stopped; not known after a load that succeeded.
    const TarnSceneLocation& GetFailureLocation() const { return failureLocation; }
    /// The warnings of the last load, in the order they were issued.
    const TarnSceneProblems& GetLoadWarnings() const { return loadWarnings; }
    /// With KEEP_GOING, the errors of the elements the last load skipped, in the order it met them.
    const TarnSceneProblems& GetLoadErrors() const { return loadErrors; }

    // --- Services for the readers and model instances ----------------------------------------

    /// The prefixed name for a new movable object: the element's "name", or the node's name, or,
    /// when neither is given, a generated unique name.
    Ogre::String GetNewObjectName(pugi::xml_node element, const Ogre::Node* node) const;
    /// The same for the name as the file writes it.
    Ogre::String GetNewObjectName(const Ogre::String& writtenName, const Ogre::Node* node) const;
    /// Raises GetNewObjectName's duplicate-name error when the name the object would get is
    /// taken; a name still to be generated never is.
    void CheckObjectNameIsFree(const Ogre::String& writtenName, const Ogre::Node* node) const;
    /// The prefixed name for a new scene node, or a generated unique one when the file gives none.
    Ogre::String GetNewNodeName(const Ogre::String& fileName) const;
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
    const ReadAheadSettings& GetReadAheadSettings() const { return readAheadSettings; }
    void SetReadAheadSettings(const ReadAheadSettings& settings) { readAheadSettings = settings; }
    /// How many pieces the last load's file was read ahead in; 0 when it was read on the
    /// loading thread alone.
    size_t GetReadAheadPieces() const { return readAheadPieces; }
    const Ogre::String& GetBaseResourceLocation() const { return baseResourceLocation; }
    void SetBaseResourceLocation(const Ogre::String& path) { baseResourceLocation = path; }
    /// Advances every enabled loader-made animation state, in name order.
    void Update(Ogre::Real elapsedTime);

    Ogre::uint32 GetLoadOptions() const { return loadOptions; }
    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }
    Ogre::SceneNode* GetRootNode() const { return rootNode; }
    Ogre::SceneNode* GetSkyNode() const { return skyNode; }
    Types::UpAxis GetUpAxis() const { return upAxis; }
    /// The up axis of a file whose root element does not say: set before Load (a viewer that knows
    /// better than the file, say); a file's "upAxis" still wins.
    void SetUpAxis(Types::UpAxis axis) { upAxis = axis; }
    Ogre::Real GetUnitsPerMeter() const { return unitsPerMeter; }
    Ogre::String GetUnitType() const { return unitType; }
    const Ogre::String& GetAuthor() const { return author; }
    const Ogre::String& GetApplication() const { return application; }
    const Version& GetFormatVersion() const { return formatVersion; }
    const Version& GetMinOgreVersion() const { return minOgreVersion; }
    const Version& GetExporterVersion() const { return exporterVersion; }
    const Types::ObjectExtraData& GetSceneExtraData() const { return sceneExtraData; }
    const Types::ObjectExtraData& GetTerrainExtraData() const { return terrainExtraData; }
    const Types::ObjectExtraData& GetSkyBoxExtraData() const { return skyBoxExtraData; }
    const Types::ObjectExtraData& GetSkyDomeExtraData() const { return skyDomeExtraData; }
    const Types::ObjectExtraData& GetSkyPlaneExtraData() const { return skyPlaneExtraData; }
    const std::vector<Types::ExternalItem>& GetExternalItems() const { return externalItems; }
    const std::vector<Types::ExternalUserData>& GetExternalUserData() const { return externalUserData; }
    const Ogre::ColourValue& GetBackgroundColour() const { return backgroundColour; }
    Ogre::Real GetEnvironmentNear() const { return environmentNear; }
    Ogre::Real GetEnvironmentFar() const { return environmentFar; }
    const Types::FogParameters& GetFog() const { return fog; }
    Ogre::MovablePlane* GetShadowOptimalPlane() const { return shadowOptimalPlane.get(); }
    const MovablePlanes& GetMovablePlanes() const { return movablePlanes; }
    const LoadedObjects& GetLoadedObjects() const { return loadedObjects; }
    const AnimationStates& GetAnimationStates() const { return animationStates; }
    const ObjectExtraDataMap& GetObjectExtraDataMap() const { return objectExtraData; }
    const NodeExtraDataMap& GetNodeExtraDataMap() const { return nodeExtraData; }
    const Models& GetModels() const { return models; }
    const std::vector<std::unique_ptr<RenderTextureInfo>>& GetRenderTextures() const { return renderTextures; }
    const std::vector<Types::FlagAlias>& GetQueryFlagAliases() const { return queryFlagAliases; }
    const std::vector<Types::FlagAlias>& GetVisibilityFlagAliases() const { return visibilityFlagAliases; }
    const ResourceLocations& GetResourceLocations() const { return resourceLocations; }
    const ResourceLoadingListener& GetResourceLoadingListener() const { return resourceLoadingListener; }
    Ogre::Real GetProgress() { return loadProgress.GetProgress(); }

    // --- Render-target listener: prepares and restores the scene around render texture updates

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

private:
    // Driver
    void ReadDocument(const Ogre::String& fileName, Ogre::uint32 options, TarnSceneLoadCallback* loadCallback,
                      Ogre::String& resourceGroupName, XmlSource& source);
    void ReadSceneFile(const Ogre::String& filePart, Ogre::uint32 options, const Ogre::String& resourceGroupName,
                       XmlSource& source);
    /// Parses the text into the source, in pieces on other threads when it is large enough and
    /// they parse; otherwise whole, from the text read again (its own bytes are parsed in place).
    pugi::xml_parse_result ParseSceneText(DocumentText document, const Ogre::String& fileName, Ogre::uint32 options,
                                          XmlSource& source);
    void RunLoad(pugi::xml_node sceneElement);
    void LoadScene(pugi::xml_node sceneElement);
    void ReadSceneAttributes(pugi::xml_node sceneElement);
    void CheckEngineVersion() const;
    void CreateSceneManager(pugi::xml_node sceneElement);
    void LoadSceneUserData(pugi::xml_node sceneElement);
    void LoadResourceLocationStep(pugi::xml_node sceneElement);
    /// The scene's own folder, unless the group has it already.
    void AddSceneDirectoryLocation();
    static bool GroupHasFolder(const Ogre::String& group, const Ogre::String& folder);
    void LoadTopLevelElements(pugi::xml_node sceneElement, pugi::xml_node& instancedGeometries,
                              pugi::xml_node& staticGeometries);
    void ApplyFog();
    /// Gives every shadow-casting entity's mesh the edge lists that stencil shadows are cast from.
    void PrepareStencilShadowCasters();
    void Destroy();

    // Registry helpers shared by the object readers
    /// Records the object in its extra data, attaches it (and a companion such as the movable
    /// plane of a plane object right after it), enters it into loadedObjects and registers the
    /// extra data.
    void FinishObject(Ogre::MovableObject* object, const ObjectAttachTarget& target, const Ogre::String& name,
                      const Types::ObjectExtraDataPtr& extraData, Ogre::MovableObject* companion = nullptr);

    /// Runs the reader of one element that can fail alone (a node, an object, a sky, shadows, a
    /// render texture, a geometry). With KEEP_GOING an engine or loader error it raises is kept
    /// in loadErrors with its place instead of ending the load.
    void ReadOrKeepError(pugi::xml_node element, CallableView read);

    // Nodes: each read into a record first (ReadNodeRecord), then made from it
    void LoadNodes(pugi::xml_node nodesElement);
    /// A child of "nodes"; a node's record read ahead, if any, is made instead of its element.
    /// rotationGiven: whether the "nodes" element has a "rotation" child.
    void LoadNodesChild(pugi::xml_node child, const NodeRecord* readAhead, bool rotationGiven);
    void CreateNode(const NodeRecord& record, Ogre::SceneNode* parent);
    /// Issues the record's warnings that were read before its item of that index.
    void IssueWarningsBefore(const NodeRecord& record, size_t item, size_t& issued) const;
    void ApplyNodeItem(const NodeItem& item, Ogre::SceneNode* node, Types::ObjectExtraData& extraData,
                       bool& animationsRead);
    void InstantiateModel(TarnModel* model, const Ogre::String& instanceName, Ogre::SceneNode* node);
    /// Reads and makes an object element of a node, bone attachment or the scene; false when the
    /// name is not an object's.
    bool LoadObject(pugi::xml_node element, const ObjectAttachTarget& target);
    /// Makes the object of a record read from the element, or raises the error that stopped its
    /// reading (a name that is taken first).
    void CreateObject(pugi::xml_node element, SceneObjectRecord& object, const ObjectAttachTarget& target);
    typedef void (TarnScene::*ObjectCreator)(SceneObjectRecord&, const ObjectAttachTarget&);
    static ObjectCreator ObjectCreatorFor(int objectType);
    void ApplyLookAndTrackTargets();
    Ogre::SceneNode* TargetNode(const Ogre::String& nodeName) const;

    // Objects, each made from its record
    void CreateEntity(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void LoadBoneAttachments(pugi::xml_node boneAttachmentsElement, Ogre::Entity* entity);
    void LoadBoneAttachment(pugi::xml_node boneAttachmentElement, Ogre::Entity* entity);
    void CreateLight(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void CreateCamera(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void CreateParticleSystem(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void CreateBillboardSet(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void CreatePlane(SceneObjectRecord& object, const ObjectAttachTarget& target);

    // Node animations
    void LoadNodeAnimations(pugi::xml_node animationsElement, Ogre::SceneNode* node);
    void CreateNodeAnimations(pugi::xml_node animationsElement, const NodeAnimationRecords& animations,
                              Ogre::SceneNode* node);
    void CreateNodeAnimation(pugi::xml_node animationElement, const Types::NodeAnimationParameters& record,
                             Ogre::SceneNode* node);

    // Environment, sky and shadows
    void LoadEnvironment(pugi::xml_node environmentElement);
    void LoadFog(pugi::xml_node fogElement);
    void LoadBackgroundColour(pugi::xml_node colourElement);
    void LoadSkyBox(pugi::xml_node skyBoxElement);
    void LoadSkyDome(pugi::xml_node skyDomeElement);
    void LoadSkyPlane(pugi::xml_node skyPlaneElement);
    /// What the three skies share; Sky gives the record and what each sky reads, checks and
    /// asks of the engine. The element's extra data ends in extraData.
    template <typename Sky>
    void LoadSky(pugi::xml_node skyElement, Types::ObjectExtraData& extraData);
    void LoadShadows(pugi::xml_node shadowsElement);
    /// Shadows as the element says, or, when that fails in a load that goes on, none.
    void LoadShadowsOrNone(pugi::xml_node shadowsElement);
    Ogre::ShadowCameraSetup* LoadShadowCameraSetup(pugi::xml_node setupElement, const Ogre::String& type);

    // Render textures
    void LoadRenderTextures(pugi::xml_node renderTexturesElement);
    void LoadRenderTexture(pugi::xml_node element, Ogre::PixelFormat defaultPixelFormat);
    void LoadRenderTextureMaterials(pugi::xml_node materialsElement,
                                    std::vector<Types::RenderTextureParameters::Material>& materials);
    void LoadObjectNames(pugi::xml_node element, const char* childName, std::vector<Ogre::String>& names);
    void FinishLoadingRenderTextures();
    void FinishLoadingRenderTexture(RenderTextureInfo& info);
    void ResolveRenderTextureObjects(RenderTextureInfo& renderTexture);
    /// Unregisters the scene from every face target, drops the viewports and the records.
    void DestroyRenderTextures();

    // Static and instanced geometry
    void LoadInstancedGeometry(pugi::xml_node instancedGeometriesElement);
    void LoadInstancedGeometryObject(pugi::xml_node instancedGeometryElement);
    void LoadStaticGeometry(pugi::xml_node staticGeometriesElement);
    void LoadStaticGeometryObject(pugi::xml_node staticGeometryElement);

    // Externals, external user data, terrain, flag aliases
    void LoadExternals(pugi::xml_node externalsElement);
    void LoadExternalItem(pugi::xml_node itemElement, Types::ExternalItem& item);
    void LoadExternalUserDataList(pugi::xml_node externalUserDataElement);
    void LoadExternalUserData(pugi::xml_node userDataElement, Types::ExternalUserData& userData);
    void LoadTerrain(pugi::xml_node terrainElement);
    void LoadQueryFlagAliases(pugi::xml_node queryFlagsElement);
    void LoadVisibilityFlagAliases(pugi::xml_node visibilityFlagsElement);

    // Resource locations
    bool LoadResourceLocations(pugi::xml_node resourceLocationsElement);
    bool AddResourceLocation(const Types::ResourceLocation& location);
    void CommitResourceLocations();
    /// Leaves the locations this scene object gave the engine parked in their groups.
    void RemoveAddedResourceLocations();

    Ogre::uint32 loadOptions = 0;
    TarnRenderWindowIterator* renderWindows = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::SceneNode* rootNode = nullptr;
    Ogre::SceneNode* skyNode = nullptr;
    TarnSceneLoadCallback* callback = nullptr;
    Ogre::String defaultResourceGroupName;
    Ogre::String baseResourceLocation;
    bool loadedFromFileSystem = false;
    Types::ObjectExtraData sceneExtraData;
    Version formatVersion;
    Version minOgreVersion;
    Version exporterVersion;
    Ogre::String author;
    Ogre::String application;
    Types::UpAxis upAxis = Types::UP_AXIS_Y;
    Ogre::Real unitsPerMeter = 0;
    Ogre::String unitType;
    Types::ObjectExtraData terrainExtraData;
    Types::ObjectExtraData skyBoxExtraData;
    Types::ObjectExtraData skyDomeExtraData;
    Types::ObjectExtraData skyPlaneExtraData;
    std::vector<Types::ExternalItem> externalItems;
    std::vector<Types::ExternalUserData> externalUserData;
    Ogre::ColourValue backgroundColour = Ogre::ColourValue::Black;
    Ogre::Real environmentNear = 0;
    Ogre::Real environmentFar = 100000;
    Types::FogParameters fog;
    std::unique_ptr<Ogre::MovablePlane> shadowOptimalPlane;
    MovablePlanes movablePlanes;
    LoadedObjects loadedObjects;
    LoadSceneProgressCalculator loadProgress;
    std::vector<Types::LookTarget> lookTargets;
    std::vector<Types::TrackTarget> trackTargets;
    AnimationStates animationStates;
    ObjectExtraDataMap objectExtraData;
    NodeExtraDataMap nodeExtraData;
    Models models;
    /// Models in the instancing chain right now, outermost first, so a model that contains
    /// itself is refused.
    std::vector<Ogre::String> modelsBeingInstanced;
    /// The resource groups' file names, listed when a mesh is not found as written.
    std::unique_ptr<ResourceNamesByCase> resourceNamesByCase;
    Ogre::uint32 renderTextureCounter = 0;
    std::vector<std::unique_ptr<RenderTextureInfo>> renderTextures;
    /// The element of each render texture of this load, where an error of finishing it is placed.
    std::map<const RenderTextureInfo*, pugi::xml_node> renderTextureElements;
    std::map<Ogre::RenderTarget*, RenderTextureInfo*> renderTargetTextures;
    std::vector<Types::FlagAlias> queryFlagAliases;
    std::vector<Types::FlagAlias> visibilityFlagAliases;
    Ogre::String savedMaterialScheme;
    Ogre::String objectNamePrefix;
    Ogre::String nodeNamePrefix;
    Ogre::String nodeAnimationNamePrefix;
    ResourceLocations resourceLocations;
    /// The locations this scene object gave the engine, with their groups.
    std::vector<std::pair<Ogre::String, Ogre::String>> addedEngineLocations;
    ResourceLoadingListener resourceLoadingListener;
    ReadAheadSettings readAheadSettings = DefaultReadAheadSettings();
    /// The readers of the file being loaded, when it is read ahead.
    std::unique_ptr<NodeReadAhead> readAhead;
    size_t readAheadPieces = 0;
    TarnSceneLocation failureLocation;
    TarnSceneProblems loadWarnings;
    TarnSceneProblems loadErrors;

    friend class SceneModelInstanceCallback;
    friend class TarnModel;
};

} // namespace Tarn
