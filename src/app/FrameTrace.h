// A line per frame with the state that synthetic-input tests check (animation time, direction,
// menu uploads, camera). Off unless the variable names a file; costs nothing when off.
#pragma once

#include <OgreVector.h>

#include <fstream>
#include <memory>
#include <string>

namespace OgreBites {

constexpr const char* frameTraceVariable = "TARNVALE_TRACE_FILE";

struct FrameRecord
{
    unsigned long frame = 0;
    /// The time since the frame before, by which the animation moved at most.
    Ogre::Real seconds = 0;
    Ogre::Real animationTime = 0;
    /// Whether it moves with the frame time; "enabled" in the trace.
    bool animationRunning = false;
    bool playForward = true;
    std::wstring menuStatus;
    unsigned long menuUploads = 0;
    bool menuShown = false;
    Ogre::Real cameraDistance = 0;
    Ogre::Vector3 cameraPosition;
    /// The point the orbit turns around.
    Ogre::Vector3 orbitCentre;
    /// The area within which the input library keeps the pointer.
    int mouseWidth = 0;
    int mouseHeight = 0;
};

class FrameTrace
{
public:
    /// A trace into the file named by the variable, or null when it is not set.
    static std::unique_ptr<FrameTrace> fromEnvironment();

    explicit FrameTrace(const std::string& fileName);

    /// Written and flushed at once, so that a test can follow a running viewer.
    void record(const FrameRecord& record);
    /// A line of its own between the frames (what the menu page was told, for one).
    void note(const std::string& line);

private:
    std::ofstream file;
};

} // namespace OgreBites
