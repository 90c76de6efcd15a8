// The orbit camera's limits and smoothing as plain arithmetic, so that they can be checked
// without an engine.
#pragma once

#include <OgreMath.h>
#include <OgrePrerequisites.h>

#include <algorithm>
#include <cmath>

namespace OrbitRules {

constexpr Ogre::Real minPitchDegrees = -60;
constexpr Ogre::Real maxPitchDegrees = 25;

/// How near and far the camera may come. The defaults suit the bundled assembly; another scene
/// gets limits scaled to its size.
struct DistanceLimits
{
    Ogre::Real min = 1000;
    Ogre::Real max = 2000;
    Ogre::Real start = 1000;
};
/// Both ranges in one, the start taken from the second.
inline DistanceLimits widest(const DistanceLimits& first, const DistanceLimits& second)
{
    DistanceLimits limits;
    limits.min = std::min(first.min, second.min);
    limits.max = std::max(first.max, second.max);
    limits.start = second.start;
    return limits;
}

/// Fraction of the remaining way to the goal that the camera covers per second.
constexpr Ogre::Real smoothingPerSecond = 3;

/// Degrees of turn per pixel of relative mouse motion while rotating.
constexpr double degreesPerPixel = -0.1;
/// Relative distance change per unit of wheel motion.
constexpr double zoomPerWheelUnit = -0.0005;

/// A pitch step that would carry the total past a limit is dropped whole, never clamped; a step
/// that ends exactly on a limit is taken.
inline bool acceptsPitchStep(Ogre::Real pitchTotal, Ogre::Real step)
{
    const Ogre::Real total = pitchTotal + step;
    return !((total > maxPitchDegrees && step > 0) || (total < minPitchDegrees && step < 0));
}

/// Same rule for the distance: a zoom step whose result leaves [min, max] in the direction it
/// moves is dropped.
inline bool acceptsZoomStep(Ogre::Real distance, Ogre::Real step, const DistanceLimits& limits = {})
{
    const Ogre::Real result = distance + step;
    return !((result < limits.min && step < 0) || (result > limits.max && step > 0));
}

/// The share of the remaining way covered in a frame of dt seconds (1 or more reaches the goal
/// or passes it).
inline Ogre::Real chaseFraction(Ogre::Real dt)
{
    return dt * smoothingPerSecond;
}

/// World units per pixel of pointer motion at the centre's distance, for a view of the height in
/// pixels and the vertical field of view: a pan by that much keeps the point under the pointer.
inline Ogre::Real viewHeightAt(Ogre::Real distance, Ogre::Radian fieldOfViewY)
{
    return 2 * distance * std::tan(fieldOfViewY.valueRadians() / 2);
}

inline Ogre::Real panUnitsPerPixel(Ogre::Real distance, Ogre::Radian fieldOfViewY, int viewHeightPixels)
{
    return viewHeightAt(distance, fieldOfViewY) / static_cast<Ogre::Real>(viewHeightPixels);
}

} // namespace OrbitRules
