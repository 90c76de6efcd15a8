// Carries the main camera around a centre: right-drag turns it, the wheel changes its distance,
// and the camera eases towards where it should be instead of jumping there.
#pragma once

#include "OrbitRules.h"

#include <OgreVector.h>

namespace OIS {
class MouseState;
}

class OrbitCamera
{
public:
    /// Builds the three nodes under the camera's scene root and attaches the camera, which
    /// starts on the centre's +Z side at the start distance and looks at the centre.
    explicit OrbitCamera(Ogre::Camera* camera, const Ogre::Vector3& centre = Ogre::Vector3::ZERO,
                         const OrbitRules::DistanceLimits& limits = {});

    OrbitCamera(const OrbitCamera&) = delete;
    OrbitCamera& operator=(const OrbitCamera&) = delete;

    /// Once per frame: follows the target and moves the camera a share of the way to the goal.
    void update(Ogre::Real dt);
    /// Turns by the pointer's relative motion while rotating is set.
    void turnBy(const OIS::MouseState& state);
    /// Zooms by wheel units (120 to a notch; forwards comes nearer).
    void zoomByWheel(int wheelUnits);
    void rotate(Ogre::Real yawDegrees, Ogre::Real pitchDegrees);
    void zoom(Ogre::Real relativeChange);

    /// Where an orbit stands, to carry over to a new one.
    struct Pose
    {
        Ogre::Quaternion turn;
        Ogre::Real pitch = 0;
        Ogre::Real distance = 0;
    };
    Pose pose() const;
    /// Takes an earlier orbit's pose (the distance kept within this one's limits), the camera
    /// there at once.
    void restore(const Pose& pose);

    /// Distance from the centre to the goal.
    Ogre::Real goalDistance() const;
    Ogre::Real totalPitch() const { return pitchTotal; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::SceneNode* getGoalNode() const { return goalNode; }
    Ogre::SceneNode* getPivotNode() const { return pivotNode; }

    /// Set while the right mouse button is held.
    bool rotating = false;

    const OrbitRules::DistanceLimits& distanceLimits() const { return limits; }

private:
    Ogre::Vector3 centre;
    OrbitRules::DistanceLimits limits;
    Ogre::SceneNode* target;
    Ogre::SceneNode* pivotNode;
    Ogre::SceneNode* goalNode;
    Ogre::SceneNode* cameraNode;
    Ogre::Real pitchTotal = 0;
};
