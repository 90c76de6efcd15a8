#include "Tarnvale.h"

#include "FrameTrace.h"
#include "OrbitCamera.h"
#include "view/ShaderSystem.h"

#include <OgreBitesConfigDialog.h>
#include <Ogre.h>
#include <OgreOverlay.h>
#include <OgreOverlaySystem.h>
#include <Tarn/TarnScene.h>

#include <iostream>

#include <X11/Xlib.h>

namespace OgreBites {

namespace {

constexpr const char* sceneFileName = "1.scene";
constexpr const char* sceneGroup = "Essential";
constexpr const char* overlayGroup = "Overlays";
constexpr const char* raiseLowerAnimationName = "anim";

} // namespace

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
    // The engine owns the nodes that these two use; both go while the engine still runs.
    orbitCamera.reset();
    scene.reset();
    // Overlay system and shader generator hold engine singletons: deleting the root first
    // aborts.
    overlaySystem.reset();
    shaderSystem.reset();
    root.reset();
    logManager.reset();
}

void Tarnvale::run()
{
    requireDisplay();
    logManager = std::make_unique<Ogre::LogManager>();
    logManager->createLog("Ogre.log", true, false);
    root = std::make_unique<Ogre::Root>("plugins.cfg", "ogre.cfg", "Ogre.log");
    if (!chooseRenderSetup())
        return;
    window = root->initialise(true, "RenderWindow");
    // The message pump serves only the windows it was told about.
    WindowEventUtilities::_addRenderWindow(window);
    shaderSystem = std::make_unique<TarnView::ShaderSystem>();
    // Before any group is initialised, so that the overlay scripts are read.
    overlaySystem = std::make_unique<Ogre::OverlaySystem>();

    // The generic scene manager; selecting it by the old type mask is deprecated.
    sceneManager = root->createSceneManager();
    sceneManager->addRenderQueueListener(overlaySystem.get());
    Ogre::Camera* camera = sceneManager->createCamera("MainCam");
    Ogre::Viewport* viewport = window->addViewport(camera, 0, 0, 0, 1, 1);
    shaderSystem->attach(sceneManager, viewport);

    addResourceGroup("media/models", sceneGroup);
    addResourceGroup("media/overlays", overlayGroup);
    loadScene();

    orbitCamera = std::make_unique<OrbitCamera>(camera);
    setupInput();
    setupOverlays();
    setupWebMenu();

    frameTrace = FrameTrace::fromEnvironment();
    root->addFrameListener(this);
    WindowEventUtilities::addWindowEventListener(window, this);
    windowResized(window);
    root->startRendering();
    root->saveConfig();
}

void Tarnvale::requireDisplay()
{
    // The GL render systems throw from their plug-in's start-up when there is no display; the
    // root then unloads that plug-in, and the exception's texts point into the unloaded code.
    // Checked here, the user gets a readable error instead of a crash.
    const char* name = XDisplayName(nullptr);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR,
                    std::string("Cannot open the X display '") + (name ? name : "") + "'",
                    "Tarnvale::requireDisplay");
    XCloseDisplay(display);
}

bool Tarnvale::chooseRenderSetup()
{
    const SavedSetup saved = restoreSavedSetup();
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

void Tarnvale::addResourceGroup(const Ogre::String& folder, const Ogre::String& group)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(folder, "FileSystem", group, false);
    groups.initialiseResourceGroup(group);
}

void Tarnvale::loadScene()
{
    scene = std::make_unique<Tarn::TarnScene>();
    try
    {
        scene->Load(sceneFileName, window, Tarn::TarnScene::DEFAULT_LIGHTING, sceneManager,
                    sceneManager->getRootSceneNode(), nullptr, sceneGroup);
    }
    catch (...)
    {
        sceneFailure = scene->GetFailureLocation();
        throw;
    }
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
    webCore->update();
    updateMenuTexture();
    return true;
}

bool Tarnvale::frameRenderingQueued(const Ogre::FrameEvent& event)
{
    orbitCamera->update(event.timeSinceLastFrame);
    stepRaiseLower(event.timeSinceLastFrame);
    updateMenuStatus();
    ++framesRendered;
    if (frameTrace)
        traceFrame(event.timeSinceLastFrame);
    // The back buffer holds the finished frame until the swap that follows this call.
    if (isLastFrame() && !options.screenshotFile.empty())
        window->writeContentsToFile(options.screenshotFile);
    return true;
}

bool Tarnvale::frameEnded(const Ogre::FrameEvent&)
{
    return !(isLastFrame() || window->isClosed());
}

bool Tarnvale::isLastFrame() const
{
    return quitRequested || (options.frameLimit && framesRendered >= *options.frameLimit);
}

Ogre::AnimationState* Tarnvale::raiseLowerAnimation() const
{
    return sceneManager->getAnimationState(raiseLowerAnimationName);
}

void Tarnvale::stepRaiseLower(Ogre::Real seconds)
{
    Ogre::AnimationState* animation = raiseLowerAnimation();
    if (animation->getEnabled())
        animation->addTime(playForward ? seconds : -seconds);
}

void Tarnvale::traceFrame(Ogre::Real seconds)
{
    const Ogre::AnimationState* animation = raiseLowerAnimation();
    FrameRecord record;
    record.frame = framesRendered;
    record.seconds = seconds;
    record.animationTime = animation->getTimePosition();
    record.animationEnabled = animation->getEnabled();
    record.playForward = playForward;
    record.menuStatus = menuStatusWord(menuStatusShown);
    record.menuUploads = menuUploads;
    record.menuShown = menuOverlay->isVisible();
    record.cameraDistance = orbitCamera->goalDistance();
    record.cameraPosition = orbitCamera->getCameraNode()->_getDerivedPosition();
    record.mouseWidth = mouse->getMouseState().width;
    record.mouseHeight = mouse->getMouseState().height;
    frameTrace->record(record);
}

} // namespace OgreBites
