/*
 * Checks small helpers for numbers and scene nodes. The numeric ones are tried at their edges,
 * such as the empty text, zero and the highest bit. The node helpers work on a real scene manager:
 * each test first brings the nodes into a state that differs from the expected one, then makes a
 * single call and reads the nodes back.
 */
#include "UnitSupport.h"

#include "Tarn/TarnUtilities.h"

#include <OgreLight.h>
#include <OgreSceneNode.h>

#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;
namespace Types = Tarn::Types;

namespace {

TEST(NumericUtilities, DigitsAndPowersOfTwo)
{
    // The empty text counts as all digits, so a caller that needs a number must check for
    // emptiness itself.
    for (const char* text : {"", "0", "0123456789"})
        EXPECT_TRUE(TarnUtilities::IsAllDigits(text)) << text;
    for (const char* text : {" 1", "1a", "-1", "+1", "1.0"})
        EXPECT_FALSE(TarnUtilities::IsAllDigits(text)) << text;

    // Zero is accepted as a power of two, and the highest bit of 32 must not be lost to a signed
    // type.
    for (unsigned int n : {0u, 1u, 2u, 512u, 1024u, 0x80000000u})
        EXPECT_TRUE(TarnUtilities::IsPowerOfTwo(n)) << n;
    for (unsigned int n : {3u, 6u, 600u, 1000u, 0xFFFFFFFFu})
        EXPECT_FALSE(TarnUtilities::IsPowerOfTwo(n)) << n;

    // The result is strictly smaller than the input: 1024 gives 512, not 1024, while 1000 also
    // gives 512. For 0 and 1 there is no smaller power, and the result is 0.
    const std::vector<std::pair<unsigned int, unsigned int>> previous = {
        {0, 0},    {1, 0},      {2, 1},      {3, 2},           {8, 4},           {10, 8},
        {600, 512}, {1000, 512}, {1024, 512}, {0x80000000u, 0x40000000u}, {0xFFFFFFFFu, 0x80000000u},
    };
    for (const auto& [n, expected] : previous)
        EXPECT_EQ(TarnUtilities::PreviousPowerOfTwo(n), expected) << n;
}

TEST(NodeUtilities, MovablePlaneName)
{
    EXPECT_EQ(TarnUtilities::GetMovablePlaneName("Floor"), "Floor_movable");
    EXPECT_EQ(TarnUtilities::GetMovablePlaneName(""), "_movable");
}

TEST(NodeUtilities, UpAxisRotationAndVector)
{
    EXPECT_EQ(TarnUtilities::GetUpAxisRotation(Types::UP_AXIS_Y), Ogre::Quaternion::IDENTITY);
    const Ogre::Quaternion& zUp = TarnUtilities::GetUpAxisRotation(Types::UP_AXIS_Z);
    // Equal w and x mean a quarter turn about the x axis, which takes y to z. The comparison is
    // exact, so the constant must be this six-digit value; a computed square root of 0.5 would be
    // a slightly different float.
    EXPECT_EQ(zUp.w, 0.707107f);
    EXPECT_EQ(zUp.x, 0.707107f);
    EXPECT_EQ(zUp.y, 0.0f);
    EXPECT_EQ(zUp.z, 0.0f);
    // One constant, handed out by reference.
    EXPECT_EQ(&zUp, &TarnUtilities::GetUpAxisRotation(Types::UP_AXIS_Z));

    EXPECT_EQ(TarnUtilities::GetUpVector(Types::UP_AXIS_Y), Ogre::Vector3::UNIT_Y);
    EXPECT_EQ(TarnUtilities::GetUpVector(Types::UP_AXIS_Z), Ogre::Vector3::UNIT_Z);
}

TEST(NodeUtilities, IdentityInitialStateKeepsTheCurrentTransform)
{
    Ogre::SceneManager* sceneManager = UnitTest::FreshSceneManager();
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    const Ogre::Quaternion orientation(Ogre::Radian(0.5f), Ogre::Vector3::UNIT_Y);
    node->setPosition(5, 5, 5);
    node->setScale(3, 3, 3);
    // Stores an initial state that is not the identity, so the checks below can't pass by the
    // node's defaults. The transform set afterwards differs from it too, which shows whether the
    // call keeps the current one.
    node->setInitialState();
    node->setPosition(1, 2, 3);
    node->setOrientation(orientation);
    node->setScale(2, 2, 2);

    TarnUtilities::SetIdentityInitialState(node);

    EXPECT_EQ(node->getPosition(), Ogre::Vector3(1, 2, 3));
    // Compared with a tolerance, as setting an orientation normalises the quaternion and may
    // change its last bits.
    EXPECT_TRUE(node->getOrientation().equals(orientation, Ogre::Radian(1e-5f)));
    EXPECT_EQ(node->getScale(), Ogre::Vector3(2, 2, 2));
    EXPECT_EQ(node->getInitialPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(node->getInitialOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(node->getInitialScale(), Ogre::Vector3::UNIT_SCALE);
    // Resetting uses the stored state, so the node must now leave (1, 2, 3) for the origin.
    node->resetToInitialState();
    EXPECT_EQ(node->getPosition(), Ogre::Vector3::ZERO);
}

// The tree forms reach the child's light, the plain forms only the node's own, and the default
// changes neither.
TEST(NodeUtilities, NodeVisibilityCascadesOnlyForTheTreeForms)
{
    struct Case
    {
        Types::NodeVisibility visibility;
        bool startVisible;
        bool nodeVisible;
        bool childVisible;
    };
    // The start is the opposite of what is asked for, so a change can be told from an untouched
    // object. NODE_VISIBLE starts with both lights hidden and must end with the node's shown and
    // the child's still hidden.
    const std::vector<Case> cases = {
        {Types::NODE_VISIBLE, false, true, false},      {Types::NODE_HIDDEN, true, false, true},
        {Types::NODE_TREE_VISIBLE, false, true, true}, {Types::NODE_TREE_HIDDEN, true, false, false},
        {Types::NODE_VISIBILITY_DEFAULT, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.visibility);
        // The lights have fixed names and the engine refuses duplicates, so each case needs a
        // scene manager without them.
        Ogre::SceneManager* sceneManager = UnitTest::FreshSceneManager();
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
        Ogre::SceneNode* child = node->createChildSceneNode();
        Ogre::Light* nodeLight = sceneManager->createLight("NodeLight");
        Ogre::Light* childLight = sceneManager->createLight("ChildLight");
        node->attachObject(nodeLight);
        child->attachObject(childLight);
        // The second argument cascades, so both lights start alike.
        node->setVisible(c.startVisible, true);

        TarnUtilities::SetNodeVisibility(node, c.visibility);

        EXPECT_EQ(nodeLight->getVisible(), c.nodeVisible);
        EXPECT_EQ(childLight->getVisible(), c.childVisible);
    }
}

} // namespace
