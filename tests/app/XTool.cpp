/*
 * Drives the display by running xdotool and xwininfo as child processes and reading what they
 * print. An input function builds an xdotool command, waits for it to end, then calls the shared
 * eventSeen hook, so events reach the program one after another. The look-ups parse xwininfo's
 * window tree afresh on each call and keep nothing between calls. A hook has to be set before the
 * input it is to wait for.
 */
#include "XTool.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace XTool {

namespace {

// Shared by all input functions; while it is empty, settle does nothing.
std::function<void()> eventSeen;

// xdotool closes its display with XCloseDisplay, which waits for the server to handle every
// request: when it has ended, the event is on its way to the window.
void run(const std::string& arguments)
{
    capture("xdotool " + arguments);
}

void settle()
{
    if (eventSeen)
        eventSeen();
}

} // namespace

void setEventSeen(std::function<void()> wait)
{
    eventSeen = std::move(wait);
}

// The command goes through the shell behind timeout, so it should be one plain command with its
// arguments: in a pipeline only the first part would be bounded. Error output is dropped, and a
// command that fails gives whatever it printed before, perhaps nothing.
std::string capture(const std::string& command)
{
    const std::string bounded = "timeout 20 " + command + " 2>/dev/null";
    // The deleter, pclose, waits for the child to end, so the command is over when this function
    // returns.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(bounded.c_str(), "r"), pclose);
    std::string output;
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    size_t count = 0;
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        output.append(buffer.data(), count);
    return output;
}

// Windows without a name are left out, since their lines have no quoted title. The title is a
// regular expression, so special characters in a literal title need escaping.
std::vector<std::string> findWindows(const std::string& title)
{
    // xwininfo rather than xdotool: xdotool does not match titles stored as UTF8_STRING, as SDL
    // stores them. Lines look like '     0x200002 "Title": ()  1052x100+114+308  +114+308'.
    const std::regex line("^\\s*(0x[0-9a-f]+) \"(.*)\": ");
    const std::regex wanted(title);
    std::istringstream text(capture("xwininfo -root -tree"));
    std::vector<std::string> windows;
    for (std::string row; std::getline(text, row);)
    {
        std::smatch match;
        if (std::regex_search(row, match, line) && std::regex_match(match[2].str(), wanted))
            windows.push_back(match[1]);
    }
    return windows;
}

// Looks every 100 ms and gives the first match in xwininfo's order. The time is checked before
// each look, so with 0 seconds it gives nothing without looking.
std::optional<std::string> waitForWindow(const std::string& title, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        const std::vector<std::string> windows = findWindows(title);
        if (!windows.empty())
            return windows.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

std::vector<Geometry> descendants(const std::string& window)
{
    // Lines like "     0xa00012 (has no name): ()  64x17+4+4  +734+666"; each level of the tree
    // is indented further, so a window's parent is the nearest line above it indented less.
    static const std::regex line(R"(^(\s*)(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+)");
    const std::string which = window == "root" ? "-root" : "-id " + window;
    std::istringstream text(capture("xwininfo -tree " + which));
    std::vector<Geometry> found;
    std::vector<std::pair<size_t, std::string>> ancestors;  // indentation and window
    for (std::string row; std::getline(text, row);)
    {
        std::smatch match;
        if (!std::regex_search(row, match, line))
            continue;
        const size_t indentation = match[1].length();
        // Dropping equal indentation as well removes siblings. With lines indented 5, 8, 8 and 5,
        // the second 8 drops the first and finds the 5 as its parent; the last 5 empties the list
        // and gets the given window.
        while (!ancestors.empty() && ancestors.back().first >= indentation)
            ancestors.pop_back();
        const std::string parent = ancestors.empty() ? window : ancestors.back().second;
        // Geometry takes place before size, the line has size before place: 64x17+4+4 is x 4, y 4,
        // width 64, height 17.
        found.push_back({match[2], parent, std::stoi(match[5]), std::stoi(match[6]),
                         std::stoi(match[3]), std::stoi(match[4])});
        ancestors.emplace_back(indentation, match[2]);
    }
    return found;
}

std::vector<Geometry> topLevelWindows()
{
    std::vector<Geometry> windows;
    for (const Geometry& child : descendants("root"))
        if (child.parent == "root")
            windows.push_back(child);
    return windows;
}

// Compares the text of the ids, so the window must be written as xwininfo prints it, in lower-case
// hexadecimal with 0x.
std::optional<Geometry> topLevelWindow(const std::string& window)
{
    for (const Geometry& candidate : topLevelWindows())
        if (candidate.window == window)
            return candidate;
    return std::nullopt;
}

void focus(const std::string& window)
{
    run("windowfocus --sync " + window);
    settle();
}

void moveTo(const std::string& window, int x, int y)
{
    run("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    settle();
}

void moveInSteps(const std::string& window, int fromX, int fromY, int toX, int toY, int steps)
{
    // Starts at 1, so no event is sent for the starting point, and the last step lands exactly on
    // the target despite the integer division: 0 to 10 in 4 steps gives 2, 5, 7, 10.
    for (int i = 1; i <= steps; ++i)
        moveTo(window, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
}

void clickAt(const std::string& window, int x, int y)
{
    moveTo(window, x, y);
    click(1);
}

void buttonDown(int button)
{
    run("mousedown " + std::to_string(button));
    settle();
}

void buttonUp(int button)
{
    run("mouseup " + std::to_string(button));
    settle();
}

void click(int button)
{
    buttonDown(button);
    buttonUp(button);
}

// One xdotool call makes both clicks, 60 ms apart; two calls with a wait between them could take
// too long to count as a double click.
void doubleClick()
{
    run("click --repeat 2 --delay 60 1");
    settle();
}

void moveAndClick(const std::string& window, int x, int y)
{
    run("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    settle();
}

std::pair<int, int> pointerOnScreen()
{
    // "X=12\nY=34\nSCREEN=0\nWINDOW=..."
    static const std::regex coordinate(R"(([XY])=(-?\d+))");
    const std::string text = capture("xdotool getmouselocation --shell");
    // Stays at -1, -1 when xdotool prints no coordinates.
    std::pair<int, int> found{-1, -1};
    for (auto match = std::sregex_iterator(text.begin(), text.end(), coordinate); match != std::sregex_iterator(); ++match)
        ((*match)[1] == "X" ? found.first : found.second) = std::stoi((*match)[2]);
    return found;
}

void resize(const std::string& window, int width, int height)
{
    run("windowsize --sync " + window + " " + std::to_string(width) + " " + std::to_string(height));
    settle();
}

void key(const std::string& name)
{
    run("key " + name);
    settle();
}

// The key stays down after xdotool has ended, so each call needs its keyUp, or later input arrives
// with the key held.
void keyDown(const std::string& name)
{
    run("keydown " + name);
    settle();
}

void keyUp(const std::string& name)
{
    run("keyup " + name);
    settle();
}

} // namespace XTool
