#include "FatalError.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

namespace OgreBites {

namespace {

constexpr const char* messageTitle = "An exception has occurred!";

bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool messageBoxWanted()
{
    return !isSet(noMessageBoxVariable) && (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"));
}

} // namespace

void reportFatalError(const std::string& text)
{
    std::cerr << messageTitle << '\n' << text << std::endl;
    if (messageBoxWanted())
    {
        // Returns an error instead of the box when SDL cannot reach the display; the text is on
        // standard error already.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, messageTitle, text.c_str(), nullptr);
    }
}

} // namespace OgreBites
