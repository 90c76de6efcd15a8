// The menu made from the loaded scene: the page is told the scene's tree, animations, cameras,
// view aids, stats and warnings, and its calls select and hide nodes, play animations, switch
// view aids and cameras, read the file again and save pictures.
#include "Tarnvale.h"

#include "FrameTrace.h"
#include "MenuCommand.h"
#include "SceneMenuCommand.h"
#include "ScenePageData.h"

#include <WideString.h>

#include <Ogre.h>

#include <filesystem>
#include <set>

namespace OgreBites {

namespace {

constexpr Ogre::Real statsInterval = 0.5f;

// Named nodes below the node; an unnamed one (the viewer's own helpers, or a file's unnamed
// grouping node) gives its named descendants to its parent. The damaged ones lost a node or an
// object to a problem of the load.
std::vector<PageNode> namedChildren(const Ogre::Node& node, const std::set<std::string>& damaged)
{
    std::vector<PageNode> children;
    for (const Ogre::Node* child : node.getChildren())
    {
        std::vector<PageNode> below = namedChildren(*child, damaged);
        if (child->getName().empty())
            children.insert(children.end(), below.begin(), below.end());
        else
            children.push_back({child->getName(), std::move(below), damaged.count(child->getName()) > 0});
    }
    return children;
}

size_t countOf(Ogre::SceneManager& sceneManager, const Ogre::String& type)
{
    return sceneManager.getMovableObjects(type).size();
}

size_t countNodes(const std::vector<PageNode>& nodes)
{
    size_t count = nodes.size();
    for (const PageNode& node : nodes)
        count += countNodes(node.children);
    return count;
}

} // namespace

void Tarnvale::setupScenePage()
{
    webView->loadFile(scenePageFile, L"");
    webView->createObject(menuObjectName);
    for (const std::wstring& callback : scenePageCallbacks)
        webView->setObjectCallback(menuObjectName, callback);
}

void Tarnvale::onScenePageCall(const std::string& callback, const std::vector<std::string>& args)
{
    const std::string first = args.empty() ? std::string() : args.front();
    if (callback == "selectNode")
        selectNode(first);
    else if (callback == "toggleNodeVisible")
        toggleNodeVisible(first);
    else if (callback == "playAnimation")
        animations.play(first, args.size() < 2 || args[1] != "backward");
    else if (callback == "pauseAnimation")
        animations.pause(first);
    else if (callback == "toggleView")
    {
        if (const std::optional<ViewAid> aid = viewAidNamed(first))
            toggleViewAid(*aid);
    }
    else if (callback == "nextCamera")
        cycleCamera();
    else if (callback == "reload")
        reloadRequested = true;
    else if (callback == "toggleWatch")
        toggleWatching();
    else if (callback == "screenshot")
        askForPicture(PictureKind::Scene);
    else if (callback == "frameNode")
        frameNode(first);
    else if (callback == "toggleUpAxis")
        toggleUpAxis();
}

void Tarnvale::unmarkSelection()
{
    if (!selectedNode.empty() && sceneManager->hasSceneNode(selectedNode))
        sceneManager->getSceneNode(selectedNode)->showBoundingBox(false);
}

void Tarnvale::selectNode(const std::string& name)
{
    if (!sceneManager->hasSceneNode(name))
        return;
    unmarkSelection();
    selectedNode = name;
    sceneManager->getSceneNode(name)->showBoundingBox(true);
    tellPageTheSelection();
}

void Tarnvale::toggleNodeVisible(const std::string& name)
{
    if (!sceneManager->hasSceneNode(name))
        return;
    const bool hide = hiddenNodes.count(name) == 0;
    if (hide)
        hiddenNodes.insert(name);
    else
        hiddenNodes.erase(name);
    sceneManager->getSceneNode(name)->setVisible(!hide, true);
    tellPageTheHiddenNodes();
}

void Tarnvale::tellPage(const std::string& function, const std::string& argument)
{
    if (showsBundledScene() || webView == nullptr)
        return;
    const std::string script = pageCall(function, argument);
    if (frameTrace)
        frameTrace->note("page " + script);
    runInPage(script);
}

void Tarnvale::runInPage(const std::string& script)
{
    webView->executeJavascript(WebUi::fromUtf8(script));
}

void Tarnvale::tellPageTheScene()
{
    PageScene page;
    page.file = std::filesystem::path(options.sceneFile).filename().string();
    const std::vector<std::string>& damaged = shown->nodesWithProblems();
    page.tree = namedChildren(*sceneManager->getRootSceneNode(), {damaged.begin(), damaged.end()});
    page.nodes = countNodes(page.tree);
    page.entities = countOf(*sceneManager, "Entity");
    page.lights = countOf(*sceneManager, "Light");
    for (const Ogre::Camera* camera : sceneCameras())
        page.cameraNames.push_back(camera->getName());
    page.cameras = page.cameraNames.size();
    for (const SceneAnimations::Animation& animation : animations.all())
        page.animations.push_back({animation.name(), animation.state->getLength()});
    tellPage("setScene", sceneArgument(page));

    tellPage("setWarnings", warningsArgument(shown->warnings()));
    tellPage("setProblems", warningsArgument(shown->problems()));
    tellPageTheNotice();
    tellPageTheWatch();
    for (const SceneAnimations::Animation& animation : animations.all())
        showAnimationStatus(animation.name());
    tellPageTheViewFlags();
    tellPageTheUpAxis();
    tellPageTheCamera();
    tellPageTheSelection();
    tellPageTheHiddenNodes();
    // The stats panel fills at the next frame rather than half a second later.
    secondsSinceStats = statsInterval;
    framesSinceStats = 0;
}

void Tarnvale::tellPageTheNotice()
{
    tellPage("setNotice", notice ? noticeArgument(*notice) : "null");
}

void Tarnvale::tellPageTheWatch()
{
    tellPage("setWatch", watchArgument(watching));
}

void Tarnvale::tellPageTheSelection()
{
    tellPage("setSelection", selectionArgument(selectedNode));
}

void Tarnvale::tellPageTheHiddenNodes()
{
    tellPage("setHiddenNodes", hiddenNodesArgument({hiddenNodes.begin(), hiddenNodes.end()}));
}

void Tarnvale::tellPageTheViewAids()
{
    std::vector<PageViewAid> aids;
    for (const ViewAidRow& row : viewAidTable)
        aids.push_back({row.name, row.label, std::string(row.description) + " (" + row.keyName + ")"});
    tellPage("setViewAids", viewAidsArgument(aids));
}

void Tarnvale::tellPageTheViewFlags()
{
    std::vector<std::pair<std::string, bool>> flags;
    // Ortho shows the projection of the camera looked through: a scene's camera keeps its own.
    const bool orthographic = viewport->getCamera()->getProjectionType() == Ogre::PT_ORTHOGRAPHIC;
    for (const ViewAidRow& row : viewAidTable)
        flags.emplace_back(row.name, row.aid == ViewAid::Ortho ? orthographic : viewAids->isOn(row.aid));
    tellPage("setViewFlags", viewFlagsArgument(flags));
}

void Tarnvale::tellPageTheCamera()
{
    const Ogre::Camera* camera = viewport->getCamera();
    tellPage("setCamera", cameraArgument(camera == mainCamera ? std::string() : camera->getName()));
}

void Tarnvale::tellPageTheStats(Ogre::Real seconds)
{
    secondsSinceStats += seconds;
    ++framesSinceStats;
    if (secondsSinceStats < statsInterval || showsBundledScene())
        return;
    // The engine's own frame rate is updated once a second and reads 0 at first: the mean of the
    // frames since the last report is both sooner and steadier.
    const float frameMs = 1000.0f * seconds;
    const float meanMs = framesSinceStats > 1 ? 1000.0f * secondsSinceStats / framesSinceStats : frameMs;
    secondsSinceStats = 0;
    framesSinceStats = 0;
    const Ogre::RenderTarget::FrameStats& stats = window->getStatistics();
    // Stats are every half second: not worth a trace line each.
    runInPage(pageCall("setStats", statsArgument(meanMs, stats.triangleCount, stats.batchCount)));
}

} // namespace OgreBites
