/*
 * Puts the text of a fatal error on standard error first and then, if the environment allows it,
 * in an SDL message box with its long lines broken. Because the text is out before SDL is called,
 * a box that fails to open loses nothing.
 */
#include "FatalError.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace OgreBites {

namespace {

constexpr const char* messageTitle = "An exception has occurred!";

// A variable that is set but empty counts as not set.
bool isSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool messageBoxWanted()
{
    return !isSet(noMessageBoxVariable) && (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"));
}

void appendWrapped(std::string line, std::size_t columns, std::string& out)
{
    while (line.size() > columns)
    {
        // The search includes the index just past the width: with 5 columns, "hello world" has its
        // space at index 5 and splits into "hello" and "world", the space itself dropped. The
        // width must be at least 1, or the loop would cut nothing and never end.
        const std::size_t space = line.rfind(' ', columns);
        const bool atSpace = space != std::string::npos && space > 0;
        const std::size_t cut = atSpace ? space : columns;
        out += line.substr(0, cut) + '\n';
        line.erase(0, atSpace ? cut + 1 : cut);
    }
    out += line;
}

} // namespace

std::string wrapLines(const std::string& text, std::size_t columns)
{
    std::string out;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    while (std::getline(lines, line))
    {
        if (!first)
            out += '\n';
        first = false;
        appendWrapped(line, columns, out);
    }
    // getline gives no extra empty line for a final line break, so it is put back here.
    if (!text.empty() && text.back() == '\n')
        out += '\n';
    return out;
}

void reportFatalError(const std::string& text)
{
    std::cerr << messageTitle << '\n' << text << std::endl;
    if (!messageBoxWanted())
        return;
    const std::string wrapped = wrapLines(text, messageBoxColumns);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, messageTitle, wrapped.c_str(), nullptr) != 0)
        std::cerr << "tarnvale: the message box could not be shown: " << SDL_GetError() << std::endl;
}

} // namespace OgreBites
