/*
 * Starts Ogre with its OpenGL render system and a hidden window, then builds four small meshes in
 * code, so no mesh file has to be read for them. Each shape function writes vertices and indices
 * into a ManualObject, and MakeMesh turns that into a named mesh in the benchmark's resource
 * group. The constructor does all this once. After that, callers take a scene manager for a load
 * and give it back, while the meshes stay for the next one.
 */
#include "BenchEngine.h"

#include <cmath>
#include <stdexcept>

namespace TarnBench {

const char* const BENCH_GROUP = "Bench";

namespace {

void AddBox(Ogre::ManualObject& mesh, const Ogre::Vector3& size)
{
    static const Ogre::Vector3 normals[] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                            Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                            Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
    static const Ogre::Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Ogre::uint32 vertex = 0;
    for (const Ogre::Vector3& normal : normals)
    {
        // u and v span the face and u x v gives the normal back, so the corners run
        // counter-clockwise seen from outside, which Ogre takes as the front.
        const Ogre::Vector3 u = normal.perpendicular();
        const Ogre::Vector3 v = normal.crossProduct(u);
        for (const Ogre::Vector2& corner : corners)
        {
            // Size scales the finished corner: the top of the plate lies at y = 1 * 0.5 * 0.1 =
            // 0.05.
            mesh.position((normal + u * corner.x + v * corner.y) * 0.5f * size);
            mesh.normal(normal);
        }
        mesh.quad(vertex, vertex + 1, vertex + 2, vertex + 3);
        vertex += 4;
    }
}

void AddCube(Ogre::ManualObject& mesh)
{
    AddBox(mesh, Ogre::Vector3::UNIT_SCALE);
}

void AddPyramid(Ogre::ManualObject& mesh)
{
    const Ogre::Vector3 apex(0, 0.5f, 0);
    const Ogre::Vector3 base[] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
    Ogre::uint32 vertex = 0;
    for (int side = 0; side < 4; ++side)
    {
        const Ogre::Vector3& a = base[side];
        const Ogre::Vector3& b = base[(side + 1) % 4];
        const Ogre::Vector3 normal = (b - a).crossProduct(apex - a).normalisedCopy();
        for (const Ogre::Vector3& corner : {a, apex, b})
        {
            mesh.position(corner);
            mesh.normal(normal);
        }
        mesh.triangle(vertex, vertex + 1, vertex + 2);
        vertex += 3;
    }
    // The base repeats its four corners because the side vertices carry other normals. The sides
    // used 4 * 3 = 12 vertices, so this quad is 12 to 15.
    for (int corner = 0; corner < 4; ++corner)
    {
        mesh.position(base[corner]);
        mesh.normal(Ogre::Vector3::NEGATIVE_UNIT_Y);
    }
    mesh.quad(vertex, vertex + 1, vertex + 2, vertex + 3);
}

void AddCylinder(Ogre::ManualObject& mesh)
{
    const int segments = 16;
    // Column 16 repeats the place of column 0, so the last quad uses vertices 30, 31, 33 and 32
    // without wrapping round. The ends stay open.
    for (int i = 0; i <= segments; ++i)
    {
        const float angle = Ogre::Math::TWO_PI * static_cast<float>(i) / segments;
        const Ogre::Vector3 normal(std::cos(angle), 0, std::sin(angle));
        for (const float y : {-0.5f, 0.5f})
        {
            mesh.position(normal * 0.5f + Ogre::Vector3(0, y, 0));
            mesh.normal(normal);
        }
    }
    for (Ogre::uint32 i = 0; i < segments; ++i)
        mesh.quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2);
}

/// A thin slab, the fourth shape of the export-shaped scenes.
void AddPlate(Ogre::ManualObject& mesh)
{
    AddBox(mesh, Ogre::Vector3(1, 0.1f, 1));
}

void MakeMesh(const char* name, void (*shape)(Ogre::ManualObject&))
{
    Ogre::ManualObject mesh(name);
    mesh.begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, BENCH_GROUP);
    shape(mesh);
    mesh.end();
    // The mesh manager keeps the mesh under this name after the local ManualObject is gone.
    mesh.convertToMesh(name, BENCH_GROUP);
}

} // namespace

BenchEngine::BenchEngine()
    : logs(new Ogre::LogManager())
{
    // Made before the root, so the engine's log stays off the console and off the disk.
    logs->createLog("tarn_load_bench.log", true, false, true);
    root.reset(new Ogre::Root("", "", ""));
    root->loadPlugin(std::string(TARN_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    Ogre::RenderSystem* renderSystem = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!renderSystem)
        throw std::runtime_error("RenderSystem_GL is not available");
    root->setRenderSystem(renderSystem);
    root->initialise(false);
    Ogre::NameValuePairList parameters;
    parameters["hidden"] = "true";
    // The GL context comes with the first window, and mesh buffers need it, so the meshes are made
    // after this.
    window = root->createRenderWindow("tarn_load_bench", 320, 240, false, &parameters);

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup(BENCH_GROUP);
    groups.initialiseAllResourceGroups();
    MakeMesh("BenchCube.mesh", AddCube);
    MakeMesh("BenchPyramid.mesh", AddPyramid);
    MakeMesh("BenchCylinder.mesh", AddCylinder);
    MakeMesh("BenchPlate.mesh", AddPlate);
}

BenchEngine::~BenchEngine()
{
    // The root goes while the log manager still lives, since it logs its shutdown. The window goes
    // with it.
    root.reset();
}

Ogre::SceneManager* BenchEngine::CreateSceneManager()
{
    return root->createSceneManager();
}

// Frees the nodes, entities and lights too, so pointers a loader kept into the scene are invalid
// afterwards.
void BenchEngine::DestroySceneManager(Ogre::SceneManager* sceneManager)
{
    root->destroySceneManager(sceneManager);
}

} // namespace TarnBench
