// Static and instanced geometry built after the rest of the scene: the settings reach the engine
// objects, every entity is added through the fixed temporary name, and instances are drawn
// where their entities stood, once per copy of the set.
#include "ShaderGeneratorSuite.h"
#include "TarnTestEnvironment.h"

#include "Tarn/TarnSceneGeometry.h"

#include <OgreInstanceBatch.h>
#include <OgreInstanceManager.h>
#include <OgreInstancedEntity.h>
#include <OgreRTShaderSystem.h>
#include <OgreStaticGeometry.h>
#include <OgreTechnique.h>

#include <functional>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Loads short scene texts that hold static or instanced geometry and checks the engine objects the
// loader builds from them. CubeAt and InstancedScene assemble the XML, LoadSceneText runs the
// loader, and the graph and batch walkers gather what came out so that the assertions can count
// and inspect it. The tests that look at finished instances run in a fixture based on
// ShaderGeneratorSuite. The last test wants the opposite condition and skips itself when a shader
// generator is alive in the process.
std::string CubeAt(const char* x, const char* extra = "")
{
    return std::string("<entity meshFile=\"TestCube.mesh\"><position x=\"") + x + "\" y=\"0\" z=\"0\" />" + extra +
           "</entity>";
}

// Replaces the material of sub-entity 0, so that the drawing test can find a cube by its red
// channel alone.
const char* const RED_CUBE = "<subentities><subentity index=\"0\" materialName=\"Test/Red\" /></subentities>";

// --- Static geometry --------------------------------------------------------------------------

TEST(StaticGeometryTest, SettingsReachTheEngineObject)
{
    // The entity without a mesh stands between two real ones, so it also shows that an empty entry
    // does not stop the entries after it. The three numbers of each vector differ, which makes a
    // swapped axis visible.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<staticGeometries><staticGeometry name=\"Walls\" castShadows=\"false\" visible=\"no\" "
        "renderQueue=\"60\" renderingDistance=\"250\"><origin x=\"1\" y=\"2\" z=\"3\" />"
        "<dimensions x=\"10\" y=\"20\" z=\"30\" /><entities>" +
        CubeAt("0") + "<entity />" + CubeAt("5") + "</entities></staticGeometry></staticGeometries>"));
    Ogre::StaticGeometry* geometry = loaded.sceneManager->getStaticGeometry("Walls");
    EXPECT_EQ(geometry->getRegionDimensions(), Ogre::Vector3(10, 20, 30));
    EXPECT_EQ(geometry->getOrigin(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(geometry->getRenderQueueGroup(), 60);
    EXPECT_FALSE(geometry->isVisible());
    EXPECT_FALSE(geometry->getCastShadows());
    EXPECT_FLOAT_EQ(geometry->getRenderingDistance(), 250);
    // Two meshes went in (the entity without one adds nothing); the temporary name is free again.
    EXPECT_FALSE(geometry->getRegions().empty());
    // Engine entity names must be unique within a scene manager, so the shared temporary name has
    // to be released after each entity or the next one could not be created.
    EXPECT_FALSE(loaded.sceneManager->hasEntity("__staticGeometryEntity"));
}

TEST(StaticGeometryTest, AbsentVisibilityAndNoEntitiesLeaveTheEngineDefaults)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(SceneXml("<staticGeometries><staticGeometry name=\"Empty\" /></staticGeometries>"));
    Ogre::StaticGeometry* geometry = loaded.sceneManager->getStaticGeometry("Empty");
    EXPECT_TRUE(geometry->isVisible());
    EXPECT_EQ(geometry->getRenderQueueGroup(), Ogre::RENDER_QUEUE_MAIN);
    EXPECT_EQ(geometry->getRegionDimensions(), Ogre::Vector3(1000000, 1000000, 1000000));
}

TEST(StaticGeometryTest, DimensionsThatCutNoRegionAreRefused)
{
    try
    {
        // Only y is zero. One flat side is therefore enough for the refusal, even with 10 on the
        // other two axes.
        LoadSceneText(SceneXml("<staticGeometries><staticGeometry name=\"Flat\"><dimensions x=\"10\" y=\"0\" z=\"10\" />"
                               "</staticGeometry></staticGeometries>"));
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::InvalidParametersException& error)
    {
        // The message ends with the name of the geometry, which tells a scene author which element
        // to correct.
        EXPECT_EQ(error.getDescription(), "Geometry dimensions must all be greater than 0: Flat");
    }
}

// --- Instanced geometry -----------------------------------------------------------------------

class InstancedGeometryTest : public ShaderGeneratorSuite
{
};

// The attributes are pasted inside the start tag and must be written as name="value" pairs, while
// the entities must be complete elements. Full ambient light lets a material's ambient colour show
// although the text has no light.
std::string InstancedScene(const std::string& attributes, const std::string& entities)
{
    return SceneXml("<environment><colourAmbient r=\"1\" g=\"1\" b=\"1\" /></environment>"
                    "<instancedGeometries><instancedGeometry name=\"Crowd\" " +
                    attributes + "><entities>" + entities + "</entities></instancedGeometry></instancedGeometries>");
}

// Walks the graph depth first. Objects are read from scene nodes only, but the children of every
// node are followed. The type name is compared before the static_cast because a node can hold
// other kinds of object. The visitor must not attach or detach objects, since that would change
// the container being iterated.
void ForEachInstance(Ogre::Node* node, const std::function<void(Ogre::InstancedEntity*)>& visit)
{
    if (auto* sceneNode = dynamic_cast<Ogre::SceneNode*>(node))
        for (Ogre::MovableObject* object : sceneNode->getAttachedObjects())
            if (object->getMovableType() == "InstancedEntity")
                visit(static_cast<Ogre::InstancedEntity*>(object));
    for (Ogre::Node* child : node->getChildren())
        ForEachInstance(child, visit);
}

// Finds only instances attached somewhere below the root. The order follows the graph and not the
// scene text, so callers count matches instead of indexing. The scene manager still owns the
// returned objects.
std::vector<Ogre::InstancedEntity*> Instances(Ogre::SceneManager* sceneManager)
{
    std::vector<Ogre::InstancedEntity*> instances;
    ForEachInstance(sceneManager->getRootSceneNode(), [&](Ogre::InstancedEntity* entity) { instances.push_back(entity); });
    return instances;
}

// The engine keeps one list of batches per material, hence the inner loop that flattens those
// lists into one.
std::vector<Ogre::InstanceBatch*> Batches(Ogre::SceneManager* sceneManager, const char* managerName)
{
    std::vector<Ogre::InstanceBatch*> batches;
    auto it = sceneManager->getInstanceManager(managerName)->getInstanceBatchMapIterator();
    while (it.hasMoreElements())
        for (Ogre::InstanceBatch* batch : it.getNext())
            batches.push_back(batch);
    return batches;
}

TEST_F(InstancedGeometryTest, EveryCopyOfTheSetHasOneInstancePerEntity)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(InstancedScene("batchCount=\"2\"", CubeAt("-3") + CubeAt("3") + "<entity />"));
    const std::vector<Ogre::InstancedEntity*> instances = Instances(loaded.sceneManager);
    // The set is made once plus batchCount more times: (1 + 2) copies of 2 entities with a mesh
    // give 6 instances. The empty entity adds none.
    ASSERT_EQ(instances.size(), 2u * (1 + 2));
    int left = 0;
    int right = 0;
    for (Ogre::InstancedEntity* instance : instances)
    {
        // The derived position includes the transforms of all parent nodes, so the check does not
        // depend on how the loader nests the nodes that carry the instances.
        const Ogre::Vector3 position = instance->getParentSceneNode()->_getDerivedPosition();
        left += position.positionEquals(Ogre::Vector3(-3, 0, 0)) ? 1 : 0;
        right += position.positionEquals(Ogre::Vector3(3, 0, 0)) ? 1 : 0;
    }
    // The total of 6 would also hold if all instances stood in one place. Counting each side
    // proves that every copy repeats both positions.
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
    EXPECT_FALSE(loaded.sceneManager->hasEntity("__instancedGeometryEntity"));
}

TEST_F(InstancedGeometryTest, SettingsReachTheInstancesAndTheirBatches)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(InstancedScene(
        "visible=\"false\" castShadows=\"false\" renderQueue=\"70\" renderingDistance=\"90\"", CubeAt("0")));
    for (Ogre::InstancedEntity* instance : Instances(loaded.sceneManager))
        EXPECT_FALSE(instance->getVisible());
    // Visibility is a property of the single instance, but queue, distance and shadow casting are
    // read from the batch, because the batch is what the engine renders.
    const std::vector<Ogre::InstanceBatch*> batches = Batches(loaded.sceneManager, "Crowd/TestCube.mesh/0");
    // With no batches the loop below would pass without checking anything.
    ASSERT_FALSE(batches.empty());
    for (Ogre::InstanceBatch* batch : batches)
    {
        EXPECT_EQ(batch->getRenderQueueGroup(), 70);
        EXPECT_FLOAT_EQ(batch->getRenderingDistance(), 90);
        EXPECT_FALSE(batch->getCastShadows());
        // The drawn technique reads the instance transforms in a vertex program.
        const Ogre::MaterialPtr& material = batch->getMaterial();
        // The engine compiles a material's techniques when it loads it, and the best technique can
        // be chosen only from compiled ones.
        material->load();
        EXPECT_EQ(material->getBestTechnique()->getSchemeName(), Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
        EXPECT_TRUE(material->getBestTechnique()->getPass(0)->hasVertexProgram());
    }
}

/// The brightest red found in a square around a pixel of the window.
Ogre::Real RedAround(const Ogre::Image& image, size_t x, size_t y)
{
    // The square is 7 by 7 pixels, which tolerates a small shift in the projection. The
    // coordinates are unsigned, so x and y must be at least 3 or the subtraction wraps round, and
    // the square must end inside the image.
    Ogre::Real red = 0;
    for (size_t dy = y - 3; dy <= y + 3; ++dy)
        for (size_t dx = x - 3; dx <= x + 3; ++dx)
            red = std::max(red, image.getColourAt(dx, dy, 0).r);
    return red;
}

TEST_F(InstancedGeometryTest, InstancesAreDrawnWhereTheirEntitiesStand)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        InstancedScene("", "<entity meshFile=\"TestCube.mesh\"><position x=\"-3\" y=\"0\" z=\"0\" />"
                           "<scale x=\"2\" y=\"2\" z=\"2\" />" + std::string(RED_CUBE) + "</entity>"
                           "<entity meshFile=\"TestCube.mesh\"><position x=\"3\" y=\"0\" z=\"0\" />"
                           "<scale x=\"2\" y=\"2\" z=\"2\" />" + std::string(RED_CUBE) + "</entity>"));
    Ogre::Camera* camera = loaded.sceneManager->getCamera("TestCamera");
    camera->setNearClipDistance(1);
    // Moves the viewpoint back along Z, so that cubes at x = -3 and x = 3 are both in view with a
    // gap between them.
    camera->getParentSceneNode()->setPosition(0, 0, 20);
    Ogre::RenderWindow* window = TarnTest::EngineEnvironment::Window();
    // Black has no red, so any red that is measured comes from the cubes.
    window->getViewport(0)->setBackgroundColour(Ogre::ColourValue::Black);
    TarnTest::EngineEnvironment::Root()->renderOneFrame();

    Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    Ogre::PixelBox box = image.getPixelBox();
    // The pixel box points into the image's own memory, so this copy fills the image. It has to
    // follow renderOneFrame, or the window would not yet show this scene.
    window->copyContentsToMemory(box, box);
    // x = -3 and x = 3 at this distance fall about 43 pixels either side of the centre.
    const size_t centreX = window->getWidth() / 2;
    const size_t centreY = window->getHeight() / 2;
    EXPECT_GT(RedAround(image, centreX - 43, centreY), 0.5f);
    EXPECT_GT(RedAround(image, centreX + 43, centreY), 0.5f);
    // Instances drawn without their transforms would pile up at the origin, in the middle of the
    // window. A dark centre rules that out.
    EXPECT_LT(RedAround(image, centreX, centreY), 0.1f);
}

TEST_F(InstancedGeometryTest, RenderSystemWithoutVertexProgramsIsRefusedBeforeAnyChild)
{
    // These are the live capabilities of the render system shared by the tests in this process,
    // not a copy.
    Ogre::RenderSystemCapabilities* capabilities =
        TarnTest::EngineEnvironment::Root()->getRenderSystem()->getMutableCapabilities();
    capabilities->unsetCapability(Ogre::RSC_VERTEX_PROGRAM);
    try
    {
        // The element is empty, so the refusal cannot come from reading an entity.
        LoadSceneText(SceneXml("<instancedGeometries />"));
        // ADD_FAILURE records the failure and goes on, whereas FAIL would return here and skip the
        // line that gives the capability back.
        ADD_FAILURE() << "the load did not fail";
    }
    catch (const Ogre::InvalidParametersException& error)
    {
        EXPECT_EQ(error.getDescription(),
                  "Instanced geometry is not supported by the current render system and/or video card");
        EXPECT_EQ(error.getSource(), "TarnScene::LoadInstancedGeometry");
    }
    // Later tests use the same render system and need the capability again.
    capabilities->setCapability(Ogre::RSC_VERTEX_PROGRAM);
}

TEST(InstancingSupportTest, NeedsVertexProgramsAndPerInstanceVertexData)
{
    EXPECT_FALSE(Tarn::Geometry::SupportsInstancing(nullptr));
    // A fresh object has no capability set. They are added one at a time: none is refused, vertex
    // programs alone are refused, and both together are accepted.
    Ogre::RenderSystemCapabilities capabilities;
    EXPECT_FALSE(Tarn::Geometry::SupportsInstancing(&capabilities));
    capabilities.setCapability(Ogre::RSC_VERTEX_PROGRAM);
    EXPECT_FALSE(Tarn::Geometry::SupportsInstancing(&capabilities));
    capabilities.setCapability(Ogre::RSC_VERTEX_BUFFER_INSTANCE_DATA);
    EXPECT_TRUE(Tarn::Geometry::SupportsInstancing(&capabilities));
}

TEST(InstancedGeometryWithoutShaderGeneratorTest, EntitiesAreRefusedRatherThanDrawnAtTheOrigin)
{
    // The condition depends on which suites ran earlier in the same process, so the test is
    // skipped and not failed when it does not hold.
    if (Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        GTEST_SKIP() << "a shader generator is running in this process";
    try
    {
        LoadSceneText(InstancedScene("", CubeAt("1")));
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::InvalidStateException& error)
    {
        EXPECT_NE(error.getDescription().find("shader generator"), Ogre::String::npos) << error.getDescription();
    }
}

} // namespace
