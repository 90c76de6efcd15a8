/*
 * Orbits a camera around a centre with a gliding motion. A pivot node at the centre carries the
 * turn; its child, the goal node, sits out along the pivot's Z axis at the wanted distance, and a
 * separate camera node chases the goal. Turning and zooming move only the first two, while panning
 * shifts all three. update() has to run every frame to close the gap and keep the camera aimed at
 * the pivot.
 */
#include "OrbitCamera.h"

#include "OrbitRules.h"
#include "view/SceneFraming.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <OISMouse.h>

#include <algorithm>

// The node initialisers read up, centre, limits and target, so the class must declare those before
// the nodes.
OrbitCamera::OrbitCamera(Ogre::Camera* camera_, const Ogre::Vector3& centre_,
                         const OrbitRules::DistanceLimits& limits_, const Ogre::Vector3& up_)
    : camera(camera_)
    , up(up_.normalisedCopy())
    , centre(centre_)
    , limits(limits_)
    , target(camera->getSceneManager()->getRootSceneNode())
    // Y up needs no turn; any other up turns the whole orbit, the view from the front with it.
    , pivotNode(target->createChildSceneNode(centre, Ogre::Vector3::UNIT_Y.getRotationTo(up)))
    , goalNode(pivotNode->createChildSceneNode(Ogre::Vector3(0, 0, limits.start), Ogre::Quaternion::IDENTITY))
    , cameraNode(target->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY))
{
    cameraNode->setPosition(pivotNode->getPosition() + pivotNode->getOrientation() * goalNode->getPosition());
    for (Ogre::SceneNode* node : {pivotNode, goalNode, cameraNode})
        node->setFixedYawAxis(true, up);
    setClipDistances();
    cameraNode->attachObject(camera);
}

void OrbitCamera::setClipDistances()
{
    // 1 and 1,000,000 for the bundled assembly: close enough for the nearest view, far enough
    // for any sky the scene manager draws.
    camera->setNearClipDistance(limits.min / 1000);
    camera->setFarClipDistance(std::max(limits.max * 500, TarnView::skyReach(*camera->getSceneManager())));
}

void OrbitCamera::update(Ogre::Real dt)
{
    // The pivot goes first, since the goal's derived position follows it; aiming comes last, since
    // it depends on where the camera ends up.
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

void OrbitCamera::panBy(const OIS::MouseState& state, int viewHeightPixels)
{
    if (viewHeightPixels <= 0)
        return;
    const Ogre::Real perPixel = OrbitRules::panUnitsPerPixel(goalDistance(), camera->getFOVy(), viewHeightPixels);
    // The scene follows the pointer, so the centre moves the other way.
    pan(-static_cast<Ogre::Real>(state.X.rel) * perPixel, static_cast<Ogre::Real>(state.Y.rel) * perPixel);
}

void OrbitCamera::pan(Ogre::Real right, Ogre::Real upwards)
{
    // The shift lies in the pivot's own X-Y plane. centre must take it too, because update()
    // rebuilds the pivot's position from it; moving the camera node as well shows the pan at once,
    // without a chase.
    const Ogre::Vector3 shift = pivotNode->getOrientation() * Ogre::Vector3(right, upwards, 0);
    centre += shift;
    pivotNode->translate(shift, Ogre::Node::TS_PARENT);
    cameraNode->translate(shift, Ogre::Node::TS_PARENT);
}

void OrbitCamera::standOn(const Ogre::Vector3& up_)
{
    // Drops the yaw and pitch gathered so far but keeps centre and distance; the camera node
    // glides over in later updates.
    up = up_.normalisedCopy();
    pivotNode->setOrientation(Ogre::Vector3::UNIT_Y.getRotationTo(up));
    pitchTotal = 0;
    for (Ogre::SceneNode* node : {pivotNode, goalNode, cameraNode})
        node->setFixedYawAxis(true, up);
}

void OrbitCamera::frame(const Ogre::Vector3& centre_, const OrbitRules::DistanceLimits& limits_)
{
    centre = centre_;
    limits = limits_;
    pivotNode->setPosition(target->getPosition() + centre);
    goalNode->setPosition(0, 0, limits.start);
    setClipDistances();
}

void OrbitCamera::zoomByWheel(int wheelUnits)
{
    if (wheelUnits != 0)
        zoom(static_cast<Ogre::Real>(wheelUnits * OrbitRules::zoomPerWheelUnit));
}

void OrbitCamera::rotate(Ogre::Real yawDegrees, Ogre::Real pitchDegrees)
{
    // Yaw turns about the up axis and pitch about the pivot's own X axis, which keeps the horizon
    // level. A refused pitch step is dropped whole, while the yaw stays.
    pivotNode->rotate(up, Ogre::Degree(yawDegrees), Ogre::Node::TS_WORLD);
    if (!OrbitRules::acceptsPitchStep(pitchTotal, pitchDegrees))
        return;
    pivotNode->pitch(Ogre::Degree(pitchDegrees), Ogre::Node::TS_LOCAL);
    pitchTotal += pitchDegrees;
}

void OrbitCamera::zoom(Ogre::Real relativeChange)
{
    const Ogre::Real distance = goalDistance();
    // Steps are proportional: at distance 200 a change of 0.1 adds 20, at 400 it adds 40.
    const Ogre::Real step = distance * relativeChange;
    if (!OrbitRules::acceptsZoomStep(distance, step, limits))
        return;
    goalNode->translate(Ogre::Vector3(0, 0, step), Ogre::Node::TS_LOCAL);
}

OrbitCamera::Pose OrbitCamera::pose() const
{
    return {pivotNode->getOrientation(), pitchTotal, goalDistance()};
}

// Jumps to the pose without a glide, its distance clamped to the present limits. Call it after
// standOn() and frame(), which would overwrite the turn and the distance.
void OrbitCamera::restore(const Pose& pose)
{
    pivotNode->setOrientation(pose.turn);
    goalNode->setPosition(0, 0, std::clamp(pose.distance, limits.min, limits.max));
    pitchTotal = pose.pitch;
    cameraNode->setPosition(pivotNode->getPosition() + pivotNode->getOrientation() * goalNode->getPosition());
}

Ogre::Real OrbitCamera::goalDistance() const
{
    return goalNode->_getDerivedPosition().distance(pivotNode->_getDerivedPosition());
}
