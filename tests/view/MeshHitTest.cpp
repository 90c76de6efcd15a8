// Where a ray meets an entity's triangles: the nearest face of the unit cube wherever its node puts
// it, nothing for a ray that passes by, and nothing for a ray through the empty half of a
// triangle's bounding box.
#include "view/MeshHit.h"

#include "TarnTestEnvironment.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <optional>

using namespace TarnView;

namespace {

// The name doubles as the resource key: MakeTriangleMesh looks for it before building, and the
// cases name it to create their entity.
constexpr const char* TRIANGLE_MESH = "MeshHitTriangle.mesh";

/// One triangle (0, 0, 0), (1, 0, 0), (0, 1, 0): its box is the unit square, half of it empty.
void MakeTriangleMesh(Ogre::SceneManager* sceneManager)
{
    // The mesh belongs to the mesh manager and outlives the scene of one case, so a later case
    // finds it here. Building it again under the same name would clash.
    if (Ogre::MeshManager::getSingleton().resourceExists(TRIANGLE_MESH, TarnTest::TEST_GROUP))
        return;
    Ogre::ManualObject* triangle = sceneManager->createManualObject();
    triangle->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, TarnTest::TEST_GROUP);
    triangle->position(0, 0, 0);
    triangle->position(1, 0, 0);
    triangle->position(0, 1, 0);
    // Counter-clockwise seen from +Z, so that side is the front. TheBackOfATriangle starts at z =
    // -2 and meets the other side.
    triangle->triangle(0, 1, 2);
    triangle->end();
    // The mesh gets its own copy of the geometry, which is why the manual object can be destroyed
    // right after.
    triangle->convertToMesh(TRIANGLE_MESH, TarnTest::TEST_GROUP);
    sceneManager->destroyManualObject(triangle);
}

struct HitCase
{
    // Also becomes the last part of the test's name, so it has to be unique in the list and made
    // of letters, digits or underscores.
    const char* name;
    const char* mesh;
    Ogre::Vector3 nodePosition;
    Ogre::Vector3 nodeScale;
    Ogre::Vector3 rayOrigin;
    Ogre::Vector3 rayDirection;
    // The distance along the ray in world units, or empty when the ray must miss.
    std::optional<Ogre::Real> expected;
};

void PrintTo(const HitCase& hit, std::ostream* out)
{
    *out << hit.name;
}

class MeshHit : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(MeshHit, GivesTheDistanceToTheNearestTriangle)
{
    const HitCase& hit = GetParam();
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    MakeTriangleMesh(sceneManager);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(hit.nodePosition);
    node->setScale(hit.nodeScale);
    Ogre::Entity* entity = sceneManager->createEntity(hit.mesh);
    node->attachObject(entity);
    // No frame is rendered here, so the world transforms are derived by hand; without this the
    // node's position and scale might not have reached the entity yet.
    sceneManager->getRootSceneNode()->_update(true, false);

    const std::optional<Ogre::Real> distance =
        nearestMeshHit(*entity, Ogre::Ray(hit.rayOrigin, hit.rayDirection.normalisedCopy()));
    // An assertion, not an expectation: it ends the test on a mismatch, so the dereference below
    // cannot meet an empty distance. A miss is printed as -1.
    ASSERT_EQ(distance.has_value(), hit.expected.has_value()) << (distance ? *distance : -1);
    if (hit.expected)
    {
        EXPECT_NEAR(*distance, *hit.expected, 1e-4f);
    }
}

const Ogre::Vector3 ONE(1, 1, 1);

// The cube reaches 0.5 from its centre. Scaled by 4 its face is 2 nearer, so from 10 away the ray
// runs 8; scaled by 6 along Z it is 3 nearer and the ray runs 7. For the triangle, x + y decides:
// 0.2 + 0.2 is below 1 and hits, 0.8 + 0.8 is above 1 and misses, though both points lie in its
// box.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshHit,
    testing::Values(
        HitCase{"FrontFaceOfTheCube", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, ONE, {0, 0, 5}, {0, 0, -1}, 4.5f},
        HitCase{"FromTheSide", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, ONE, {-3, 0.2f, 0.1f}, {1, 0, 0}, 2.5f},
        HitCase{"MovedAndScaledByItsNode", TarnTest::CUBE_MESH, {10, 0, 0}, {4, 4, 4}, {10, 0, 10}, {0, 0, -1}, 8.0f},
        HitCase{"NonUniformScaleKeepsWorldDistances", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, {1, 1, 6},
                {0, 0, 10}, {0, 0, -1}, 7.0f},
        HitCase{"FromInsideTheFarFace", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, ONE, {0, 0, 0}, {0, 1, 0}, 0.5f},
        HitCase{"PassingBy", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, ONE, {2, 0, 5}, {0, 0, -1}, std::nullopt},
        HitCase{"PointingAway", TarnTest::CUBE_MESH, Ogre::Vector3::ZERO, ONE, {0, 0, 5}, {0, 0, 1}, std::nullopt},
        HitCase{"TheTrianglesFilledHalf", TRIANGLE_MESH, Ogre::Vector3::ZERO, ONE, {0.2f, 0.2f, 3}, {0, 0, -1}, 3.0f},
        HitCase{"TheEmptyHalfOfItsBox", TRIANGLE_MESH, Ogre::Vector3::ZERO, ONE, {0.8f, 0.8f, 3}, {0, 0, -1},
                std::nullopt},
        HitCase{"TheBackOfATriangle", TRIANGLE_MESH, Ogre::Vector3::ZERO, ONE, {0.2f, 0.2f, -2}, {0, 0, 1}, 2.0f}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

} // namespace
