/*
 * Writes the state of each recorded frame, and loose notes in between, as flushed text lines to a
 * file that an environment variable names.
 */
#include "FrameTrace.h"

#include <OgreException.h>
#include <OgreVector.h>

#include <cstdlib>

namespace OgreBites {

std::unique_ptr<FrameTrace> FrameTrace::fromEnvironment()
{
    const char* fileName = std::getenv(frameTraceVariable);
    // Unset and empty both mean no trace, so callers must expect null.
    if (fileName == nullptr || *fileName == '\0')
        return nullptr;
    return std::make_unique<FrameTrace>(fileName);
}

FrameTrace::FrameTrace(const std::string& fileName) : file(fileName, std::ios::trunc)
{
    // A stream that cannot open only sets its fail state; without this check later lines would
    // vanish silently.
    if (!file)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE,
                    "Cannot write the frame trace " + fileName, "FrameTrace::FrameTrace");
}

void FrameTrace::record(const FrameRecord& record)
{
    const Ogre::Vector3& camera = record.cameraPosition;
    // Flags print as 0 or 1. The status is cut to one char per wide character, which suits ASCII
    // words only.
    file << "frame=" << record.frame << " seconds=" << record.seconds
         << " anim=" << record.animationTime
         << " enabled=" << record.animationRunning << " forward=" << record.playForward
         << " status=" << std::string(record.menuStatus.begin(), record.menuStatus.end())
         << " menu=" << record.menuUploads << " menuShown=" << record.menuShown
         << " distance=" << record.cameraDistance << " camera=" << camera.x << ',' << camera.y
         << ',' << camera.z << " mouseArea=" << record.mouseWidth << 'x' << record.mouseHeight
         << " centre=" << record.orbitCentre.x << ',' << record.orbitCentre.y << ',' << record.orbitCentre.z
         << std::endl;
}

void FrameTrace::note(const std::string& line)
{
    file << line << std::endl;
}

} // namespace OgreBites
