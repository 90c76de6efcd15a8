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
    /// starts at the start distance on the centre's +Z side (-Y when the scene's up is +Z: the
    /// same view turned with the scene) and looks at the centre, upright. It turns around `up`.
    explicit OrbitCamera(Ogre::Camera* camera, const Ogre::Vector3& centre = Ogre::Vector3::ZERO,
                         const OrbitRules::DistanceLimits& limits = {},
                         const Ogre::Vector3& up = Ogre::Vector3::UNIT_Y);

    OrbitCamera(const OrbitCamera&) = delete;
    OrbitCamera& operator=(const OrbitCamera&) = delete;

    /// Once per frame: follows the target and moves the camera a share of the way to the goal.
    void update(Ogre::Real dt);
    /// Turns by the pointer's relative motion while rotating is set.
    void turnBy(const OIS::MouseState& state);
    /// Moves the centre with the pointer's relative motion, so that the point at the centre
    /// follows the pointer across a view of that many pixels' height.
    void panBy(const OIS::MouseState& state, int viewHeightPixels);
    /// Moves the centre, and the camera with it at once, along the view's right and up.
    void pan(Ogre::Real right, Ogre::Real up);
    /// Stands the orbit on a new up: it looks from the front again, level, at the same centre
    /// and distance.
    void standOn(const Ogre::Vector3& up);
    /// Looks at a new centre from the limits' start distance, keeping the direction it looks
    /// from; the camera eases there.
    void frame(const Ogre::Vector3& centre, const OrbitRules::DistanceLimits& limits);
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
    const Ogre::Vector3& orbitCentre() const { return centre; }
    const Ogre::Vector3& upAxis() const { return up; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::SceneNode* getGoalNode() const { return goalNode; }
    Ogre::SceneNode* getPivotNode() const { return pivotNode; }

    /// Set while the right mouse button is held.
    bool rotating = false;

    const OrbitRules::DistanceLimits& distanceLimits() const { return limits; }

private:
    void setClipDistances();

    Ogre::Camera* camera;
    Ogre::Vector3 up;
    Ogre::Vector3 centre;
    OrbitRules::DistanceLimits limits;
    Ogre::SceneNode* target;
    Ogre::SceneNode* pivotNode;
    Ogre::SceneNode* goalNode;
    Ogre::SceneNode* cameraNode;
    Ogre::Real pitchTotal = 0;
};
