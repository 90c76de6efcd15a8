#include "Tarnvale.h"

#include "EngineRoot.h"
#include "FrameTrace.h"
#include "OrbitCamera.h"
#include "ResourceGroups.h"
#include "SceneWatch.h"
#include "ViewerWindow.h"
#include "WindowFit.h"
#include "view/ShaderSystem.h"

#include <OgreBitesConfigDialog.h>
#include <Ogre.h>
#include <OgreOverlay.h>
#include <OgreOverlaySystem.h>
#include <Tarn/TarnScene.h>

#include <iostream>


namespace OgreBites {

Tarnvale::Tarnvale(const ViewerOptions& options_, Tarn::TarnSceneLocation& sceneFailure_)
    : options(options_), sceneFailure(sceneFailure_)
{
}

Tarnvale::~Tarnvale()
{
    destroyWebMenu();
    menuTexture.reset();
    if (window != nullptr)
    {
        WindowEventUtilities::removeWindowEventListener(window, this);
        WindowEventUtilities::_removeRenderWindow(window);
    }
    destroyInputDevices();
    // The engine owns the nodes that these use; all go while the engine still runs.
    orbitCamera.reset();
    viewAids.reset();
    shown.reset();
    // Overlay system and shader generator hold engine singletons: deleting the root first
    // aborts.
    overlaySystem.reset();
    shaderSystem.reset();
    root.reset();
    logManager.reset();
}

void Tarnvale::run()
{
    paths = findViewerPaths();
    logManager = std::make_unique<Ogre::LogManager>();
    logManager->createLog(paths.logFile, true, false);
    root = std::make_unique<EngineRoot>(paths.configFile, paths.logFile);
    root->loadPlugins(paths.pluginsFile);
    if (!chooseRenderSetup())
        return;
    window = openViewerWindow(*root, windowTitle(options.sceneFile), paths.media("icons"));
    // The message pump serves only the windows it was told about.
    WindowEventUtilities::_addRenderWindow(window);
    shaderSystem = std::make_unique<TarnView::ShaderSystem>();
    // Before any group is initialised, so that the overlay scripts are read.
    overlaySystem = std::make_unique<Ogre::OverlaySystem>();

    frameTrace = FrameTrace::fromEnvironment();
    addResourceGroup({paths.media("overlays")}, overlayGroup);
    showFirstScene();
    startWatching();

    setupInput();
    setupOverlays();
    setupWebMenu();

    root->addFrameListener(this);
    WindowEventUtilities::addWindowEventListener(window, this);
    windowResized(window);
    root->startRendering();
    root->saveConfig();
}

bool Tarnvale::chooseRenderSetup()
{
    presetFittingVideoModes(*root);
    const SavedSetup saved = restoreSavedSetup();
    chooseRenderSystemUnlessChosen(*root);
    if (options.restoreConfig && saved == SavedSetup::Restored)
        return true;
    if (options.restoreConfig && saved == SavedSetup::Missing)
        std::cerr << "tarnvale: no saved set-up in ogre.cfg; opening the set-up dialog" << std::endl;
    return showSetupDialog();
}

Tarnvale::SavedSetup Tarnvale::restoreSavedSetup()
{
    try
    {
        return root->restoreConfig() ? SavedSetup::Restored : SavedSetup::Missing;
    }
    catch (const Ogre::Exception& error)
    {
        // An option the render system does not know (a file from another engine version,
        // say): the user still gets to choose.
        std::cerr << "tarnvale: ogre.cfg cannot be used (" << error.getDescription()
                  << "); opening the set-up dialog" << std::endl;
        return SavedSetup::Unusable;
    }
}

bool Tarnvale::showSetupDialog()
{
    Ogre::ConfigDialog* dialog = getNativeConfigDialog();
    if (dialog == nullptr)
        return root->showConfigDialog(nullptr);
    // Not the engine's showConfigDialog: that saves ogre.cfg as soon as Accept is pressed, and a
    // run that fails later must leave the file as it was. The dialog starts from what
    // restoreSavedSetup read; the choice is saved when the render loop ends normally.
    return dialog->display();
}

void Tarnvale::addResourceGroup(const std::vector<std::string>& folders, const Ogre::String& group)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const std::string& folder : folders)
        groups.addResourceLocation(folder, "FileSystem", group, false);
    groups.initialiseResourceGroup(group);
}

bool Tarnvale::frameStarted(const Ogre::FrameEvent&)
{
    // OGRE 1.12's render loop no longer pumps the window's messages; without this a closed or
    // resized window would go unnoticed.
    WindowEventUtilities::messagePump();
    if (window->isClosed())
        return false;
    keyboard->capture();
    mouse->capture();
    reloadWhenFilesSettle();
    if (reloadRequested)
        reloadScene();
    webCore->update();
    updateMenuTexture();
    return true;
}

bool Tarnvale::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    orbitCamera->update(event.timeSinceLastFrame);
    stepAnimations(event.timeSinceLastFrame);
    ++framesRendered;
    if (options.frameLimit && framesRendered == *options.frameLimit)
        frameLimitReachedAt = std::chrono::steady_clock::now();
    if (frameTrace)
        traceFrame(event.timeSinceLastFrame);
    // An orthographic view's extents follow its window, which the distance sets; a perspective
    // view's stay as the last change of the window or the menu left them.
    if (viewAids->followDistance(orbitCamera->goalDistance()))
        centreBesideThePanel();
    tellPageTheStats(event.timeSinceLastFrame);
    // Decided once a frame, so that the frame that writes the closing pictures is the one that
    // ends; the back buffer holds the finished frame until the swap that follows this call.
    lastFrame = isLastFrame();
    if (lastFrame)
        writeClosingPictures();
    saveRequestedPicture();
    return true;
}

bool Tarnvale::frameEnded(const Ogre::FrameEvent&)
{
    return !(lastFrame || window->isClosed());
}

bool Tarnvale::isLastFrame() const
{
    if (quitRequested)
        return true;
    return options.frameLimit && framesRendered >= *options.frameLimit && !waitsForTheMenu();
}

bool Tarnvale::waitsForTheMenu() const
{
    // A small scene reaches its last frame before the web process has drawn the page with the
    // scene in it: a picture asked for with the menu waits until the loaded page was drawn and
    // then drew nothing new for a moment, but not for a page that never comes.
    constexpr std::chrono::seconds longestWait(20);
    constexpr std::chrono::milliseconds settled(250);
    if (options.screenshotWithMenuFile.empty() || pageGone)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (uploadsBeforePageLoaded && menuUploads > *uploadsBeforePageLoaded && now - lastMenuUpload >= settled)
        return false;
    return !frameLimitReachedAt || now - *frameLimitReachedAt < longestWait;
}

void Tarnvale::stepAnimations(Ogre::Real seconds)
{
    for (const std::string& name : animations.step(seconds))
        showAnimationStatus(name);
}

void Tarnvale::traceFrame(Ogre::Real seconds)
{
    // The trace follows the animation that keys 1 and 2 drive.
    const SceneAnimations::Animation* primary = animations.find(animations.primary());
    const Ogre::AnimationState* animation = primary ? primary->state : nullptr;
    FrameRecord record;
    record.frame = framesRendered;
    record.seconds = seconds;
    record.animationTime = animation ? animation->getTimePosition() : 0;
    record.animationRunning = primary && primary->running;
    record.playForward = !primary || primary->forward;
    record.menuStatus = statusWordFor(primary ? primary->status : PlayStatus::Ready);
    record.menuUploads = menuUploads;
    record.menuShown = menuOverlay->isVisible();
    record.cameraDistance = orbitCamera->goalDistance();
    record.cameraPosition = orbitCamera->getCameraNode()->_getDerivedPosition();
    record.orbitCentre = orbitCamera->orbitCentre();
    record.mouseWidth = mouse->getMouseState().width;
    record.mouseHeight = mouse->getMouseState().height;
    frameTrace->record(record);
}

} // namespace OgreBites
