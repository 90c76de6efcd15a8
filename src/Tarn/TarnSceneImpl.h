// The scene object's implementation: the readers of a scene file's elements, what they read and
// the registries the queries answer from. Private to the library; TarnScene forwards to it.
#pragma once

#include "Tarn/TarnScene.h"
#include "Tarn/TarnXmlForward.h"

#include <OgreRenderTargetListener.h>


namespace Tarn {

class CallableView;
class ObjectAttachTarget;
struct NodeAnimationRecords;
class NodeReadAhead;
struct NodeItem;
class ResourceNamesByCase;
struct NodeRecord;
struct SceneObjectRecord;
class XmlSource;
struct DocumentText;

/// Everything here is open to the library's readers; the render-target listener prepares and
/// restores the scene around the updates of its render textures.
class TarnScene::Impl : public Ogre::RenderTargetListener
{
public:
    explicit Impl(TarnScene& owner);
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The implementation of a scene, for the model instances that build into it.
    static Impl& Of(TarnScene& scene) { return *scene.impl; }

    void Load(const Ogre::String& fileNameOrText, TarnRenderWindowIterator* renderWindows, Ogre::uint32 loadOptions,
              Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
              const Ogre::String& defaultResourceGroupName);

    // Services for the readers and model instances
    Ogre::String GetNewObjectName(const Ogre::String& writtenName, const Ogre::Node* node) const;
    /// Raises GetNewObjectName's duplicate-name error when the name the object would get is
    /// taken; a name still to be generated never is.
    void CheckObjectNameIsFree(const Ogre::String& writtenName, const Ogre::Node* node) const;
    /// The duplicate-name error when the name, prefix included, is taken.
    void RefuseTakenObjectName(const Ogre::String& fullName) const;
    /// The prefixed name for a new scene node, or a generated unique one when the file gives none.
    Ogre::String GetNewNodeName(const Ogre::String& fileName) const;
    void RegisterObjectExtraData(const Types::ObjectExtraDataPtr& extraData);
    /// Indexes the extra data registered so far, so that lookups after it change nothing.
    void IndexExtraData();
    TarnModel* GetModel(const Ogre::String& modelFile);

    // Queries
    Ogre::SceneNode* GetSceneNode(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::Entity* GetEntity(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::Camera* GetCamera(const Ogre::String& name, bool nameIncludesPrefix = false) const;
    Ogre::MovablePlane* GetMovablePlane(const Ogre::String& name) const;
    Ogre::AnimationState* GetAnimationState(const Ogre::String& name) const;
    Types::ObjectExtraData* GetObjectExtraData(const Ogre::MovableObject* object) const;
    Types::ObjectExtraData* GetNodeExtraData(const Ogre::Node* node) const;
    const Ogre::Vector3& GetUpVector() const;
    void SetNamePrefix(const Ogre::String& prefix, int which);
    void Update(Ogre::Real elapsedTime);
    Ogre::Real GetProgress() { return loadProgress.GetProgress(); }

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

    // Driver
    void ReadDocument(const Ogre::String& fileNameOrText, Ogre::uint32 options, TarnSceneLoadCallback* loadCallback,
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
    /// The nodes below a "nodes" element, from the name walk when it counted them.
    size_t WalkedNodeCount(pugi::xml_node nodesElement) const;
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
    void ApplyLookAndTrackTargets();
    Ogre::SceneNode* TargetNode(const Ogre::String& nodeName) const;

    // Objects, each made from its record (the rows of TarnObjectKinds.cpp)
    Ogre::MovableObject* CreateEntity(SceneObjectRecord& object, const ObjectAttachTarget& target);
    void LoadBoneAttachments(pugi::xml_node boneAttachmentsElement, Ogre::Entity* entity);
    void LoadBoneAttachment(pugi::xml_node boneAttachmentElement, Ogre::Entity* entity);
    Ogre::MovableObject* CreateLight(SceneObjectRecord& object, const ObjectAttachTarget& target);
    Ogre::MovableObject* CreateCamera(SceneObjectRecord& object, const ObjectAttachTarget& target);
    Ogre::MovableObject* CreateParticleSystem(SceneObjectRecord& object, const ObjectAttachTarget& target);
    Ogre::MovableObject* CreateBillboardSet(SceneObjectRecord& object, const ObjectAttachTarget& target);
    Ogre::MovableObject* CreatePlane(SceneObjectRecord& object, const ObjectAttachTarget& target);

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
    void LoadResourceLocations(pugi::xml_node resourceLocationsElement);
    bool AddResourceLocation(const Types::ResourceLocation& location);
    void CommitResourceLocations();
    /// Leaves the locations this scene object gave the engine parked in their groups.
    void RemoveAddedResourceLocations();

    /// The scene this implements, which the callbacks are given.
    TarnScene& owner;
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
    /// The name walk's count of the nodes below each "nodes" element, for the load's progress.
    NodeCounts walkedNodeCounts;
    TarnSceneLocation failureLocation;
    TarnSceneProblems loadWarnings;
    TarnSceneProblems loadErrors;

};

} // namespace Tarn
