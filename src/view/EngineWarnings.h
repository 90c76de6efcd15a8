// Collects what the engine logs as a warning or an error while it is installed, so the tool
// can show problems the engine does not throw for (a material that does not exist, for one).
#pragma once

#include <OgreLog.h>

#include <string>
#include <vector>

namespace TarnView {

class EngineWarnings : public Ogre::LogListener
{
public:
    /// Listens to the log until destroyed.
    explicit EngineWarnings(Ogre::Log* log);
    ~EngineWarnings() override;
    EngineWarnings(const EngineWarnings&) = delete;
    EngineWarnings& operator=(const EngineWarnings&) = delete;

    /// The messages in the order they came, without the engine's "Error: " or "Warning: ".
    const std::vector<std::string>& Messages() const { return messages; }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

private:
    Ogre::Log* log;
    std::vector<std::string> messages;
};

} // namespace TarnView
