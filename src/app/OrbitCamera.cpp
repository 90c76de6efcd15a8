#include "OrbitCamera.h"

#include "OrbitRules.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <OISMouse.h>

OrbitCamera::OrbitCamera(Ogre::Camera* camera)
    : target(camera->getSceneManager()->getRootSceneNode())
    , pivotNode(target->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY))
    , goalNode(pivotNode->createChildSceneNode(Ogre::Vector3(0, 0, OrbitRules::startDistance),
                                               Ogre::Quaternion::IDENTITY))
    , cameraNode(target->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY))
{
    cameraNode->setPosition(pivotNode->getPosition() + goalNode->getPosition());
    for (Ogre::SceneNode* node : {pivotNode, goalNode, cameraNode})
        node->setFixedYawAxis(true, Ogre::Vector3::UNIT_Y);
    camera->setNearClipDistance(1);
    camera->setFarClipDistance(1000000);
    cameraNode->attachObject(camera);
}

void OrbitCamera::update(Ogre::Real dt)
{
    pivotNode->setPosition(target->getPosition());
    const Ogre::Vector3 toGoal = goalNode->_getDerivedPosition() - cameraNode->getPosition();
    cameraNode->translate(toGoal * OrbitRules::chaseFraction(dt), Ogre::Node::TS_PARENT);
    cameraNode->lookAt(pivotNode->_getDerivedPosition(), Ogre::Node::TS_WORLD,
                       Ogre::Vector3::NEGATIVE_UNIT_Z);
}

void OrbitCamera::mouseMoved(const OIS::MouseEvent& event)
{
    const OIS::MouseState& state = event.state;
    if (rotating)
    {
        const Ogre::Real yaw = static_cast<Ogre::Real>(state.X.rel * OrbitRules::degreesPerPixel);
        const Ogre::Real pitch = static_cast<Ogre::Real>(state.Y.rel * OrbitRules::degreesPerPixel);
        rotate(yaw, pitch);
    }
    zoom(static_cast<Ogre::Real>(state.Z.rel * OrbitRules::zoomPerWheelUnit));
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
    if (!OrbitRules::acceptsZoomStep(distance, step))
        return;
    goalNode->translate(Ogre::Vector3(0, 0, step), Ogre::Node::TS_LOCAL);
}

Ogre::Real OrbitCamera::goalDistance() const
{
    return goalNode->_getDerivedPosition().distance(pivotNode->_getDerivedPosition());
}
