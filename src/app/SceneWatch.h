// Notices when the files of a scene change, so that the viewer reads the scene again after an
// export: the folders of the scene and its resources are watched (an exporter often writes a new
// file and renames it over the old one, so the folder and not the file), and a change counts once
// the folders have been quiet for a moment, when the exporter has finished writing.
#pragma once

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace OgreBites {

class SceneWatch
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds settleTime{300};

    /// Watches the folders; changes to the files named in `ignored` (the viewer's own log and
    /// pictures, say) and to hidden files do not count. A folder that cannot be watched is left
    /// out, and the reason kept in problems().
    SceneWatch(const std::vector<std::string>& folders, std::set<std::string> ignored);
    ~SceneWatch();
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

    /// Takes the changes that have arrived, without waiting; the time is when they were seen.
    void take(Clock::time_point now);
    /// True once, when a change was seen and nothing has changed for the settle time since.
    bool settled(Clock::time_point now);
    bool pending() const { return changed; }
    /// Whether the viewer also ignores a file it writes: the timestamped pictures of the P key.
    static bool isViewerPicture(const std::string& name);

    const std::vector<std::string>& problems() const { return watchProblems; }

private:
    bool counts(int descriptor, const std::string& name) const;

    int notify = -1;
    std::vector<std::pair<int, std::string>> watched;
    std::set<std::string> ignoredFiles;
    std::vector<std::string> watchProblems;
    bool changed = false;
    Clock::time_point lastChange;
};

} // namespace OgreBites
