// The bounds of what a scene shows, in a real scene manager: which objects count and which do not.
#include "view/SceneFraming.h"

#include "TarnTestEnvironment.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <functional>

using namespace TarnView;

namespace {

/// TestCube.mesh is the unit cube around its origin.
Ogre::SceneNode* CubeAt(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position, Ogre::Real scale = 1)
{
    // The scale works around the cube's own centre, so a cube of scale 2 reaches one unit from its
    // position on every side.
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(position);
    node->setScale(Ogre::Vector3(scale));
    node->attachObject(sceneManager->createEntity(TarnTest::CUBE_MESH));
    return node;
}

Ogre::AxisAlignedBox Box(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum)
{
    return Ogre::AxisAlignedBox(minimum, maximum);
}

struct BoundsCase
{
    const char* name;
    // Fills a fresh scene; the expected box is written without the padding the engine adds to
    // meshes.
    std::function<void(Ogre::SceneManager*)> build;
    Ogre::AxisAlignedBox expected;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BoundsCase& bounds, std::ostream* out)
{
    *out << bounds.name;
}

class SceneBounds : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(SceneBounds, MergesWhatTheSceneShows)
{
    // Each case needs an empty scene, or the objects of the case before it would widen the bounds.
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    GetParam().build(sceneManager);
    const Ogre::AxisAlignedBox bounds = sceneBounds(sceneManager);
    // The engine pads a mesh's bounds by a hundredth of its size on every side.
    const Ogre::Real tolerance = 0.05f;
    // The tolerance applies to each coordinate. The padding grows with scale, so a cube of scale 2
    // is padded by about 0.02, still within 0.05.
    EXPECT_TRUE(bounds.getMinimum().positionEquals(GetParam().expected.getMinimum(), tolerance)) << bounds;
    EXPECT_TRUE(bounds.getMaximum().positionEquals(GetParam().expected.getMaximum(), tolerance)) << bounds;
}

void BillboardsAt(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position)
{
    Ogre::BillboardSet* billboards = sceneManager->createBillboardSet();
    // The billboard's bounds reach the full 2 units from its centre along each axis, not half of
    // that, which is where the -2, 2 and 12 in the expected box come from.
    billboards->setDefaultDimensions(2, 2);
    billboards->createBillboard(Ogre::Vector3::ZERO);
    sceneManager->getRootSceneNode()->createChildSceneNode(position)->attachObject(billboards);
}

// The line hangs on the root node, so its points are world positions. It is returned so that a
// case can replace its computed bounding box.
Ogre::ManualObject* ManualLine(Ogre::SceneManager* sceneManager, const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    Ogre::ManualObject* line = sceneManager->createManualObject();
    line->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
    line->position(from);
    line->position(to);
    line->end();
    sceneManager->getRootSceneNode()->attachObject(line);
    return line;
}

const Ogre::Vector3 HALF(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Objects, SceneBounds,
    ::testing::Values(
        BoundsCase{"EmptySceneIsTheUnitBox", [](Ogre::SceneManager*) {}, Box(-HALF, HALF)},
        BoundsCase{"EntitiesAtTheirWorldTransforms",
                   [](Ogre::SceneManager* sm) {
                       // This cube covers x from 9.5 to 10.5 and y up to 0.5. The one below, at
                       // scale 2, covers y from -6 to -4. Its child inherits that scale for both
                       // offset and size: 3 becomes 6 and the cube is 2 wide, so it covers z from
                       // 5 to 7.
                       CubeAt(sm, Ogre::Vector3(10, 0, 0));
                       CubeAt(sm, Ogre::Vector3(0, -5, 0), 2)->createChildSceneNode(Ogre::Vector3(0, 0, 3))
                           ->attachObject(sm->createEntity(TarnTest::CUBE_MESH));
                   },
                   Box(Ogre::Vector3(-1, -6, -1), Ogre::Vector3(10.5f, 0.5f, 7))},
        BoundsCase{"HiddenEntitiesLightsAndCamerasShowNothing",
                   [](Ogre::SceneManager* sm) {
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       // Hiding the node hides the entity on it; if it counted, the box would
                       // reach x = 50.5.
                       CubeAt(sm, Ogre::Vector3(50, 0, 0))->setVisible(false);
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 90, 0))->attachObject(sm->createLight());
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 90))->attachObject(sm->createCamera("Far"));
                   },
                   Box(-HALF, HALF)},
        BoundsCase{"BillboardsAndManualObjects",
                   [](Ogre::SceneManager* sm) {
                       // The billboard at y = 10 sets the upper x and y and the lower z; the line
                       // sets the lower x and y and the upper z.
                       BillboardsAt(sm, Ogre::Vector3(0, 10, 0));
                       ManualLine(sm, Ogre::Vector3(-3, 0, 0), Ogre::Vector3(-2, 0, 4));
                   },
                   Box(Ogre::Vector3(-3, 0, -2), Ogre::Vector3(2, 12, 4))},
        BoundsCase{"ParticleSystemWithoutParticlesAndInfiniteBoxesAreLeftOut",
                   [](Ogre::SceneManager* sm) {
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       // Counting the empty system by its node's position would stretch the box up
                       // to y = 40.
                       sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 40, 0))
                           ->attachObject(sm->createParticleSystem("Empty"));
                       // The infinite box replaces the one computed from the points, so not even
                       // the line's ends at -9 and 9 may show in the result.
                       ManualLine(sm, Ogre::Vector3(-9, 0, 0), Ogre::Vector3(9, 0, 0))
                           ->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
                   },
                   Box(-HALF, HALF)},
        BoundsCase{"SkyBoxIsLeftOut",
                   [](Ogre::SceneManager* sm) {
                       // The cube gives the scene a size of its own, against which a sky 500 units
                       // away would stand out.
                       CubeAt(sm, Ogre::Vector3::ZERO);
                       sm->setSkyBox(true, "BaseWhiteNoLighting", 500);
                   },
                   Box(-HALF, HALF)}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

} // namespace
