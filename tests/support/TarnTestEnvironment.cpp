/*
 * Brings up one Ogre root with a hidden OpenGL window and two meshes built in code, then loads
 * test scenes on it. SetUp follows the dependencies: log manager, root, plugins, window,
 * resources; TearDown destroys the root before the log manager. FreshSceneManager destroys the
 * manager it made before, so the sceneManager of an earlier LoadedScene must not be used after the
 * next LoadSceneText.
 */
#include "TarnTestEnvironment.h"

#include "view/EngineWorkQueue.h"

#include <OgreSkeletonManager.h>

#include <array>
#include <cstdlib>

namespace TarnTest {

const char* const TEST_GROUP = "Test";
const char* const CUBE_MESH = "TestCube.mesh";
const char* const BONED_MESH = "TestBoned.mesh";

namespace {

std::unique_ptr<Ogre::LogManager> logManager;
std::unique_ptr<Ogre::Root> root;
// The window and the scene manager belong to the root and are only borrowed here, so neither
// pointer may outlive it.
Ogre::RenderWindow* window = nullptr;
Ogre::SceneManager* currentSceneManager = nullptr;

void LoadPlugins()
{
    const std::string folder = TARN_OGRE_PLUGIN_DIR;
    for (const char* plugin : {"RenderSystem_GL", "Plugin_ParticleFX", "Plugin_OctreeSceneManager", "Codec_STBI"})
        root->loadPlugin(folder + "/" + plugin);
}

void OpenWindow()
{
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    ASSERT_NE(renderSystem, nullptr) << "RenderSystem_GL is not available";
    root->setRenderSystem(renderSystem);
    // False asks for no automatic window; the hidden one is created by hand below.
    root->initialise(false);
    Ogre::NameValuePairList parameters;
    parameters["hidden"] = "true";
    window = root->createRenderWindow("TarnTests", 320, 240, false, &parameters);
}

/// Writes a unit cube into a manual object section; the same corners serve both test meshes.
void AddCube(Ogre::ManualObject& cube)
{
    static const std::array<Ogre::Vector3, 6> normals{{Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                                       Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                                       Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z}};
    // Each face has its own four vertices because the normals differ at shared corners: 24 in all,
    // with indices 0-3 for the first face and 4-7 for the second.
    Ogre::uint32 vertex = 0;
    for (const Ogre::Vector3& normal : normals)
    {
        const Ogre::Vector3 u = normal.perpendicular();
        // This order makes u x v equal the normal, so the corners run anticlockwise seen from
        // outside and the face is not culled as a back face.
        const Ogre::Vector3 v = normal.crossProduct(u);
        const std::array<Ogre::Vector2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const Ogre::Vector2& corner : corners)
        {
            // Halving puts the cube between -0.5 and 0.5. For UNIT_Z, u is (0, 1, 0) and v is (-1,
            // 0, 0), so corner (-1, -1) lands at (0.5, -0.5, 0.5).
            cube.position((normal + u * corner.x + v * corner.y) * 0.5f);
            cube.normal(normal);
            cube.textureCoord((corner.x + 1) / 2, (corner.y + 1) / 2);
        }
        cube.quad(vertex, vertex + 1, vertex + 2, vertex + 3);
        vertex += 4;
    }
}

Ogre::MeshPtr MakeCubeMesh(const char* name)
{
    Ogre::ManualObject cube(name);
    cube.begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, TEST_GROUP);
    AddCube(cube);
    cube.end();
    // The mesh gets its own copy of the geometry, so the manual object may end with this function.
    return cube.convertToMesh(name, TEST_GROUP);
}

void MakeBonedMesh()
{
    // The last argument marks the skeleton as manual: it is filled in here and not loaded from a
    // file.
    Ogre::SkeletonPtr skeleton =
        Ogre::SkeletonManager::getSingleton().create("TestBoned.skeleton", TEST_GROUP, true);
    Ogre::Bone* rootBone = skeleton->createBone("Root");
    Ogre::Bone* arm = skeleton->createBone("Arm");
    rootBone->addChild(arm);
    arm->setPosition(0, 1, 0);
    // Comes after the arm is placed, because it takes the bones' current positions as the pose the
    // mesh is bound in.
    skeleton->setBindingPose();

    Ogre::MeshPtr mesh = MakeCubeMesh(BONED_MESH);
    mesh->setSkeletonName(skeleton->getName());
    Ogre::SubMesh* subMesh = mesh->getSubMesh(0);
    // The vertices lie either in the mesh or in the submesh, and only the one in use may be asked
    // for its count.
    const size_t vertexCount = subMesh->useSharedVertices ? mesh->sharedVertexData->vertexCount
                                                          : subMesh->vertexData->vertexCount;
    // Bone 0 is "Root", the first one created, and it holds every vertex with full weight. Moving
    // "Arm" therefore leaves the cube's shape alone.
    for (size_t i = 0; i < vertexCount; ++i)
        subMesh->addBoneAssignment(Ogre::VertexBoneAssignment{static_cast<unsigned int>(i), 0, 1.0f});
    mesh->_compileBoneAssignments();
}

void SetUpResources()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup(TEST_GROUP);
    groups.addResourceLocation(TARN_TEST_DATA_DIR, "FileSystem", TEST_GROUP);
    groups.initialiseAllResourceGroups();
    // The meshes come last, as their group must exist and their buffers need the render system
    // that OpenWindow started.
    MakeCubeMesh(CUBE_MESH);
    MakeBonedMesh();
}

} // namespace

void EngineEnvironment::SetUp()
{
    // The engine's log goes to a file only, so test output shows the tests' own messages.
    logManager.reset(new Ogre::LogManager());
    // Made before the root, which would otherwise create a log manager of its own.
    logManager->createLog("tarn_tests.log", true, false, false);
    root.reset(new Ogre::Root("", "", ""));
    TarnView::replaceWorkQueue(*root);
    LoadPlugins();
    OpenWindow();
    SetUpResources();
    // The whole suite once more with every scene read ahead, each child of "nodes" a piece.
    if (std::getenv("TARN_TEST_READ_AHEAD"))
        Tarn::TarnScene::SetDefaultReadAheadSettings(SmallestReadAheadPieces());
}

void EngineEnvironment::TearDown()
{
    currentSceneManager = nullptr;
    window = nullptr;
    // The root still logs while it shuts down, so the log manager has to outlive it.
    root.reset();
    logManager.reset();
}

Ogre::Root* EngineEnvironment::Root()
{
    return root.get();
}

Ogre::RenderWindow* EngineEnvironment::Window()
{
    return window;
}

Ogre::SceneManager* FreshSceneManager()
{
    // Viewports go first, since they refer to a camera that dies with the old scene manager.
    window->removeAllViewports();
    if (currentSceneManager)
        root->destroySceneManager(currentSceneManager);
    currentSceneManager = root->createSceneManager();
    Ogre::Camera* camera = currentSceneManager->createCamera("TestCamera");
    currentSceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    window->addViewport(camera);
    return currentSceneManager;
}

LoadedScene LoadSceneText(const std::string& xml, Ogre::uint32 options, Tarn::TarnSceneLoadCallback* callback)
{
    LoadedScene loaded;
    loaded.scene.reset(new Tarn::TarnScene());
    loaded.sceneManager = FreshSceneManager();
    LoadSceneTextInto(*loaded.scene, loaded.sceneManager, xml, options, callback);
    return loaded;
}

void LoadSceneTextInto(Tarn::TarnScene& scene, Ogre::SceneManager* sceneManager, const std::string& xml,
                       Ogre::uint32 options, Tarn::TarnSceneLoadCallback* callback)
{
    scene.LoadText(xml, window, options, sceneManager, nullptr, callback, TEST_GROUP);
}

std::string SceneXml(const std::string& body)
{
    return "<scene formatVersion=\"1.0\">" + body + "</scene>";
}

std::string TestDataPath(const std::string& name)
{
    return std::string(TARN_TEST_DATA_DIR) + "/" + name;
}

const Tarn::TarnScene::ReadAheadSettings& SmallestReadAheadPieces()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const Tarn::TarnScene::ReadAheadSettings settings{2, 0, 1};
    return settings;
}

} // namespace TarnTest
