/*
 * Collects inotify events for a set of folders and reports one change after they fall quiet. The
 * caller keeps calling take() to drain the events and settled() to ask whether the quiet time has
 * passed; both share the changed flag and the time of the last change. If inotify cannot start,
 * the object still works but reports no changes.
 */
#include "SceneWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace OgreBites {

namespace {

// Written, moved in or out, made or removed; IN_MODIFY too, so that a long write keeps the
// change from settling until it ends.
constexpr uint32_t watchedEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

} // namespace

SceneWatch::SceneWatch(const std::vector<std::string>& folders, std::set<std::string> ignored)
    : ignoredFiles(std::move(ignored))
{
    notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify < 0)
    {
        watchProblems.push_back(std::string("file changes cannot be watched: ") + std::strerror(errno));
        return;
    }
    for (const std::string& folder : folders)
    {
        // IN_ONLYDIR makes a path that is not a folder fail here, and the remaining folders are
        // still tried.
        const int descriptor = inotify_add_watch(notify, folder.c_str(), watchedEvents | IN_ONLYDIR);
        if (descriptor < 0)
            watchProblems.push_back(folder + " cannot be watched: " + std::strerror(errno));
        else
            watched.emplace_back(descriptor, folder);
    }
}

SceneWatch::~SceneWatch()
{
    if (notify >= 0)
        close(notify);
}

void SceneWatch::take(Clock::time_point now)
{
    if (notify < 0)
        return;
    // Aligned for the event records that are read in place from these bytes.
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;)
    {
        const ssize_t length = read(notify, buffer.data(), buffer.size());
        // The descriptor does not block, so an empty queue makes read() fail and ends the loop.
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // An overflow lost events: something changed.
            if ((event->mask & IN_Q_OVERFLOW) || counts(event->wd, event->len ? event->name : ""))
            {
                changed = true;
                lastChange = now;
            }
            // Records vary in size, as len counts the name with its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool SceneWatch::settled(Clock::time_point now)
{
    // Changes seen at 0 and 200 ms settle at 500 ms, not 300, because each one restarts the wait.
    if (!changed || now - lastChange < settleTime)
        return false;
    changed = false;
    return true;
}

bool SceneWatch::counts(int descriptor, const std::string& name) const
{
    if (name.empty() || name.front() == '.' || isViewerPicture(name))
        return false;
    // An ignored file matches only if its path is spelled as the folder was given, plus a slash
    // and the name.
    for (const auto& [watchedDescriptor, folder] : watched)
        if (watchedDescriptor == descriptor)
            return ignoredFiles.count(folder + "/" + name) == 0;
    return false;
}

bool SceneWatch::isViewerPicture(const std::string& name)
{
    static const std::string prefix = "tarnvale-";
    static const std::string suffix = ".png";
    // Something must stand between prefix and suffix: tarnvale-1.png matches, tarnvale-.png does
    // not.
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace OgreBites
