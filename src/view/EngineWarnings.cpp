#include "view/EngineWarnings.h"

namespace TarnView {

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string WithoutSeverity(const std::string& message)
{
    for (const char* prefix : {"Error: ", "Warning: ", "WARNING: "})
        if (StartsWith(message, prefix))
            return message.substr(std::char_traits<char>::length(prefix));
    return message;
}

} // namespace

EngineWarnings::EngineWarnings(Ogre::Log* log_) : log(log_)
{
    log->addListener(this);
}

EngineWarnings::~EngineWarnings()
{
    log->removeListener(this);
}

void EngineWarnings::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool,
                                   const Ogre::String&, bool&)
{
    // Every engine exception logs itself when made; a failed load is reported from the
    // exception, and exceptions the engine catches itself are no concern of the scene.
    if (level < Ogre::LML_WARNING || StartsWith(message, "OGRE EXCEPTION"))
        return;
    messages.push_back(WithoutSeverity(message));
}

} // namespace TarnView
