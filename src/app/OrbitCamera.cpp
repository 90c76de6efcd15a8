#include "OrbitCamera.h"

#include "OrbitRules.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <OISMouse.h>

#include <algorithm>

OrbitCamera::OrbitCamera(Ogre::Camera* camera, const Ogre::Vector3& centre_,
                         const OrbitRules::DistanceLimits& limits_)
    : centre(centre_)
    , limits(limits_)
    , target(camera->getSceneManager()->getRootSceneNode())
    , pivotNode(target->createChildSceneNode(centre, Ogre::Quaternion::IDENTITY))
    , goalNode(pivotNode->createChildSceneNode(Ogre::Vector3(0, 0, limits.start), Ogre::Quaternion::IDENTITY))
    , cameraNode(target->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY))
{
    cameraNode->setPosition(pivotNode->getPosition() + goalNode->getPosition());
    for (Ogre::SceneNode* node : {pivotNode, goalNode, cameraNode})
        node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    // 1 and 1,000,000 for the bundled assembly: close enough for the nearest view, far enough
    // for any sky.
    camera->setNearClipDistance(limits.min / 1000);
    camera->setFarClipDistance(limits.max * 500);
    cameraNode->attachObject(camera);
}

void OrbitCamera::update(Ogre::Real dt)
{
    pivotNode->setPosition(target->getPosition() + centre);
    const Ogre::Vector3 toGoal = goalNode->_getDerivedPosition() - cameraNode->getPosition();
    cameraNode->translate(toGoal * OrbitRules::chaseFraction(dt), Ogre::Node::TS_PARENT);
    cameraNode->lookAt(pivotNode->_getDerivedPosition(), Ogre::Node::TS_WORLD,
                       Ogre::Vector3::NEGATIVE_UNIT_Z);
}

void OrbitCamera::turnBy(const OIS::MouseState& state)
{
    if (!rotating)
        return;
    const Ogre::Real yaw = static_cast<Ogre::Real>(state.X.rel * OrbitRules::degreesPerPixel);
    const Ogre::Real pitch = static_cast<Ogre::Real>(state.Y.rel * OrbitRules::degreesPerPixel);
    rotate(yaw, pitch);
}

void OrbitCamera::zoomByWheel(int wheelUnits)
{
    if (wheelUnits != 0)
        zoom(static_cast<Ogre::Real>(wheelUnits * OrbitRules::zoomPerWheelUnit));
}

void OrbitCamera::rotate(Ogre::Real yawDegrees, Ogre::Real pitchDegrees)
{
    pivotNode->yaw(Ogre::Degree(yawDegrees), Ogre::Node::TS_WORLD);
    if (!OrbitRules::acceptsPitchStep(pitchTotal, pitchDegrees))
        return;
    pivotNode->pitch(Ogre::Degree(pitchDegrees), Ogre::Node::TS_LOCAL);
    pitchTotal += pitchDegrees;
}

void OrbitCamera::zoom(Ogre::Real relativeChange)
{
    const Ogre::Real distance = goalDistance();
    const Ogre::Real step = distance * relativeChange;
    if (!OrbitRules::acceptsZoomStep(distance, step, limits))
        return;
    goalNode->translate(Ogre::Vector3(0, 0, step), Ogre::Node::TS_LOCAL);
}

OrbitCamera::Pose OrbitCamera::pose() const
{
    return {pivotNode->getOrientation(), pitchTotal, goalDistance()};
}

void OrbitCamera::restore(const Pose& pose)
{
    pivotNode->setOrientation(pose.turn);
    goalNode->setPosition(0, 0, std::clamp(pose.distance, limits.min, limits.max));
    pitchTotal = pose.pitch;
    cameraNode->setPosition(goalNode->_getDerivedPosition());
}

Ogre::Real OrbitCamera::goalDistance() const
{
    return goalNode->_getDerivedPosition().distance(pivotNode->_getDerivedPosition());
}
