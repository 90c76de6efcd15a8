// Pausing an animation from the menu stops it where it is: the skeleton of an entity keeps the
// pose it had reached, as a node moved by the scene's own animation does, instead of falling
// back to where it stood before the animation ran.
#include "SceneAnimations.h"

#include "TarnTestEnvironment.h"

#include <gtest/gtest.h>

#include <Ogre.h>

using OgreBites::PlayStatus;
using OgreBites::SceneAnimations;

namespace {

const Ogre::Vector3 armAtRest(0, 1, 0);

/// The test cube with a skeleton whose "Raise" lifts the arm bone by 4 over 2 seconds.
Ogre::MeshPtr RaisingArmMesh()
{
    const char* const name = "RaisingArm.mesh";
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(name, TarnTest::TEST_GROUP))
        return meshes.getByName(name, TarnTest::TEST_GROUP);
    Ogre::SkeletonPtr skeleton =
        Ogre::SkeletonManager::getSingleton().create("RaisingArm.skeleton", TarnTest::TEST_GROUP, true);
    Ogre::Bone* root = skeleton->createBone("Root");
    Ogre::Bone* arm = skeleton->createBone("Arm");
    root->addChild(arm);
    arm->setPosition(armAtRest);
    skeleton->setBindingPose();
    Ogre::NodeAnimationTrack* track = skeleton->createAnimation("Raise", 2)->createNodeTrack(arm->getHandle(), arm);
    track->createNodeKeyFrame(0);
    track->createNodeKeyFrame(2)->setTranslate(Ogre::Vector3(0, 4, 0));
    Ogre::MeshPtr mesh = meshes.getByName(TarnTest::BONED_MESH, TarnTest::TEST_GROUP)->clone(name);
    mesh->setSkeletonName(skeleton->getName());
    return mesh;
}

/// Where the arm bone is once the entity's animation states are applied, as a frame applies them.
Ogre::Vector3 ArmOf(Ogre::Entity& entity)
{
    entity.getSkeleton()->setAnimationState(*entity.getAllAnimationStates());
    return entity.getSkeleton()->getBone("Arm")->getPosition();
}

TEST(PausedAnimation, HoldsTheSkeletonsPose)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Ogre::Entity* entity = sceneManager->createEntity("Lifter", RaisingArmMesh());
    sceneManager->getRootSceneNode()->attachObject(entity);
    SceneAnimations animations = SceneAnimations::allOf(*sceneManager);
    const std::string name = "Lifter: Raise";
    ASSERT_NE(animations.find(name), nullptr);

    animations.play(name, true);
    animations.step(1);
    const Ogre::Vector3 halfWay = ArmOf(*entity);
    ASSERT_TRUE(halfWay.positionEquals(armAtRest + Ogre::Vector3(0, 2, 0), 1e-4f)) << halfWay;

    animations.pause(name);
    animations.step(1);
    EXPECT_TRUE(ArmOf(*entity).positionEquals(halfWay, 1e-4f)) << "the paused arm moved to " << ArmOf(*entity);
    EXPECT_EQ(animations.find(name)->status, PlayStatus::Paused);

    animations.resume(name);
    animations.step(0.5f);
    EXPECT_TRUE(ArmOf(*entity).positionEquals(armAtRest + Ogre::Vector3(0, 3, 0), 1e-4f))
        << "it did not go on from where it stopped: " << ArmOf(*entity);
}

TEST(PausedAnimation, HoldsTheNodesPose)
{
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    node->setInitialState();
    Ogre::NodeAnimationTrack* track = sceneManager->createAnimation("Slide", 2)->createNodeTrack(0, node);
    track->createNodeKeyFrame(0);
    track->createNodeKeyFrame(2)->setTranslate(Ogre::Vector3(10, 0, 0));
    sceneManager->createAnimationState("Slide");
    SceneAnimations animations = SceneAnimations::allOf(*sceneManager);

    animations.play("Slide", true);
    animations.step(1);
    sceneManager->_applySceneAnimations();
    animations.pause("Slide");
    animations.step(1);
    sceneManager->_applySceneAnimations();
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(5, 0, 0), 1e-4f)) << node->getPosition();
}

} // namespace
