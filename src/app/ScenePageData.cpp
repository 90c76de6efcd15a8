/*
 * Builds the script text that tells a scene's page about nodes, animations, view settings,
 * statistics and warnings. Each argument builder returns a JSON value, and pageCall() wraps such a
 * value in a guarded call. Names and other texts pass through jsonString(), while numbers and true
 * or false are written bare.
 */
#include "ScenePageData.h"

#include "view/JsonText.h"

#include <sstream>

namespace OgreBites {

namespace {

// A whole value prints without a decimal point, so a count of 12 handed over as a double comes out
// as 12.
std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Calls itself for the children, and a node without any ends the descent with []. A node A holding
// B gives [{"name":"A","children":[{"name":"B","children":[]}]}]. The "lost" key is written only
// when it is true, so a reader must take its absence as false.
std::string nodeList(const std::vector<PageNode>& nodes)
{
    std::string out = "[";
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (i > 0)
            out += ",";
        out += "{\"name\":" + jsonString(nodes[i].name) + ",\"children\":" + nodeList(nodes[i].children) +
               (nodes[i].lostSomething ? ",\"lost\":true}" : "}");
    }
    return out + "]";
}

std::string stringList(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i > 0 ? "," : "") + jsonString(texts[i]);
    return out + "]";
}

} // namespace

std::string jsonString(const std::string& text)
{
    return TarnView::quotedJson(text, TarnView::MarkupEscaping::Escaped);
}

std::string pageCall(const std::string& function, const std::string& argument)
{
    // Neither part is escaped here: the function must be a plain script name, and the argument
    // finished script text such as the builders below return.
    return "if (typeof " + function + " === 'function') " + function + "(" + argument + ");";
}

std::string sceneArgument(const PageScene& scene)
{
    std::string animations = "[";
    for (size_t i = 0; i < scene.animations.size(); ++i)
        animations += std::string(i > 0 ? "," : "") + "{\"name\":" + jsonString(scene.animations[i].name) +
                      ",\"length\":" + number(scene.animations[i].length) + "}";
    animations += "]";
    // The animation count comes from the list itself, but the other counts are taken from their
    // own fields, so whoever fills the scene must keep those in line with the tree and the camera
    // names.
    return "{\"file\":" + jsonString(scene.file) + ",\"counts\":{\"nodes\":" + number(double(scene.nodes)) +
           ",\"entities\":" + number(double(scene.entities)) + ",\"lights\":" + number(double(scene.lights)) +
           ",\"cameras\":" + number(double(scene.cameras)) +
           ",\"animations\":" + number(double(scene.animations.size())) + "},\"nodes\":" + nodeList(scene.tree) +
           ",\"animations\":" + animations + ",\"cameras\":" + stringList(scene.cameraNames) + "}";
}

std::string selectionArgument(const std::string& name)
{
    // An empty name means that nothing is picked, so the page gets a bare null and not an object
    // with an empty name.
    if (name.empty())
        return "null";
    return "{\"name\":" + jsonString(name) + "}";
}

std::string hiddenNodesArgument(const std::vector<std::string>& names)
{
    return stringList(names);
}

std::string animationArgument(const std::string& name, const std::string& status)
{
    return "{\"name\":" + jsonString(name) + ",\"status\":" + jsonString(status) + "}";
}

std::string viewAidsArgument(const std::vector<PageViewAid>& aids)
{
    std::string out = "[";
    for (size_t i = 0; i < aids.size(); ++i)
        out += std::string(i > 0 ? "," : "") + "{\"name\":" + jsonString(aids[i].name) +
               ",\"label\":" + jsonString(aids[i].label) + ",\"title\":" + jsonString(aids[i].title) + "}";
    return out + "]";
}

std::string viewFlagsArgument(const std::vector<std::pair<std::string, bool>>& flags)
{
    // The flag names become the keys of one object, so they should differ from each other: grid on
    // and axes off gives {"grid":true,"axes":false}.
    std::string out = "{";
    for (size_t i = 0; i < flags.size(); ++i)
        out += std::string(i > 0 ? "," : "") + jsonString(flags[i].first) + ":" + (flags[i].second ? "true" : "false");
    return out + "}";
}

std::string statsArgument(float frameMs, size_t triangles, size_t batches)
{
    return "{\"frameMs\":" + number(frameMs) + ",\"triangles\":" + number(double(triangles)) +
           ",\"batches\":" + number(double(batches)) + "}";
}

std::string warningsArgument(const std::vector<PageWarning>& warnings)
{
    std::string out = "[";
    for (size_t i = 0; i < warnings.size(); ++i)
        out += std::string(i > 0 ? "," : "") + "{\"text\":" + jsonString(warnings[i].text) +
               ",\"place\":" + jsonString(warnings[i].place) + "}";
    return out + "]";
}

std::string cameraArgument(const std::string& name)
{
    return "{\"name\":" + jsonString(name) + "}";
}

std::string noticeArgument(const PageWarning& notice)
{
    return "{\"text\":" + jsonString(notice.text) + ",\"place\":" + jsonString(notice.place) + "}";
}

std::string watchArgument(bool on)
{
    return std::string("{\"on\":") + (on ? "true" : "false") + "}";
}

std::string upAxisArgument(bool upIsZ, bool fromFile)
{
    return std::string("{\"up\":\"") + (upIsZ ? "z" : "y") + "\",\"fromFile\":" + (fromFile ? "true" : "false") + "}";
}

std::vector<std::string> nodeNamesOnPath(const std::string& elementPath)
{
    static const std::string start = "node[name=";
    std::vector<std::string> names;
    // Walks the path from the outside in. In scene/nodes/node[name=A]/node[name=B]/entity it finds
    // A, then B, and the reversal at the end returns B, A.
    for (size_t at = elementPath.find(start); at != std::string::npos; at = elementPath.find(start, at + 1))
    {
        // A whole part of the path only: not the end of "modelNode[name=".
        if (at > 0 && elementPath[at - 1] != '/')
            continue;
        // For node[name=a]b]/entity the search passes the first bracket, which no slash follows,
        // and the name is a]b.
        const size_t nameStart = at + start.size();
        // The name ends where its part does; a name may hold "]" itself.
        size_t end = elementPath.find("]/", nameStart);
        // The last part has no slash after it, so its closing bracket must be the path's last
        // character.
        if (end == std::string::npos)
            end = elementPath.size() - 1;
        // The first test covers a path that stops right after "name=", where the end lies before
        // the name's start; a part without its closing bracket gives no name.
        if (end >= nameStart && elementPath[end] == ']')
            names.push_back(elementPath.substr(nameStart, end - nameStart));
    }
    return {names.rbegin(), names.rend()};
}

} // namespace OgreBites
