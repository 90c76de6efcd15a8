// The driver of a load: finding and reading the document, the root element, the fixed order of
// the sections, the steps after them, and the teardown.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnAllowedCores.h"
#include "Tarn/TarnCallableView.h"
#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnModel.h"
#include "Tarn/TarnNodeReadAhead.h"
#include "Tarn/TarnNodesSplit.h"
#include "Tarn/TarnParkedLocations.h"
#include "Tarn/TarnResourceNamesByCase.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnVocabulary.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreMovablePlane.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreString.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace Tarn {

namespace {

/// Sets the engine's resource loading listener for the time of one load, unless another one is
/// installed already; takes away only what it set.
class LoadingListenerGuard
{
public:
    explicit LoadingListenerGuard(Ogre::ResourceLoadingListener* listener)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (!groups.getLoadingListener())
        {
            groups.setLoadingListener(listener);
            installed = true;
        }
    }
    ~LoadingListenerGuard()
    {
        if (installed)
            Ogre::ResourceGroupManager::getSingleton().setLoadingListener(nullptr);
    }
    LoadingListenerGuard(const LoadingListenerGuard&) = delete;
    LoadingListenerGuard& operator=(const LoadingListenerGuard&) = delete;

private:
    // Stays false when a listener was there already. A load started inside another one therefore
    // leaves the outer load's listener in place when it ends.
    bool installed = false;
};

/// The readers ahead work on the load's source, so they end before it does.
class EndOfReadAhead
{
public:
    // Binds to the pointer itself, not to what it holds now: the guard is made before
    // ParseSceneText creates the readers, and must end those.
    explicit EndOfReadAhead(std::unique_ptr<NodeReadAhead>& readAhead_) : readAhead(readAhead_) {}
    ~EndOfReadAhead() { readAhead.reset(); }
    EndOfReadAhead(const EndOfReadAhead&) = delete;
    EndOfReadAhead& operator=(const EndOfReadAhead&) = delete;

private:
    std::unique_ptr<NodeReadAhead>& readAhead;
};

} // namespace

TarnScene::Impl::Impl(TarnScene& owner_) : owner(owner_), resourceNamesByCase(std::make_unique<ResourceNamesByCase>())
{
    // Room for 32 entries without reallocating, not a limit. The entries are owning pointers, so
    // growing past it moves no RenderTextureInfo.
    renderTextures.reserve(32);
}

TarnScene::Impl::~Impl()
{
    Destroy();
}

// Empties what the loads gathered and takes back the engine locations this scene added; the
// destructor runs it too. The scene manager, the root node, the callback, the options and the
// read-ahead settings are not reset here.
void TarnScene::Impl::Destroy()
{
    shadowOptimalPlane.reset();
    movablePlanes.clear();
    DestroyRenderTextures();
    objectExtraData.clear();
    models.clear();
    externalItems.clear();
    loadedObjects.clear();
    animationStates.clear();
    renderTargetTextures.clear();
    queryFlagAliases.clear();
    visibilityFlagAliases.clear();
    resourceLocations.clear();
    RemoveAddedResourceLocations();
    renderTextureCounter = 0;
    baseResourceLocation.clear();
    loadedFromFileSystem = false;
}

// Runs in two stages. First the document is found and parsed into source; then the arguments
// become members and RunLoad makes the scene from the root element. Everything made from the
// parsed text must be finished before this returns, because source is a local and the document
// goes with it.
void TarnScene::Impl::Load(const Ogre::String& fileNameOrText, TarnRenderWindowIterator* renderWindows_,
                           Ogre::uint32 options, Ogre::SceneManager* sceneManager_, Ogre::SceneNode* rootNode_,
                           TarnSceneLoadCallback* callback_, const Ogre::String& defaultResourceGroupName_)
{
    ElementScope::Reset();
    failureLocation = TarnSceneLocation();
    readAheadPieces = 0;
    walkedNodeCounts.clear();
    loadWarnings.clear();
    loadErrors.clear();
    resourceNamesByCase->Forget();
    // The warning is stored first and the callback is handed the stored one, so a callback that
    // asks for GetLoadWarnings finds it in the list already.
    const WarningCollector warnings([this](TarnSceneProblem&& warning) {
        loadWarnings.push_back(std::move(warning));
        if (callback)
            callback->WarningIssued(&owner, loadWarnings.back());
    });
    Ogre::String resourceGroupName = defaultResourceGroupName_;
    XmlSource source;
    // Must stay below source: locals are destroyed in reverse order, so the readers end before the
    // text and the trees they work on, on a return as well as on a throw.
    const EndOfReadAhead readAheadEnd(readAhead);
    try
    {
        ReadDocument(fileNameOrText, options, callback_, resourceGroupName, source);
    }
    catch (...)
    {
        // A document that cannot be read fails before RunLoad, so the callback hears neither
        // LoadStarted nor LoadFinished for it; the place of the failure is saved here for
        // GetFailureLocation.
        failureLocation = ElementScope::KeptFailure();
        throw;
    }

    // Taken over only now: after a document that could not be read, the options, scene manager,
    // root node and group are still those from before the call. The base folder is the exception,
    // as ReadDocument may have changed it.
    loadOptions = options;
    renderWindows = renderWindows_;
    sceneManager = sceneManager_;
    rootNode = rootNode_;
    callback = callback_;
    defaultResourceGroupName = resourceGroupName;
    // Runs once callback is set, so that warnings raised here reach the callback of this load. The
    // lambda uses readAhead, which is null after a whole parse, so it may be called only for a
    // document that was parsed in pieces.
    walkedNodeCounts =
        WarnUnknownNames(source.FirstElement(), source.SplitElement(), [this] { readAhead->IssueNameWarnings(); });
    RunLoad(source.FirstElement());
}

// Gets the document from one of three sources: the text itself, the file system or the resource
// group. The callback comes as an argument because the member is not set yet. Load reads
// resourceGroupName back afterwards and uses it as the default group of the load; in here, only
// the SceneFileLoading call could change it.
void TarnScene::Impl::ReadDocument(const Ogre::String& fileNameOrText, Ogre::uint32 options,
                                   TarnSceneLoadCallback* loadCallback, Ogre::String& resourceGroupName,
                                   XmlSource& source)
{
    Ogre::String filePart;
    if (!(options & XML_TEXT_INPUT))
    {
        Ogre::String directory;
        // For "media/town/a.scene" filePart becomes "a.scene" and directory "media/town/", with
        // its slash.
        Ogre::StringUtil::splitFilename(fileNameOrText, filePart, directory);
        // A bare file name keeps the folder set before, by SetBaseResourceLocation or by an
        // earlier load.
        if (!directory.empty())
            baseResourceLocation = directory;
    }
    // With a text as input filePart is still empty, so the callback is told an empty file name.
    if (loadCallback)
        loadCallback->SceneFileLoading(&owner, filePart, resourceGroupName);

    if (options & XML_TEXT_INPUT)
    {
        // The caller's text outlives the load; the parse writes into a copy of it.
        const pugi::xml_parse_result result =
            ParseSceneText(DocumentText{XmlText(fileNameOrText.begin(), fileNameOrText.end()),
                                        [&fileNameOrText](XmlText& text) {
                                            // Undoes what a first parse wrote into the copy, so
                                            // that a second, whole parse starts from the text as
                                            // given. Unlike reading a file again, this has no
                                            // failure to report.
                                            text.assign(fileNameOrText.begin(), fileNameOrText.end());
                                            return true;
                                        }},
                           Ogre::BLANKSTRING, options, source);
        if (!result)
        {
            // The place has to be kept before the throw: Load's handler fetches it through
            // KeptFailure, and the exception carries the message alone.
            ElementScope::KeepFailure(source.LocateOffset(result.offset));
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        Ogre::String("There was an error parsing the scene XML: ") + result.description(),
                        "TarnScene::Load");
        }
        return;
    }
    ReadSceneFile(filePart, options, resourceGroupName, source);
}

// Tries the file system first, then the resource group. A file that exists decides the matter: if
// it cannot be read or parsed the load fails, and the group is not asked for another of the same
// name. RESOURCE_GROUP_ONLY skips the file system altogether.
void TarnScene::Impl::ReadSceneFile(const Ogre::String& filePart, Ogre::uint32 options,
                              const Ogre::String& resourceGroupName, XmlSource& source)
{
    if (!(options & RESOURCE_GROUP_ONLY))
    {
        const Ogre::String fullPath = TarnUtilities::MakeFullPath(baseResourceLocation, filePart);
        if (TarnUtilities::FileExists(fullPath))
        {
            DocumentText document;
            Ogre::String problem;
            if (!ReadFileText(fullPath, document, problem))
            {
                // No text was read, so there is nothing to place the failure in but the path; the
                // numbers stay 0.
                ElementScope::KeepFailure(TarnSceneLocation{fullPath, 0, 0, Ogre::BLANKSTRING});
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                            "Unable to load scene file: " + fullPath + (problem.empty() ? "" : ": " + problem),
                            "TarnScene::Load");
            }
            // The text moves into source here. document is spent after this line, and a later
            // place in the text has to come from source.
            const pugi::xml_parse_result result = ParseSceneText(std::move(document), fullPath, options, source);
            // A text parsed in pieces is read again to be parsed whole; that read fails when the
            // file is no longer the one read, and the parsed text cannot place the error.
            if (result.status == pugi::status_io_error)
            {
                ElementScope::KeepFailure(TarnSceneLocation{fullPath, 0, 0, Ogre::BLANKSTRING});
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                            "Unable to load scene file: " + fullPath + ": the file changed while it was read",
                            "TarnScene::Load");
            }
            if (!result)
            {
                // The parser's own words say what is wrong; the place says where.
                ElementScope::KeepFailure(source.LocateOffset(result.offset));
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                            "Unable to load scene file: " + fullPath + ": " + result.description(),
                            "TarnScene::Load");
            }
            // Makes LoadScene run the resource location step even when the document has no
            // resourceLocations element, and makes that step add the scene's own folder.
            loadedFromFileSystem = true;
            return;
        }
        // With a folder known, a missing file is an error at once. Only a bare name with no base
        // folder goes on to be looked up in the resource group.
        if (!baseResourceLocation.empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Unable to read scene file: " + fullPath,
                        "TarnScene::Load");
    }
    // Not from the folders earlier scene objects left in the group.
    ParkedLocations::Release(resourceGroupName);
    TarnUtilities::LoadXmlDocument(filePart, source, resourceGroupName);
}

namespace {

/// Workers on a machine busier than its cores wait for them, and the loading thread with them:
/// reading ahead then loses against reading on one thread (A/A1 1.1 to 1.5 at a load average of
/// 16 to 20 on 15 cores, 0.7 at 12; on two cores 0.78 with both idle, 1.15 with one of them busy).
/// The load average is the machine's: of the few cores a process is pinned to, it takes its share.
bool CoresAreFree()
{
    double load = 0;
    // Without a load average there is nothing to judge by, and the cores count as free.
    if (getloadavg(&load, 1) != 1)
        return true;
    const double allowed = AllowedCores();
    // The larger of the two, so that a failed sysconf, which gives -1, or a count below the
    // allowed cores cannot make the share below larger than the load itself.
    const double machine = std::max(allowed, static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN)));
    // Pinned to 4 of 16 cores at a load of 8, the process's share is 8 * 4 / 16 = 2, which leaves
    // 2 free: just enough, as the limit is min(2, 3.5). On a machine with two cores the limit is
    // 1.5, so a load of 0.5 still passes and a load of 1 does not.
    const double free = allowed - load * allowed / machine;
    // Two free cores, or on two cores the better part of the one the worker takes.
    return free >= std::min(2.0, allowed - 0.5);
}

} // namespace

// Parses the text in pieces on several threads when that seems worth it, and whole on this thread
// otherwise. The caller sees one result either way: a failure in a piece is not reported from here
// but leads to a whole parse, whose result has the description and the offset the error messages
// need.
pugi::xml_parse_result TarnScene::Impl::ParseSceneText(DocumentText document, const Ogre::String& fileName,
                                                 Ogre::uint32 options, XmlSource& source)
{
    readAhead.reset();
    readAheadPieces = 0;
    const ReadAheadSettings& settings = readAheadSettings;
    // The load average is asked for last, when the options, the thread count and the size have not
    // already ruled out pieces. A text of exactly minimumFileBytes may still be split.
    if ((options & READ_ON_ONE_THREAD) || settings.threads == 0 ||
        document.text.size() < settings.minimumFileBytes ||
        (settings.onlyWhenCoresAreFree && !CoresAreFree()))
        return source.Parse(std::move(document.text), fileName, std::move(document.reread));
    // A piece size of 0 counts as 1, so that the splitter is not asked for pieces of no bytes.
    const std::optional<NodesSplit> split =
        SplitNodes(View(document.text), std::max<size_t>(settings.pieceBytes, 1));
    // Nothing has parsed the text yet, so it can be handed on as it is; the fall-back at the end
    // of this method has to get it anew first.
    if (!split)
        return source.Parse(std::move(document.text), fileName, std::move(document.reread));

    source.PrepareSplit(std::move(document.text), fileName, *split, std::move(document.reread));
    // What lies outside the pieces is parsed here before any worker is started. If that fails
    // already, the pieces are not tried.
    if (source.ParseOutsidePieces())
    {
        // A worker more than there are pieces would only be started and stopped.
        const unsigned threads = static_cast<unsigned>(std::min<size_t>(settings.threads, source.PieceCount()));
        // A setting of 8 threads and a text of 3 pieces gives 3 workers.
        readAhead = std::make_unique<NodeReadAhead>(source, threads, options & KEEP_GOING, !(options & IGNORE_NODES));
        // The load waits here for the verdict on the pieces, so that a document with a broken
        // piece is turned down before LoadScene has made anything from it.
        if (readAhead->HasWorkers() && readAhead->WaitForParse())
        {
            // Set on this path alone: GetReadAheadPieces returns 0 after a document that was
            // parsed whole.
            readAheadPieces = readAhead->PieceCount();
            // pugixml's default result says internal error, so without the status set below the
            // caller would take the finished parse for a failed one.
            pugi::xml_parse_result parsed;
            parsed.status = pugi::status_ok;
            return parsed;
        }
        // The workers must be gone before source is parsed again, since they work on the same
        // source.
        readAhead.reset();
    }
    // What does not parse in pieces is parsed whole, which tells what is wrong and where; so is
    // what no worker could be started for.
    return source.ParseWholeAgain();
}

unsigned TarnScene::DefaultReadAheadThreads()
{
    // The loading thread makes the scene and parses pieces too; past a handful of readers,
    // reading outruns it anyway. On one core a worker only takes turns with it.
    const unsigned cores = AllowedCores();
    // One core gives 0, which makes ParseSceneText parse whole; two give 1, six give 5, and from
    // nine on it stays at 8. The test also keeps the unsigned subtraction from wrapping round
    // should the count be 0.
    return cores > 1 ? std::min(cores - 1, 8u) : 0u;
}

namespace {

// Guards the defaults shared by the whole process, which may be set on one thread while another
// reads them.
std::mutex defaultReadAheadGuard;

// Returns the shared settings themselves, not a copy, so a caller must hold defaultReadAheadGuard
// for as long as it uses the reference.
TarnScene::ReadAheadSettings& DefaultReadAheadStore()
{
    static TarnScene::ReadAheadSettings settings = [] {
        TarnScene::ReadAheadSettings made;
        // With this on, ParseSceneText asks CoresAreFree before it splits a text, so a busy
        // machine gets the whole parse.
        made.onlyWhenCoresAreFree = true;
        return made;
    }();
    return settings;
}

} // namespace

// Tells whether the group already has the folder, under whatever spelling: both sides are compared
// by their real paths, so "media" and "./media/" are the same. The group is checked first because
// the engine throws when asked for the locations of one it does not know.
bool TarnScene::Impl::GroupHasFolder(const Ogre::String& group, const Ogre::String& folder)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        return false;
    const Ogre::String wanted = ParkedLocations::RealPath(folder);
    for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group))
    {
        // Other archive types are passed over before their path is resolved; a zip is not a folder
        // the scene's files could be found in.
        if (location.archive->getType() == "FileSystem" && ParkedLocations::RealPath(location.archive->getName()) == wanted)
            return true;
    }
    return false;
}

void TarnScene::SetDefaultReadAheadSettings(const ReadAheadSettings& settings)
{
    const std::lock_guard<std::mutex> lock(defaultReadAheadGuard);
    DefaultReadAheadStore() = settings;
}

TarnScene::ReadAheadSettings TarnScene::DefaultReadAheadSettings()
{
    const std::lock_guard<std::mutex> lock(defaultReadAheadGuard);
    // Returned by value, and the copy is made before the lock is released, so the caller's
    // settings do not change under it.
    return DefaultReadAheadStore();
}

void TarnScene::SetFileSizeLimit(size_t bytes)
{
    // The Tarn:: is needed: without it the name would find this member again and the call would
    // recurse without end.
    Tarn::SetFileSizeLimit(bytes);
}

size_t TarnScene::FileSizeLimit()
{
    return Tarn::FileSizeLimit();
}

// Puts LoadScene between LoadStarted and LoadFinished. When it throws, the callback hears
// LoadFinished with false, and then the same exception goes on to the caller. What was made up to
// that point is not taken down here; that is left to Destroy.
void TarnScene::Impl::RunLoad(pugi::xml_node sceneElement)
{
    // Lives until this method is left, so the listener is still installed while LoadFinished runs.
    LoadingListenerGuard listenerGuard(&resourceLoadingListener);
    if (callback)
        callback->LoadStarted(&owner);
    try
    {
        LoadScene(sceneElement);
    }
    catch (...)
    {
        // Done after a failure too, so that the extra data registered up to then is indexed. This,
        // the failure place and the counted warnings all come before LoadFinished, where a
        // callback may ask for them.
        IndexExtraData();
        failureLocation = ElementScope::KeptFailure();
        WarningCollector::IssueCounted();
        if (callback)
            callback->LoadFinished(&owner, false);
        throw;
    }
    IndexExtraData();
    // Must come before LoadFinished, so that the callback does not get warnings of a load it was
    // told is over.
    WarningCollector::IssueCounted();
    if (callback)
        callback->LoadFinished(&owner, true);
}

void TarnScene::Impl::LoadScene(pugi::xml_node sceneElement)
{
    ElementScope scope(sceneElement);
    // Elements of an earlier load are gone with its document.
    renderTextureElements.clear();
    // Any root is read as the scene, but one of another name is most often a file another
    // program saved, of which little may be read.
    if (std::strcmp(sceneElement.name(), "scene") != 0)
        WarningCollector::Warn(sceneElement, Ogre::String("root element \"") + sceneElement.name() +
                                                 "\" is not \"scene\", read as the scene");
    // Comes first because the next steps use what it reads: CheckEngineVersion the required
    // version, CreateSceneManager the scene's id as the name.
    ReadSceneAttributes(sceneElement);
    CheckEngineVersion();
    // A scene manager given by the caller is used as it is, and the type written in the document
    // is then not looked at.
    if (!sceneManager)
        CreateSceneManager(sceneElement);
    // Possible only now, as the scene manager may have been made in the step before.
    if (!rootNode)
        rootNode = sceneManager->getRootSceneNode();
    LoadSceneUserData(sceneElement);
    // A scene with no locations to read (they are ignored, or it has none and no folder) takes
    // over nothing: what earlier scene objects left in the group is not this scene's.
    if (!(loadOptions & IGNORE_RESOURCE_LOCATIONS) &&
        (sceneElement.child("resourceLocations") || loadedFromFileSystem))
        LoadResourceLocationStep(sceneElement);
    else
        ParkedLocations::Release(defaultResourceGroupName);

    // Kept in a variable because it is needed twice: its contents are read here, before the
    // objects, while the fog is set as the very last step.
    const pugi::xml_node environment = sceneElement.child("environment");
    if (environment)
        LoadEnvironment(environment);
    if (const pugi::xml_node renderTexturesElement = sceneElement.child("renderTextures"))
        ReadOrKeepError(renderTexturesElement, [this, renderTexturesElement] { LoadRenderTextures(renderTexturesElement); });

    // The walk below only notes these two elements. They are loaded after it, instanced before
    // static, so the nodes the walk makes exist by then, wherever in the document the geometry
    // elements stand.
    pugi::xml_node instancedGeometries;
    pugi::xml_node staticGeometries;
    LoadTopLevelElements(sceneElement, instancedGeometries, staticGeometries);

    if (loadOptions & DEFAULT_LIGHTING)
        TarnUtilities::CreateDefaultLighting(sceneManager, upAxis);
    if (instancedGeometries)
        ReadOrKeepError(instancedGeometries, [this, instancedGeometries] { LoadInstancedGeometry(instancedGeometries); });
    if (staticGeometries)
        ReadOrKeepError(staticGeometries, [this, staticGeometries] { LoadStaticGeometry(staticGeometries); });
    PrepareStencilShadowCasters();
    // Waits until the sections are loaded, so that a target may stand later in the document than
    // the object that names it.
    ApplyLookAndTrackTargets();
    FinishLoadingRenderTextures();
    // Without an environment element, or when it is to be ignored, setFog is not called and a
    // scene manager given by the caller keeps the fog it had.
    if (environment && !(loadOptions & IGNORE_ENVIRONMENT))
        ApplyFog();
}

void TarnScene::Impl::ReadSceneAttributes(pugi::xml_node sceneElement)
{
    TarnUtilities::ReadIdAttribute(sceneElement, sceneExtraData.id);
    formatVersion = Version(TarnUtilities::ReadAttribute(sceneElement, "formatVersion"));
    minOgreVersion = Version(TarnUtilities::ReadAttribute(sceneElement, "minOgreVersion"));
    exporterVersion = Version(TarnUtilities::ReadAttribute(sceneElement, "exporterVersion"));
    author = TarnUtilities::ReadAttribute(sceneElement, "author");
    application = TarnUtilities::ReadAttribute(sceneElement, "application");
    const Ogre::String upAxisText = TarnUtilities::ReadAttribute(sceneElement, "upAxis");
    // Without the attribute the axis set before the load, by SetUpAxis for instance, stays in
    // force.
    if (!upAxisText.empty())
        upAxis = TarnUtilities::ParseUpAxis(upAxisText);
    // A file that does not give the scale leaves 0, so whoever divides by GetUnitsPerMeter has to
    // test it first.
    unitsPerMeter = TarnUtilities::ReadRealAttribute(sceneElement, "unitsPerMeter", 0);
    unitType = TarnUtilities::ReadAttribute(sceneElement, "unitType");
}

void TarnScene::Impl::CheckEngineVersion() const
{
    const Version engine = Version::Engine();
    // A file that asks for exactly the running version passes; a higher one is refused. This
    // throws before a scene manager is made, so none is left behind by the refusal.
    if (minOgreVersion.Compare(engine) > 0)
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED,
                    "The scene file's required Ogre version (" + minOgreVersion.ToString() +
                        ") is not supported by the Ogre version this viewer uses ( " + engine.ToString() + ")",
                    "TarnScene::LoadScene");
}

void TarnScene::Impl::CreateSceneManager(pugi::xml_node sceneElement)
{
    const Ogre::String type = TarnUtilities::ReadStringAttribute(sceneElement, "sceneManager", "generic");
    Ogre::SceneTypeMask typeMask = 0;
    // A type that has a mask is made through the mask. Any other text is taken as the type name of
    // a registered factory, and Ogre throws when there is none of that name.
    if (TarnUtilities::ParseSceneManagerType(type, typeMask))
        sceneManager = DeprecatedEngineCalls::CreateSceneManager(typeMask, sceneExtraData.id);
    else
        sceneManager = Ogre::Root::getSingleton().createSceneManager(type, sceneExtraData.id);
    if (callback)
        callback->SceneManagerCreated(&owner, sceneManager);
}

// Reads the reference and the data, either of which may be absent, and then calls the callback
// once for both. With neither in the document the callback is not called.
void TarnScene::Impl::LoadSceneUserData(pugi::xml_node sceneElement)
{
    const pugi::xml_node reference = sceneElement.child("userDataReference");
    const pugi::xml_node userData = sceneElement.child("userData");
    if (reference)
        TarnUtilities::ReadIdAttribute(reference, sceneExtraData.userDataReference);
    if (userData)
        TarnUtilities::ReadUserData(userData, sceneExtraData);
    if ((reference || userData) && callback)
        callback->SceneUserDataLoaded(&owner, sceneExtraData.userDataReference, sceneExtraData.userData);
}

// Gathers the locations written in the document, then the scene's own folder, and hands them over
// in one commit. The folder step comes before the commit because it marks a folder the group has
// already as initialised.
void TarnScene::Impl::LoadResourceLocationStep(pugi::xml_node sceneElement)
{
    const pugi::xml_node locations = sceneElement.child("resourceLocations");
    if (callback)
        callback->ResourceLocationsLoading(&owner);
    // locations is an empty handle when the step runs just for the scene's folder; pugixml lets an
    // empty handle be walked like an element without children.
    LoadResourceLocations(locations);
    if (loadedFromFileSystem)
        AddSceneDirectoryLocation();
    CommitResourceLocations();
    if (callback)
        callback->ResourceLocationsLoaded(&owner, resourceLocations);
}

void TarnScene::Impl::AddSceneDirectoryLocation()
{
    Types::ResourceLocation sceneDirectory;
    // A file opened by its bare name lies in the current directory, which the engine is given as
    // "./".
    sceneDirectory.name = baseResourceLocation.empty() ? Ogre::String("./") : baseResourceLocation;
    sceneDirectory.type = "FileSystem";
    if (!AddResourceLocation(sceneDirectory))
        return;
    // Adding a folder makes the engine list and index every file in it, on every load: a folder
    // the group has already is kept, and listed as given to the engine.
    Ogre::String fullName = sceneDirectory.name;
    TarnUtilities::GetFullPath(fullName);
    // The probe holds the full name but neither the type nor the flag of the real entry, so this
    // relies on the set telling locations apart by name. For the same reason initialised can be
    // changed on the entry below without disturbing the set.
    const auto added = resourceLocations.find(Types::ResourceLocation{fullName, Ogre::BLANKSTRING, false});
    if (added == resourceLocations.end())
        return;
    // An earlier scene object's folder left in the group becomes this one's, to leave in its turn.
    if (std::optional<Ogre::String> parked = ParkedLocations::TakeOver(defaultResourceGroupName, fullName))
    {
        added->initialised = true;
        // Recorded under the name the engine knows, which may be spelled differently from
        // fullName, since that is the name needed to remove the location. A folder found by
        // GroupHasFolder instead is marked but not recorded: someone else put it there, and this
        // scene must not take it away.
        addedEngineLocations.emplace_back(std::move(*parked), defaultResourceGroupName);
    }
    else if (GroupHasFolder(defaultResourceGroupName, fullName))
        added->initialised = true;
}

// Loads the children in document order, so a list that stands twice is read twice. The two
// geometry elements are handed back instead, and of several the last one counts. Names not in the
// chain, such as environment or resourceLocations, pass without a word, as LoadScene reads those
// itself.
void TarnScene::Impl::LoadTopLevelElements(pugi::xml_node sceneElement, pugi::xml_node& instancedGeometries,
                                     pugi::xml_node& staticGeometries)
{
    const ObjectAttachTarget detached;
    for (pugi::xml_node child = sceneElement.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const char* name = child.name();
        if (std::strcmp(name, "nodes") == 0)
            LoadNodes(child);
        else if (std::strcmp(name, "externals") == 0)
            LoadExternals(child);
        else if (std::strcmp(name, "externalUserData") == 0)
            LoadExternalUserDataList(child);
        else if (std::strcmp(name, "terrain") == 0)
            LoadTerrain(child);
        else if (std::strcmp(name, "light") == 0 || std::strcmp(name, "camera") == 0)
            LoadObject(child, detached);
        else if (std::strcmp(name, "queryFlags") == 0)
            LoadQueryFlagAliases(child);
        else if (std::strcmp(name, "visibilityFlags") == 0)
            LoadVisibilityFlagAliases(child);
        else if (std::strcmp(name, "instancedGeometries") == 0)
            instancedGeometries = child;
        else if (std::strcmp(name, "staticGeometries") == 0)
            staticGeometries = child;
    }
}

// A distance written in the file wins; otherwise the fraction is taken of the far distance. With
// linearStart 0.2 and environmentFar 1000 the fog starts at 200, but a startDistance of 50 makes
// it 50. LoadEnvironment must have run before.
void TarnScene::Impl::ApplyFog()
{
    sceneManager->setFog(fog.mode, fog.colour, fog.expDensity,
                         fog.startDistance.value_or(fog.linearStart * environmentFar),
                         fog.endDistance.value_or(fog.linearEnd * environmentFar));
}

// --- The public face: every call goes to the implementation --------------------------------

TarnScene::TarnScene() : impl(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it. Deleting it
// runs Impl::Destroy.
TarnScene::~TarnScene() = default;

void TarnScene::Load(const Ogre::String& fileNameOrText, TarnRenderWindowIterator* renderWindows,
                     Ogre::uint32 loadOptions, Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode,
                     TarnSceneLoadCallback* callback, const Ogre::String& defaultResourceGroupName)
{
    impl->Load(fileNameOrText, renderWindows, loadOptions, sceneManager, rootNode, callback, defaultResourceGroupName);
}

void TarnScene::Load(const Ogre::String& fileNameOrText, Ogre::RenderWindow* renderWindow, Ogre::uint32 loadOptions,
                     Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode, TarnSceneLoadCallback* callback,
                     const Ogre::String& defaultResourceGroupName)
{
    TarnOneRenderWindow oneWindow(renderWindow);
    impl->Load(fileNameOrText, &oneWindow, loadOptions, sceneManager, rootNode, callback, defaultResourceGroupName);
}

void TarnScene::LoadText(const Ogre::String& text, TarnRenderWindowIterator* renderWindows, Ogre::uint32 loadOptions,
                         Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode,
                         TarnSceneLoadCallback* callback, const Ogre::String& defaultResourceGroupName)
{
    // The added flag is what keeps the text from being taken for a file name, so callers need not
    // set it themselves.
    impl->Load(text, renderWindows, loadOptions | XML_TEXT_INPUT, sceneManager, rootNode, callback,
               defaultResourceGroupName);
}

void TarnScene::LoadText(const Ogre::String& text, Ogre::RenderWindow* renderWindow, Ogre::uint32 loadOptions,
                         Ogre::SceneManager* sceneManager, Ogre::SceneNode* rootNode,
                         TarnSceneLoadCallback* callback, const Ogre::String& defaultResourceGroupName)
{
    TarnOneRenderWindow oneWindow(renderWindow);
    impl->Load(text, &oneWindow, loadOptions | XML_TEXT_INPUT, sceneManager, rootNode, callback,
               defaultResourceGroupName);
}

Ogre::String TarnScene::GetNewObjectName(const Ogre::String& writtenName, const Ogre::Node* node) const
{
    return impl->GetNewObjectName(writtenName, node);
}

void TarnScene::RegisterObjectExtraData(const Types::ObjectExtraDataPtr& extraData)
{
    impl->RegisterObjectExtraData(extraData);
    // During a load the index is made once, at the end in RunLoad. Data registered from outside
    // has no such end to wait for, so it is indexed at once.
    impl->IndexExtraData();
}

TarnModel* TarnScene::GetModel(const Ogre::String& modelFile) { return impl->GetModel(modelFile); }

Ogre::SceneNode* TarnScene::GetSceneNode(const Ogre::String& name, bool nameIncludesPrefix) const
{
    return impl->GetSceneNode(name, nameIncludesPrefix);
}

Ogre::Entity* TarnScene::GetEntity(const Ogre::String& name, bool nameIncludesPrefix) const
{
    return impl->GetEntity(name, nameIncludesPrefix);
}

Ogre::Camera* TarnScene::GetCamera(const Ogre::String& name, bool nameIncludesPrefix) const
{
    return impl->GetCamera(name, nameIncludesPrefix);
}

Ogre::MovablePlane* TarnScene::GetMovablePlane(const Ogre::String& name) const { return impl->GetMovablePlane(name); }

Ogre::AnimationState* TarnScene::GetAnimationState(const Ogre::String& name) const
{
    return impl->GetAnimationState(name);
}

Types::ObjectExtraData* TarnScene::GetObjectExtraData(const Ogre::MovableObject* object) const
{
    return impl->GetObjectExtraData(object);
}

Types::ObjectExtraData* TarnScene::GetNodeExtraData(const Ogre::Node* node) const
{
    return impl->GetNodeExtraData(node);
}

const Ogre::Vector3& TarnScene::GetUpVector() const { return impl->GetUpVector(); }

void TarnScene::SetNamePrefix(const Ogre::String& prefix, int which) { impl->SetNamePrefix(prefix, which); }

// Read when a document is parsed, so a change counts from the next Load.
void TarnScene::SetReadAheadSettings(const ReadAheadSettings& settings) { impl->readAheadSettings = settings; }

// Used for file names without a folder: a name that has one replaces this path, and Destroy
// empties it.
void TarnScene::SetBaseResourceLocation(const Ogre::String& path) { impl->baseResourceLocation = path; }

// To matter for a scene it must be set before Load, and an upAxis attribute in the document
// overrides it.
void TarnScene::SetUpAxis(Types::UpAxis axis) { impl->upAxis = axis; }

void TarnScene::Update(Ogre::Real elapsedTime) { impl->Update(elapsedTime); }

Ogre::Real TarnScene::GetProgress() { return impl->GetProgress(); }

// Reset when a Load begins, so after a successful load it names no place.
const TarnSceneLocation& TarnScene::GetFailureLocation() const { return impl->failureLocation; }
// This list and the errors are emptied when the next Load begins; copy what is to be kept longer.
const TarnSceneProblems& TarnScene::GetLoadWarnings() const { return impl->loadWarnings; }
const TarnSceneProblems& TarnScene::GetLoadErrors() const { return impl->loadErrors; }
const TarnScene::ReadAheadSettings& TarnScene::GetReadAheadSettings() const { return impl->readAheadSettings; }
size_t TarnScene::GetReadAheadPieces() const { return impl->readAheadPieces; }
const Ogre::String& TarnScene::GetBaseResourceLocation() const { return impl->baseResourceLocation; }
Ogre::uint32 TarnScene::GetLoadOptions() const { return impl->loadOptions; }
// After a load that was given no scene manager, this is the one CreateSceneManager made.
Ogre::SceneManager* TarnScene::GetSceneManager() const { return impl->sceneManager; }
Ogre::SceneNode* TarnScene::GetRootNode() const { return impl->rootNode; }
Ogre::SceneNode* TarnScene::GetSkyNode() const { return impl->skyNode; }
Types::UpAxis TarnScene::GetUpAxis() const { return impl->upAxis; }
Ogre::Real TarnScene::GetUnitsPerMeter() const { return impl->unitsPerMeter; }
Ogre::String TarnScene::GetUnitType() const { return impl->unitType; }
const Ogre::String& TarnScene::GetAuthor() const { return impl->author; }
const Ogre::String& TarnScene::GetApplication() const { return impl->application; }
const Version& TarnScene::GetFormatVersion() const { return impl->formatVersion; }
const Version& TarnScene::GetMinOgreVersion() const { return impl->minOgreVersion; }
const Version& TarnScene::GetExporterVersion() const { return impl->exporterVersion; }
const Types::ObjectExtraData& TarnScene::GetSceneExtraData() const { return impl->sceneExtraData; }
const Types::ObjectExtraData& TarnScene::GetTerrainExtraData() const { return impl->terrainExtraData; }
const Types::ObjectExtraData& TarnScene::GetSkyBoxExtraData() const { return impl->skyBoxExtraData; }
const Types::ObjectExtraData& TarnScene::GetSkyDomeExtraData() const { return impl->skyDomeExtraData; }
const Types::ObjectExtraData& TarnScene::GetSkyPlaneExtraData() const { return impl->skyPlaneExtraData; }
const std::vector<Types::ExternalItem>& TarnScene::GetExternalItems() const { return impl->externalItems; }
const std::vector<Types::ExternalUserData>& TarnScene::GetExternalUserData() const { return impl->externalUserData; }
const Ogre::ColourValue& TarnScene::GetBackgroundColour() const { return impl->backgroundColour; }
Ogre::Real TarnScene::GetEnvironmentNear() const { return impl->environmentNear; }
Ogre::Real TarnScene::GetEnvironmentFar() const { return impl->environmentFar; }
const Types::FogParameters& TarnScene::GetFog() const { return impl->fog; }
// The scene keeps ownership. The pointer is null without a plane and must not be used once Destroy
// has run or the TarnScene is gone.
Ogre::MovablePlane* TarnScene::GetShadowOptimalPlane() const { return impl->shadowOptimalPlane.get(); }
const TarnScene::MovablePlanes& TarnScene::GetMovablePlanes() const { return impl->movablePlanes; }
const TarnScene::LoadedObjects& TarnScene::GetLoadedObjects() const { return impl->loadedObjects; }
const TarnScene::AnimationStates& TarnScene::GetAnimationStates() const { return impl->animationStates; }
const TarnScene::ObjectExtraDataMap& TarnScene::GetObjectExtraDataMap() const { return impl->objectExtraData; }
const TarnScene::NodeExtraDataMap& TarnScene::GetNodeExtraDataMap() const { return impl->nodeExtraData; }
const TarnScene::Models& TarnScene::GetModels() const { return impl->models; }
const std::vector<std::unique_ptr<TarnScene::RenderTextureInfo>>& TarnScene::GetRenderTextures() const
{
    return impl->renderTextures;
}
const std::vector<Types::FlagAlias>& TarnScene::GetQueryFlagAliases() const { return impl->queryFlagAliases; }
const std::vector<Types::FlagAlias>& TarnScene::GetVisibilityFlagAliases() const { return impl->visibilityFlagAliases; }
const TarnScene::ResourceLocations& TarnScene::GetResourceLocations() const { return impl->resourceLocations; }
const TarnScene::ResourceLoadingListener& TarnScene::GetResourceLoadingListener() const
{
    return impl->resourceLoadingListener;
}

} // namespace Tarn
