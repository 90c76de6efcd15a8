// What the scene's menu page is told, as the script calls that tell it. Names come from scene
// files, so every text goes into the script as a JSON string literal and never as code.
#pragma once

#include <string>
#include <vector>

namespace OgreBites {

struct PageNode
{
    std::string name;
    std::vector<PageNode> children;
    /// A node or object of it was left out of the scene; the problems card says why.
    bool lostSomething = false;
};

struct PageAnimation
{
    std::string name;
    float length = 0;
};

struct PageScene
{
    std::string file;
    size_t nodes = 0;
    size_t entities = 0;
    size_t lights = 0;
    size_t cameras = 0;
    std::vector<PageNode> tree;
    std::vector<PageAnimation> animations;
    std::vector<std::string> cameraNames;
};

struct PageWarning
{
    std::string text;
    std::string place;
};

/// A view aid as the page's button shows it.
struct PageViewAid
{
    std::string name;
    std::string label;
    std::string title;
};

/// The text as a JSON string literal: quotes, backslashes and control characters escaped, and
/// "<" too, so that no "</script>" can ever appear; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);

/// `if (typeof NAME === 'function') NAME(ARGUMENT);`: safe before the page defines it.
std::string pageCall(const std::string& function, const std::string& argument);

std::string sceneArgument(const PageScene& scene);
/// The node picked, null for none; whether it is hidden the page reads from the hidden nodes.
std::string selectionArgument(const std::string& name);
/// The nodes hidden from the menu, as a list of names.
std::string hiddenNodesArgument(const std::vector<std::string>& names);
std::string animationArgument(const std::string& name, const std::string& status);
/// The view aids the page makes its View buttons from, in order.
std::string viewAidsArgument(const std::vector<PageViewAid>& aids);
std::string viewFlagsArgument(const std::vector<std::pair<std::string, bool>>& flags);
std::string statsArgument(float frameMs, size_t triangles, size_t batches);
std::string warningsArgument(const std::vector<PageWarning>& warnings);
std::string cameraArgument(const std::string& name);
/// A notice that stays until the next load (a reload that failed).
std::string noticeArgument(const PageWarning& notice);
std::string watchArgument(bool on);
/// The up axis the view stands on, and whether it is the file's (or else the user's choice).
std::string upAxisArgument(bool upIsZ, bool fromFile);

/// The names of the named nodes on an element path such as scene/nodes/node[name=A]/node[name=B]/
/// entity, innermost first.
std::vector<std::string> nodeNamesOnPath(const std::string& elementPath);

} // namespace OgreBites
