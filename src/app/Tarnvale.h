// The viewer: owns the engine root and everything long-lived, and is the one listener for frame,
// window, keyboard, mouse and menu events. All of them arrive on the thread that calls run().
#pragma once

#include "CommandLine.h"
#include "LoadedScene.h"
#include "SceneAnimations.h"
#include "ScenePageData.h"
#include "ViewAids.h"
#include "ViewerKeys.h"
#include "ViewerPaths.h"

#include <WebUi.h>

#include <OgreAxisAlignedBox.h>
#include <OgreWindowEventUtilities.h>
#include <OgreFrameListener.h>
#include <OgreTexture.h>

#include <OIS.h>

#include <functional>
#include <memory>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class OrbitCamera;

namespace Tarn {
class TarnScene;
struct TarnSceneLocation;
}

namespace Ogre {
class OverlaySystem;
class Overlay;
class OverlayContainer;
class OverlayElement;
}

namespace TarnView {
class ShaderSystem;
}

namespace OgreBites {

class EngineRoot;
class FrameTrace;
class SceneWatch;

class Tarnvale : public Ogre::FrameListener,
                 public OgreBites::WindowEventListener,
                 public OIS::KeyListener,
                 public OIS::MouseListener,
                 public WebUi::WebViewListener,
                 public WebUi::WebCoreListener
{
public:
    /// Creates nothing yet. When the scene fails to load, run() leaves the place in the scene
    /// file in sceneFailure before the error leaves it.
    Tarnvale(const ViewerOptions& options, Tarn::TarnSceneLocation& sceneFailure);
    ~Tarnvale() override;

    Tarnvale(const Tarnvale&) = delete;
    Tarnvale& operator=(const Tarnvale&) = delete;

    /// Start-up, render loop and configuration save. Returns early, saving nothing, when the
    /// set-up dialog is cancelled. Engine and input errors leave it as exceptions.
    void run();

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void windowResized(Ogre::RenderWindow* renderWindow) override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;

    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;

    void onCallback(WebUi::WebView* caller, const std::wstring& objectName,
                    const std::wstring& callbackName,
                    const std::vector<std::wstring>& args) override;
    void onFinishLoading(WebUi::WebView* caller) override;
    void onWebProcessTerminated(WebUi::WebView* caller) override;
    /// A note of the web layer (a menu page that did not load, a refused load): one line to
    /// standard error and to the engine's log.
    void onLogMessage(int level, const std::wstring& message) override;

private:
    /// The menu's commands: Raise plays "anim" forwards, Lower backwards; both switch it on.
    void onScriptCallback(const std::wstring& objectName, const std::wstring& callbackName);

    enum class SavedSetup { Restored, Missing, Unusable };

    bool chooseRenderSetup();
    SavedSetup restoreSavedSetup();
    bool showSetupDialog();
    bool showsBundledScene() const { return options.sceneFile.empty(); }
    void addResourceGroup(const std::vector<std::string>& folders, const Ogre::String& group);

    // Loading and reading again (TarnvaleLoad.cpp).
    /// A new scene manager and camera, with the next group name.
    std::unique_ptr<LoadedScene> makeScene();
    LoadedScene::Request loadRequest() const;
    /// Reads the scene into it, with a progress bar when that takes long.
    void loadInto(LoadedScene& loaded);
    /// The animations the menu and keys drive; the engine's error when the bundled scene has no
    /// "anim".
    SceneAnimations animationsOf(Ogre::SceneManager& manager) const;
    void showFirstScene();
    /// Loads a new copy beside the one shown and shows it only when it loaded.
    void reloadScene();
    void showReloadedScene(std::unique_ptr<LoadedScene> fresh, SceneAnimations freshAnimations);
    void showReloadFailure(const std::string& description, const Ogre::Exception& error,
                           const Tarn::TarnSceneLocation& place);
    void startWatching();
    void reloadWhenFilesSettle();
    void toggleWatching();

    void setupInput();
    void createInputDevices();
    void destroyInputDevices();
    /// Where the pointer of a mouse event is, in window pixels.
    static std::pair<int, int> pointerOf(const OIS::MouseState& state);
    /// Whether the menu page, rather than the 3D view, takes the pointer there: where the page
    /// covers the view, and anywhere while a left-button drag that began on it goes on.
    bool menuOwnsPointerAt(int x, int y) const;
    void turnTheWheel(int x, int y, int wheelUnits);
    /// The middle button, or the right one with Shift, over a scene of the user's.
    bool startsAPan(OIS::MouseButtonID id) const;

    void setupOverlays();
    /// Tab: the whole menu out of the way and back; the view is centred on what is left free.
    void toggleMenu();
    bool menuShown() const;
    /// The page laid out again for the window's size, its texture and panel with it.
    void resizeMenu();
    void updateMenuTexture();
    void setupWebMenu();
    void destroyWebMenu();
    void showAnimationStatus(const std::string& name);

    // The menu made from a scene (TarnvaleSceneMenu.cpp).
    void setupScenePage();
    void onScenePageCall(const std::string& callback, const std::vector<std::string>& args);
    void selectNode(const std::string& name);
    /// Takes the box off the node selected until now.
    void unmarkSelection();
    void toggleNodeVisible(const std::string& name);
    void tellPage(const std::string& function, const std::string& argument);
    void runInPage(const std::string& script);
    void tellPageTheScene();
    void tellPageTheSelection();
    void tellPageTheHiddenNodes();
    /// The page's View buttons, made from the table of view aids.
    void tellPageTheViewAids();
    void tellPageTheViewFlags();
    void tellPageTheCamera();
    void tellPageTheStats(Ogre::Real seconds);
    void tellPageTheNotice();
    void tellPageTheWatch();
    /// The word the menu page takes for the status: the lift's page has its own.
    std::wstring statusWordFor(PlayStatus status) const;

    void stepAnimations(Ogre::Real seconds);

    // The aids of a scene viewer (TarnvaleView.cpp): framing, view aids, cameras, pictures,
    // reload.
    void frameTheScene();
    void centreBesideThePanel();
    /// The share of the window's width on the left that the menu's panel covers; 0 while the
    /// menu is hidden or has no panel.
    Ogre::Real panelShare() const;
    /// Width over height of the part of the view the menu leaves free: what framing fits.
    Ogre::Real freeAspect() const;
    /// What a key of the table of keys (ViewerKeys.h) does.
    void carryOut(KeyCommand command);

    // Looking into the scene (TarnvaleInspect.cpp): picking, framing, the up axis.
    /// Selects the node of the part under the window's pixel, or clears the selection.
    void pickAt(int x, int y);
    void clearSelection();
    /// F: the orbit on the selected node, or on the whole scene when none is.
    void frameSelection();
    void frameNode(const std::string& name);
    /// The bounds the start framing covers, never null.
    Ogre::AxisAlignedBox framingBounds() const;
    /// The user's choice (U) or else the file's; the bundled assembly keeps its file's.
    bool viewUpIsZ() const;
    void startOrbit(const Ogre::AxisAlignedBox& bounds);
    void lookFromAbove();
    void toggleUpAxis();
    void tellPageTheUpAxis();
    void toggleViewAid(ViewAid aid);
    /// Every camera but the viewer's own, in name order.
    std::vector<Ogre::Camera*> sceneCameras() const;
    void cycleCamera();
    /// The viewport shows the scene through the camera from now on.
    void lookThrough(Ogre::Camera* camera);

    // Pictures (TarnvalePictures.cpp).
    /// What a picture holds: the 3D view alone, centred on the whole picture, or what the window
    /// shows; never the cursor.
    enum class PictureKind { Scene, Window };
    /// P saves the scene, Shift+P the window.
    void askForPicture(PictureKind kind);
    void saveRequestedPicture();
    void writeClosingPictures();
    /// Draws the frame once more in the picture's form, lets `write` write it and draws the
    /// frame again as it was, all before the swap, so that the window never shows the picture's
    /// form. Gives what `write` gives: the file's name.
    std::string drawPicture(PictureKind kind, const std::function<std::string()>& write);
    bool isLastFrame() const;
    /// Whether a picture with the menu still waits for the loaded page to be drawn once.
    bool waitsForTheMenu() const;
    void traceFrame(Ogre::Real seconds);

    // Made before the root and gone after it, so that the engine's log stays off the console.
    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<EngineRoot> root;
    Ogre::RenderWindow* window = nullptr;
    // The scene shown; sceneManager and mainCamera are its manager and its camera "MainCam".
    std::unique_ptr<LoadedScene> shown;
    unsigned loadsMade = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    OIS::InputManager* inputManager = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    bool quitRequested = false;
    // Set while the left button, pressed over the menu, is held.
    bool leftDragInMenu = false;
    Ogre::Overlay* cursorOverlay = nullptr;
    Ogre::OverlayContainer* cursorElement = nullptr;
    Ogre::Overlay* menuOverlay = nullptr;
    Ogre::OverlayElement* menuPanel = nullptr;
    Ogre::TexturePtr menuTexture;
    // Set once the page's web process has gone: its last picture is not shown again.
    bool pageGone = false;
    std::unique_ptr<WebUi::WebCore> webCore;
    WebUi::WebView* webView = nullptr;
    std::unique_ptr<OrbitCamera> orbitCamera;
    SceneAnimations animations;
    Ogre::Camera* mainCamera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    std::unique_ptr<ViewAids> viewAids;
    // Asked for inside input handling, carried out where the frame allows it.
    std::optional<PictureKind> pictureRequested;
    bool reloadRequested = false;
    // The bounds the camera was framed on, over the whole of the scene's node animations; null
    // when the scene showed nothing.
    Ogre::AxisAlignedBox framedBounds;
    // Whether the user stood the view on Z (U); kept over reloads. Unset: as the file says.
    std::optional<bool> upIsZChoice;
    // The button that pans while it is held: the middle one, or the right one pressed with Shift.
    std::optional<OIS::MouseButtonID> panButton;
    // Changes to the scene's files, and whether they are read again by themselves.
    std::unique_ptr<SceneWatch> watch;
    bool watching = false;
    bool reloading = false;
    // The scene page's state: the node picked in its tree, the nodes hidden from it, why the last
    // reload failed (kept until the next load), and the time since the stats were last sent.
    std::string selectedNode;
    std::set<std::string> hiddenNodes;
    std::optional<PageWarning> notice;
    Ogre::Real secondsSinceStats = 0;
    unsigned long framesSinceStats = 0;

    // The flags, what OGRE 1.12 needs besides the root, the scene object (released before the
    // root) and the test trace.
    ViewerOptions options;
    ViewerPaths paths;
    Tarn::TarnSceneLocation& sceneFailure;
    std::unique_ptr<TarnView::ShaderSystem> shaderSystem;
    std::unique_ptr<Ogre::OverlaySystem> overlaySystem;
    std::unique_ptr<FrameTrace> frameTrace;
    unsigned long framesRendered = 0;
    bool lastFrame = false;
    unsigned long menuUploads = 0;
    /// The uploads of the menu's picture made before its page had loaded.
    std::optional<unsigned long> uploadsBeforePageLoaded;
    std::chrono::steady_clock::time_point lastMenuUpload;
    std::optional<std::chrono::steady_clock::time_point> frameLimitReachedAt;
};

} // namespace OgreBites
