#include "SceneInputRunner.h"

#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSkeletonManager.h>
#include <OgreTextureManager.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace TarnFuzz {

namespace {

/// The options the viewer loads with.
const Ogre::uint32 VIEWER_OPTIONS = Tarn::TarnScene::DEFAULT_LIGHTING;

bool IsDirectory(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

/// Every load logs each exception it raises; a stream of millions of inputs must not fill a
/// disk, so nothing more reaches the engine's log file once the engine is up. (The log itself
/// stays: the engine's worker threads may be writing to it.)
class SilentLog : public Ogre::LogListener
{
public:
    void messageLogged(const Ogre::String&, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool& skipThisMessage) override
    {
        skipThisMessage = true;
    }
};


/// The bundled lift (the viewer's meshes and materials) joins the test group, so that the
/// viewer's own scene loads whole. The group is initialised already, so its scripts are parsed
/// here.
void AddBundledMedia()
{
    const std::string media = TARN_FUZZ_MEDIA_DIR;
    if (!IsDirectory(media))
        return;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(media, "FileSystem", TarnTest::TEST_GROUP);
    const Ogre::StringVectorPtr scripts = groups.findResourceNames(TarnTest::TEST_GROUP, "lift*.material");
    for (const Ogre::String& script : *scripts)
    {
        Ogre::DataStreamPtr stream = groups.openResource(script, TarnTest::TEST_GROUP);
        Ogre::MaterialManager::getSingleton().parseScript(stream, TarnTest::TEST_GROUP);
    }
}

/// Loads every mesh and material of the test group once, so that no input pays for them and
/// the snapshot holds them.
void PreloadTestGroup()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const Ogre::StringVectorPtr meshes = groups.findResourceNames(TarnTest::TEST_GROUP, "*.mesh");
    for (const Ogre::String& mesh : *meshes)
        Ogre::MeshManager::getSingleton().load(mesh, TarnTest::TEST_GROUP);
    auto materials = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (materials.hasMoreElements())
        materials.getNext()->load();
}

std::vector<Ogre::ResourceManager*> WatchedManagers()
{
    return {Ogre::MeshManager::getSingletonPtr(), Ogre::MaterialManager::getSingletonPtr(),
            Ogre::TextureManager::getSingletonPtr(), Ogre::SkeletonManager::getSingletonPtr()};
}

/// A location can be added to a group more than once (a scene file read from a folder the group
/// holds already adds it again), so the names are counted.
std::multiset<Ogre::String> LocationNames(const Ogre::String& group)
{
    std::multiset<Ogre::String> names;
    for (const Ogre::ResourceGroupManager::ResourceLocation& location :
         Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
        names.insert(location.archive->getName());
    return names;
}

/// "InvalidParametersException: ..." gives "InvalidParametersException".
std::string ExceptionTypeName(const Ogre::Exception& exception)
{
    const Ogre::String& full = exception.getFullDescription();
    return full.substr(0, full.find(':'));
}

} // namespace

/// What the engine held before the first input, to go back to after each one.
struct SceneInputRunner::EngineSnapshot
{
    std::map<Ogre::ResourceManager*, std::set<Ogre::ResourceHandle>> resources;
    /// Unmanaged copies of the materials, which a load may change (render textures hook their
    /// texture units, for instance).
    std::vector<std::pair<Ogre::MaterialPtr, Ogre::MaterialPtr>> materials;
    std::set<Ogre::String> groups;
    std::map<Ogre::String, std::multiset<Ogre::String>> locations;

    void Take()
    {
        for (Ogre::ResourceManager* manager : WatchedManagers())
        {
            auto iterator = manager->getResourceIterator();
            while (iterator.hasMoreElements())
                resources[manager].insert(iterator.getNext()->getHandle());
        }
        auto materialIterator = Ogre::MaterialManager::getSingleton().getResourceIterator();
        while (materialIterator.hasMoreElements())
        {
            Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(materialIterator.getNext());
            // Made by the manager but not entered into it: copying back also copies the creator.
            Ogre::MaterialPtr copy = std::make_shared<Ogre::Material>(
                Ogre::MaterialManager::getSingletonPtr(), material->getName(), 0, material->getGroup());
            material->copyDetailsTo(copy);
            materials.emplace_back(material, copy);
        }
        for (const Ogre::String& group : Ogre::ResourceGroupManager::getSingleton().getResourceGroups())
        {
            groups.insert(group);
            locations[group] = LocationNames(group);
        }
    }

    void Restore()
    {
        RemoveNewResources();
        for (auto& [material, copy] : materials)
            copy->copyDetailsTo(material);
        // Replaced passes wait for the next frame to be deleted; no frame is ever drawn here.
        Ogre::Pass::processPendingPassUpdates();
        Ogre::MaterialManager::getSingleton().setActiveScheme(Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
        RemoveNewGroupsAndLocations();
    }

private:
    void RemoveNewResources()
    {
        for (Ogre::ResourceManager* manager : WatchedManagers())
        {
            const std::set<Ogre::ResourceHandle>& kept = resources[manager];
            std::vector<Ogre::ResourceHandle> added;
            auto iterator = manager->getResourceIterator();
            while (iterator.hasMoreElements())
            {
                const Ogre::ResourceHandle handle = iterator.getNext()->getHandle();
                if (!kept.count(handle))
                    added.push_back(handle);
            }
            for (Ogre::ResourceHandle handle : added)
                manager->remove(handle);
        }
    }

    void RemoveNewGroupsAndLocations()
    {
        Ogre::ResourceGroupManager& resourceGroups = Ogre::ResourceGroupManager::getSingleton();
        for (const Ogre::String& group : resourceGroups.getResourceGroups())
        {
            if (!groups.count(group))
            {
                resourceGroups.destroyResourceGroup(group);
                continue;
            }
            const std::multiset<Ogre::String>& kept = locations[group];
            const std::multiset<Ogre::String> present = LocationNames(group);
            for (auto location = present.begin(); location != present.end(); location = present.upper_bound(*location))
                for (size_t extra = present.count(*location) - kept.count(*location); extra > 0; --extra)
                    resourceGroups.removeResourceLocation(*location, group);
        }
    }
};

SceneInputRunner& SceneInputRunner::Instance()
{
    // Never destroyed: the engine root may go first (a test environment's tear-down, or the
    // static destructors at exit), and the copies held here belong to its managers.
    static SceneInputRunner* runner = new SceneInputRunner();
    return *runner;
}

SceneInputRunner::SceneInputRunner() : snapshot(new EngineSnapshot())
{
    static TarnTest::EngineEnvironment engine;
    engine.SetUp();
    // Made before the tear-down is registered, the listener is destroyed after it: the engine's
    // work queue still logs while the root goes.
    static SilentLog silence;
    // The root goes before the plug-ins' own statics are destroyed at exit.
    std::atexit([] { engine.TearDown(); });
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&silence);
    AddBundledMedia();
    PreloadTestGroup();
    sceneManager = TarnTest::FreshSceneManager();
    snapshot->Take();
}

SceneInputRunner::~SceneInputRunner() = default;

LoadOutcome SceneInputRunner::LoadText(const std::string& text)
{
    return Load(text, VIEWER_OPTIONS | Tarn::TarnScene::XML_TEXT_INPUT);
}

LoadOutcome SceneInputRunner::LoadFuzzInput(const std::string& text)
{
    // Read ahead in the smallest pieces, so that what the fuzzer finds includes the threads.
    LoadRequest request;
    request.extraOptions = text.size() % 2 == 1 ? Tarn::TarnScene::KEEP_GOING : 0;
    request.readAhead = &TarnTest::SmallestReadAheadPieces();
    return LoadText(text, request);
}

LoadOutcome SceneInputRunner::LoadFile(const std::string& path)
{
    return Load(path, VIEWER_OPTIONS);
}

LoadOutcome SceneInputRunner::LoadFile(const std::string& path, const LoadRequest& request)
{
    return Load(path, VIEWER_OPTIONS | request.extraOptions, request);
}

LoadOutcome SceneInputRunner::LoadText(const std::string& text, const LoadRequest& request)
{
    return Load(text, VIEWER_OPTIONS | Tarn::TarnScene::XML_TEXT_INPUT | request.extraOptions, request);
}

LoadOutcome SceneInputRunner::Load(const std::string& fileNameOrText, Ogre::uint32 options,
                                   const LoadRequest& request)
{
    LoadOutcome outcome;
    auto scene = std::make_unique<Tarn::TarnScene>();
    if (request.readAhead)
        scene->SetReadAheadSettings(*request.readAhead);
    try
    {
        scene->Load(fileNameOrText, TarnTest::EngineEnvironment::Window(), options, sceneManager, nullptr,
                    request.callback, TarnTest::TEST_GROUP);
        outcome.loaded = true;
        // What loaded must also draw: values the engine asserts on only show when it renders.
        Ogre::Root::getSingleton().renderOneFrame();
    }
    catch (const Ogre::Exception& exception)
    {
        outcome.typeName = ExceptionTypeName(exception);
        outcome.description = exception.getDescription();
        outcome.source = exception.getSource();
        outcome.location = Tarn::FormatLocation(scene->GetFailureLocation());
    }
    for (const Tarn::TarnSceneProblem& warning : scene->GetLoadWarnings())
        outcome.warnings.push_back(Tarn::FormatProblem(warning));
    for (const Tarn::TarnSceneProblem& error : scene->GetLoadErrors())
        outcome.errors.push_back(Tarn::FormatProblem(error));
    outcome.readAheadPieces = scene->GetReadAheadPieces();
    // The scene object lets go of its render targets first; then the scene manager goes with
    // everything in it, and then what the load left in the engine's managers.
    scene.reset();
    sceneManager = TarnTest::FreshSceneManager();
    snapshot->Restore();
    return outcome;
}

} // namespace TarnFuzz
