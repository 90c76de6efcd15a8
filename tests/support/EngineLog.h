// What the engine's default log is given while a test listens, for tests of what a piece of work
// writes there and from which thread.
#pragma once

#include <OgreLog.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TarnTest {

class LogLines : public Ogre::LogListener
{
public:
    struct Line
    {
        std::string message;
        Ogre::LogMessageLevel level = Ogre::LML_NORMAL;
        std::thread::id thread;
    };

    /// Listens to the default log from now until destroyed.
    LogLines();
    ~LogLines() override;
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// Workers may write while the test reads: every line is kept under a lock.
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

    std::vector<Line> Lines() const;
    /// Whether some line holds the text.
    bool Has(const std::string& part) const;
    /// The lines that begin with the text.
    int CountStartingWith(const std::string& start) const;

private:
    Ogre::Log* log;
    mutable std::mutex guard;
    std::vector<Line> lines;
};

} // namespace TarnTest
