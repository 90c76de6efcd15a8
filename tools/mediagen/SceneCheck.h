#pragma once

#include <string>

namespace MediaGen
{
    /** Checks the lift's scene file against the lift's measurements: the animation "anim" is
        off and does not loop until the viewer plays it; each moving node starts at its first
        keyframe; and at every keyframe, and between keyframes, the pins stay joined, the
        rollers stay on their tracks and the cylinder's rod stays in line with and inside its
        barrel. Prints a summary with the lift's bounding box lowered and raised (from the
        meshes in modelsDir). Throws an Ogre exception describing the first fault. */
    void CheckLiftScene(const std::string& scenePath, const std::string& modelsDir);
}
