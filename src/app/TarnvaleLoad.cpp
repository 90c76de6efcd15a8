// Reading the scene: the first load, reading it again (F5, the menu's Reload, or by itself when
// its files have changed and settled), and what a reload that fails leaves on screen.
#include "Tarnvale.h"

#include "EngineRoot.h"
#include "FrameTrace.h"
#include "LoadProgress.h"
#include "OrbitCamera.h"
#include "ResourceGroups.h"
#include "SceneWatch.h"

#include <Ogre.h>
#include <OgreOverlaySystem.h>
#include <Tarn/TarnScene.h>
#include <view/ErrorText.h>
#include <view/SceneFolders.h>
#include <view/SceneFraming.h>
#include <view/ShaderSystem.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace OgreBites {

namespace {

constexpr const char* raiseLowerAnimationName = "anim";

/// The folder of a file named on the command line or written by the viewer, spelled as the
/// watch spells the folders it watches.
std::string absolutePath(const std::string& file)
{
    return std::filesystem::absolute(file).lexically_normal().string();
}

} // namespace

std::unique_ptr<LoadedScene> Tarnvale::makeScene()
{
    // The first load has the group its scripts and tests know; each copy read beside it needs a
    // name of its own.
    const std::string group = loadsMade == 0 ? std::string(sceneGroup)
                                              : std::string(sceneGroup) + " (read again " + std::to_string(loadsMade) + ")";
    ++loadsMade;
    return std::make_unique<LoadedScene>(*root, *overlaySystem, *shaderSystem, group, sceneGroup);
}

LoadedScene::Request Tarnvale::loadRequest() const
{
    LoadedScene::Request request;
    if (showsBundledScene())
    {
        request.file = paths.bundledScene;
        request.folders = {paths.media("models")};
        request.options = Tarn::TarnScene::DEFAULT_LIGHTING;
        return request;
    }
    request.file = options.sceneFile;
    request.folders = TarnView::sceneResourceFolders(options.sceneFile, options.groupDirectories);
    // An export often lacks a mesh or a material: show the rest and list what is missing. Only
    // a file that cannot be read or parsed at all shows nothing.
    request.options = Tarn::TarnScene::DEFAULT_LIGHTING | Tarn::TarnScene::KEEP_GOING;
    // The default light, the sky and model instances stand on the up axis the user chose.
    if (upIsZChoice)
        request.upAxisUnlessTheFileSays = *upIsZChoice ? Tarn::Types::UP_AXIS_Z : Tarn::Types::UP_AXIS_Y;
    return request;
}

void Tarnvale::loadInto(LoadedScene& loaded)
{
    // The assembly loads in a blink; another scene may be large.
    std::unique_ptr<LoadProgress> progress;
    if (!showsBundledScene())
        progress = std::make_unique<LoadProgress>(*root, *window, [this](Ogre::Real shown) {
            if (frameTrace)
                frameTrace->note("progress " + std::to_string(shown));
        });
    const auto start = std::chrono::steady_clock::now();
    loaded.load(loadRequest(), window, progress.get());
    if (frameTrace)
        frameTrace->note("loaded in " +
                         std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()) +
                         " ms");
}

SceneAnimations Tarnvale::animationsOf(Ogre::SceneManager& manager) const
{
    // The bundled assembly's menu and keys drive "anim" and nothing else; a scene without it is
    // not the assembly, and the engine says so.
    return showsBundledScene() ? SceneAnimations::only(manager, raiseLowerAnimationName)
                               : SceneAnimations::allOf(manager);
}

void Tarnvale::showFirstScene()
{
    shown = makeScene();
    sceneManager = shown->sceneManager();
    mainCamera = shown->camera();
    // Shown while it loads, so that the progress bar has a viewport to draw over.
    viewport = window->addViewport(mainCamera, 0, 0, 0, 1, 1);
    shaderSystem->attach(sceneManager, viewport);
    try
    {
        loadInto(*shown);
    }
    catch (...)
    {
        sceneFailure = shown->failure();
        throw;
    }
    animations = animationsOf(*sceneManager);
    frameTheScene();
}

void Tarnvale::reloadScene()
{
    // Loading draws frames for the progress bar; a reload asked for in one of them waits for the
    // end of this one.
    if (reloading)
        return;
    reloadRequested = false;
    reloading = true;
    std::unique_ptr<LoadedScene> fresh = makeScene();
    SceneAnimations freshAnimations;
    try
    {
        // The new copy of the scripts declares the particle templates again.
        shown->releaseParticleTemplates();
        loadInto(*fresh);
        freshAnimations = animationsOf(*fresh->sceneManager());
    }
    catch (const Ogre::Exception& error)
    {
        reloading = false;
        showReloadFailure(fresh->inUsersWords(error.getDescription()), error, fresh->failure());
        return;
    }
    reloading = false;
    showReloadedScene(std::move(fresh), std::move(freshAnimations));
}

void Tarnvale::showReloadedScene(std::unique_ptr<LoadedScene> fresh, SceneAnimations freshAnimations)
{
    const OrbitCamera::Pose pose = orbitCamera->pose();
    const Ogre::Vector3 centreBefore = orbitCamera->orbitCentre();
    const OrbitRules::DistanceLimits limitsBefore = orbitCamera->distanceLimits();
    const Ogre::Vector3 upBefore = orbitCamera->upAxis();
    const std::string cameraBefore = viewport->getCamera() == mainCamera ? std::string() : viewport->getCamera()->getName();
    const Ogre::AxisAlignedBox boundsBefore = framedBounds;
    std::vector<ViewAid> aidsOn;
    for (const ViewAidRow& row : viewAidTable)
        if (viewAids->isOn(row.aid))
            aidsOn.push_back(row.aid);

    // Everything that lives in the old scene manager goes before it does.
    orbitCamera.reset();
    viewAids.reset();
    viewport->setCamera(fresh->camera());
    shaderSystem->attach(fresh->sceneManager(), viewport);
    shown = std::move(fresh);
    sceneManager = shown->sceneManager();
    mainCamera = shown->camera();
    animations = std::move(freshAnimations);

    frameTheScene();
    // Reading the file again after an export keeps the view the user had, unless the scene is
    // another one now or nothing was there to look at before: where a pan or F left the centre
    // too, and how near that framing let the camera come.
    if (!TarnView::boundsChangedALot(boundsBefore, framedBounds) && orbitCamera->upAxis() == upBefore)
    {
        orbitCamera->frame(centreBefore, OrbitRules::widest(limitsBefore, orbitCamera->distanceLimits()));
        orbitCamera->restore(pose);
    }
    for (ViewAid aid : aidsOn)
        viewAids->toggle(aid);
    // So does the scene's camera the user looked through, while the scene still has it.
    if (!cameraBefore.empty() && sceneManager->hasCamera(cameraBefore))
        lookThrough(sceneManager->getCamera(cameraBefore));
    // What the user picked and hid stays picked and hidden where the node is still there.
    if (!selectedNode.empty() && !sceneManager->hasSceneNode(selectedNode))
        selectedNode.clear();
    std::set<std::string> stillHidden;
    for (const std::string& name : hiddenNodes)
        if (sceneManager->hasSceneNode(name))
        {
            sceneManager->getSceneNode(name)->setVisible(false, true);
            stillHidden.insert(name);
        }
    hiddenNodes = std::move(stillHidden);
    if (!selectedNode.empty())
        sceneManager->getSceneNode(selectedNode)->showBoundingBox(true);
    notice.reset();
    if (frameTrace)
        frameTrace->note("reloaded");
    tellPageTheScene();
}

void Tarnvale::showReloadFailure(const std::string& description, const Ogre::Exception& error,
                                 const Tarn::TarnSceneLocation& place)
{
    // A file caught half-way through an export: the scene shown stays, and the menu says why
    // until the next load.
    const std::string text = "The scene could not be read again: " + description;
    notice = PageWarning{text, place.IsKnown() ? Tarn::FormatLocation(place) : std::string()};
    std::cerr << "tarnvale: " << TarnView::errorText(text, place) << std::endl;
    TarnView::logError(error, place);
    tellPageTheNotice();
}

void Tarnvale::startWatching()
{
    watching = options.watchFiles;
    std::set<std::string> ownFiles{absolutePath(paths.logFile), absolutePath(paths.configFile)};
    for (const std::string& picture : {options.screenshotFile, options.screenshotWithMenuFile})
        if (!picture.empty())
            ownFiles.insert(absolutePath(picture));
    if (const char* traceFile = std::getenv(frameTraceVariable))
        ownFiles.insert(absolutePath(traceFile));
    watch = std::make_unique<SceneWatch>(loadRequest().folders, std::move(ownFiles));
    for (const std::string& problem : watch->problems())
        std::cerr << "tarnvale: " << problem << std::endl;
}

void Tarnvale::reloadWhenFilesSettle()
{
    const SceneWatch::Clock::time_point now = SceneWatch::Clock::now();
    watch->take(now);
    if (watch->settled(now) && watching)
    {
        if (frameTrace)
            frameTrace->note("files changed");
        reloadRequested = true;
    }
}

void Tarnvale::toggleWatching()
{
    watching = !watching;
    tellPageTheWatch();
}

} // namespace OgreBites
