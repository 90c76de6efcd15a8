// Reads the viewer's per-frame trace (TARNVALE_TRACE_FILE) while it runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace TraceReader {

struct Frame
{
    unsigned long frame = 0;
    double seconds = 0;  ///< since the frame before
    double anim = 0;
    bool enabled = false;
    bool forward = true;
    std::string status;  ///< what the viewer last told the menu page: "ready", "raised", ...
    unsigned long menuUploads = 0;
    bool menuShown = false;
    double distance = 0;
    double cameraX = 0;
    double cameraY = 0;
    double cameraZ = 0;
    /// The point the orbit turns around.
    double centreX = 0;
    double centreY = 0;
    double centreZ = 0;
    int mouseWidth = 0;
    int mouseHeight = 0;
};

/// Every complete line of the trace so far.
std::vector<Frame> readAll(const std::string& file);
/// The scripts the viewer ran in its menu page, in order (the trace's "page ..." lines).
std::vector<std::string> pageCalls(const std::string& file);

/// How many of the viewer's notes between frames are exactly this line ("reloaded", say).
size_t notes(const std::string& file, const std::string& note);

/// The last complete line, if any.
std::optional<Frame> last(const std::string& file);

} // namespace TraceReader
