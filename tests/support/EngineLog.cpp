/*
 * Collects what the default log hands out during the object's lifetime, each message with its
 * level and the id of the writing thread. The log calls messageLogged on the thread that writes,
 * so this method and the readers share one mutex. Lines returns a copy that later messages cannot
 * change.
 */
#include "EngineLog.h"

#include <OgreLogManager.h>

#include <algorithm>

namespace TarnTest {

LogLines::LogLines() : log(Ogre::LogManager::getSingleton().getDefaultLog())
{
    log->addListener(this);
}

LogLines::~LogLines()
{
    log->removeListener(this);
}

void LogLines::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                             bool&)
{
    const std::lock_guard<std::mutex> lock(guard);
    lines.push_back({message, level, std::this_thread::get_id()});
}

std::vector<LogLines::Line> LogLines::Lines() const
{
    const std::lock_guard<std::mutex> lock(guard);
    return lines;
}

bool LogLines::Has(const std::string& part) const
{
    const std::lock_guard<std::mutex> lock(guard);
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const Line& line) { return line.message.find(part) != std::string::npos; });
}

int LogLines::CountStartingWith(const std::string& start) const
{
    const std::lock_guard<std::mutex> lock(guard);
    // With position 0, rfind can match only at the start of the message.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&start](const Line& line) { return line.message.rfind(start, 0) == 0; }));
}

} // namespace TarnTest
