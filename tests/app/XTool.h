// Synthetic input and window look-ups on the test display, through xdotool and xwininfo.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace XTool {

/// After each synthetic event (once the X server has handled it), waits until the program that
/// gets the input has taken it in: set by whoever follows that program, a viewer through its frame
/// trace for one; none by default, and then the caller waits for what the event does.
void setEventSeen(std::function<void()> wait);

/// Runs a command line (bounded by timeout(1)) and gives its standard output.
std::string capture(const std::string& command);

/// Windows whose title matches the regular expression as a whole.
std::vector<std::string> findWindows(const std::string& title);
/// Waits up to the given seconds for one such window.
std::optional<std::string> waitForWindow(const std::string& title, int seconds);

struct Geometry
{
    std::string window;
    std::string parent;
    int x = 0;  ///< relative to the parent
    int y = 0;
    int width = 0;
    int height = 0;
};
/// Every window below the given one ("root" for the whole screen), with its parent, its size
/// and its place in the parent.
std::vector<Geometry> descendants(const std::string& window);

/// The windows directly below the root, popup menus among them.
std::vector<Geometry> topLevelWindows();
/// One of them: its size and its place on the screen.
std::optional<Geometry> topLevelWindow(const std::string& window);

void focus(const std::string& window);
/// Moves the pointer to a point of the window in small steps from where it is, as a hand would.
void moveInSteps(const std::string& window, int fromX, int fromY, int toX, int toY, int steps = 8);
void moveTo(const std::string& window, int x, int y);
void clickAt(const std::string& window, int x, int y);
void buttonDown(int button);
void buttonUp(int button);
void click(int button);
/// Two clicks of the left button close enough together to make a double click.
void doubleClick();
/// Moves the pointer to a point of the window and clicks there in one go, so that the viewer
/// gets the motion and the click in the same frame.
void moveAndClick(const std::string& window, int x, int y);
/// Where the pointer is on the screen.
std::pair<int, int> pointerOnScreen();
/// Gives the window a new size, as a window manager would.
void resize(const std::string& window, int width, int height);
void key(const std::string& name);
/// Holds a key down (a modifier such as "shift", say) until keyUp.
void keyDown(const std::string& name);
void keyUp(const std::string& name);

} // namespace XTool
