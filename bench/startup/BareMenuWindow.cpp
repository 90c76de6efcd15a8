// The reference for the viewer's start-up: a bare OGRE window that shows nothing but the menu
// page, set up the way the viewer sets it up (same plugins.cfg and ogre.cfg, same web view and
// menu texture), writing the viewer's frame trace. No scene, no input, no camera control.
// Run it like the viewer, in a folder with plugins.cfg, ogre.cfg and media/:
//   tarn_bare_menu_window --frames N
#include "FrameTrace.h"
#include "MenuTexture.h"

#include <WebUi.h>

#include <Ogre.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreOverlaySystem.h>
#include <OgreWindowEventUtilities.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

// Run sets everything up and then stays in the render loop, which calls the three frame methods
// below: the first updates the page, the second counts and records the frame, the third decides
// whether to go on. The destructor also copes with a Run that gave up early, as what was not yet
// made is still null.
class BareMenuWindow : public Ogre::FrameListener
{
public:
    explicit BareMenuWindow(unsigned long frameLimit_) : frameLimit(frameLimit_) {}

    ~BareMenuWindow() override
    {
        // The viewer's order: web view and core, then overlays, then the root.
        if (view)
            view->destroy();
        core.reset();
        // The texture belongs to the engine's managers, so this reference has to go before the
        // root does.
        texture.reset();
        if (window)
            OgreBites::WindowEventUtilities::_removeRenderWindow(window);
        overlays.reset();
        root.reset();
    }

    bool Run()
    {
        // Made before the root, which then uses this log manager instead of creating its own.
        logs.createLog("Ogre.log", true, false);
        root = std::make_unique<Ogre::Root>("plugins.cfg", "ogre.cfg", "Ogre.log");
        if (!root->restoreConfig())
        {
            std::cerr << "tarn_bare_menu_window: no usable ogre.cfg here\n";
            return false;
        }
        window = root->initialise(true, "RenderWindow");
        OgreBites::WindowEventUtilities::_addRenderWindow(window);
        // Needs the root, and has to exist before the resource groups are initialised and before
        // ShowMenuOverlay asks for the overlay manager. As a render queue listener it gets the
        // overlays drawn with the scene.
        overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::SceneManager* sceneManager = root->createSceneManager();
        sceneManager->addRenderQueueListener(overlays.get());
        // The scene is empty, but without a camera and a viewport the window would draw nothing,
        // overlays included.
        window->addViewport(sceneManager->createCamera("MainCam"), 0, 0, 0, 1, 1);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        ShowMenuOverlay();
        LoadPage();
        trace = OgreBites::FrameTrace::fromEnvironment();
        root->addFrameListener(this);
        // Returns only when rendering ends, for instance because a frame method returned false.
        root->startRendering();
        return true;
    }

private:
    // Texture and panel take the window's size in pixels, as the web view does in LoadPage, so
    // that one page pixel falls on one screen pixel. All are sized once, at the start.
    void ShowMenuOverlay()
    {
        auto& overlayManager = Ogre::OverlayManager::getSingleton();
        Ogre::Overlay* overlay = overlayManager.create("MenuLayer");
        texture = MenuTexture::create("menuTexture", window->getWidth(), window->getHeight());
        Ogre::OverlayElement* panel = overlayManager.createOverlayElement("Panel", "Menu");
        panel->setMetricsMode(Ogre::GMM_PIXELS);
        panel->setMaterial(MenuTexture::createMaterial("MenuMaterial", texture));
        panel->setDimensions(static_cast<Ogre::Real>(window->getWidth()), static_cast<Ogre::Real>(window->getHeight()));
        overlay->add2D(static_cast<Ogre::OverlayContainer*>(panel));
        overlay->show();
    }

    void LoadPage()
    {
        core = std::make_unique<WebUi::WebCore>(L"", L"", L"", L"", 2, true, 0, "");
        core->setBaseDirectory(WebUi::getCurrentWorkingDirectory() + L"/media/html_gui/");
        view = core->createWebView(static_cast<int>(window->getWidth()), static_cast<int>(window->getHeight()), true,
                                   true, 90);
        view->loadFile(L"modal_tree.html", L"");
        // The page's script talks to this object; without it the page would run differently.
        view->createObject(L"Client");
        view->setObjectCallback(L"Client", L"requestUp");
        view->setObjectCallback(L"Client", L"requestDown");
    }

    // Messages come first, since they may close the window. The page is updated next and its new
    // picture uploaded last, so that it is shown in this very frame.
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        OgreBites::WindowEventUtilities::messagePump();
        if (window->isClosed())
            return false;
        core->update();
        if (MenuTexture::upload(*view, *texture))
            ++uploads;
        return true;
    }

    bool frameRenderingQueued(const Ogre::FrameEvent&) override
    {
        ++frames;
        if (trace)
        {
            OgreBites::FrameRecord record;
            record.frame = frames;
            // A running total, not the uploads of this frame: a frame in which the page did not
            // change repeats the number of the one before.
            record.menuUploads = uploads;
            record.menuShown = true;
            trace->record(record);
        }
        return true;
    }

    // The count was already raised for this frame, so a limit of 100 stops after the 100th. A
    // limit of 0 still draws one frame.
    bool frameEnded(const Ogre::FrameEvent&) override { return frames < frameLimit && !window->isClosed(); }

    unsigned long frameLimit;
    unsigned long frames = 0;
    unsigned long uploads = 0;
    // Declared before the root, so it is destroyed after it and the engine can log during its own
    // shutdown.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    std::unique_ptr<Ogre::OverlaySystem> overlays;
    Ogre::TexturePtr texture;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
    std::unique_ptr<OgreBites::FrameTrace> trace;
};

} // namespace

int main(int argc, char** argv)
{
    unsigned long frames = 100;
    for (int i = 1; i < argc; ++i)
    {
        // A final --frames without a number fails this test and ends in the usage message. The
        // option --restore-config is accepted but changes nothing, because Run restores the saved
        // configuration in any case.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::strtoul(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--restore-config") != 0)
        {
            std::cerr << "usage: tarn_bare_menu_window [--restore-config] [--frames N]\n";
            return 2;
        }
    }
    // If set-up or rendering throws, the window object is destroyed, in its usual order, before
    // the handler prints the message.
    try
    {
        BareMenuWindow window(frames);
        return window.Run() ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::cerr << "tarn_bare_menu_window: " << error.what() << "\n";
        return 1;
    }
}
