// Keyboard and mouse: devices from the render window, and where each event goes.
#include "Tarnvale.h"

#include "OrbitCamera.h"
#include "PointerPlace.h"

#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreViewport.h>

namespace OgreBites {

namespace {

// OIS 1.3 on X11 starts its absolute position at (0, 0) while it takes the pointer to be at
// (6, 6) of the window, and from then on adds up the motion; without a grab it never clamps nor
// warps, so the real pointer is always this far further.
constexpr int oisPointerLag = 6;

} // namespace

void Tarnvale::setupInput()
{
    size_t windowHandle = 0;
    window->getCustomAttribute("WINDOW", &windowHandle);
    OIS::ParamList parameters;
    parameters.insert({"WINDOW", Ogre::StringConverter::toString(windowHandle)});
    // The input library's default grabs the whole display's pointer and keyboard: no other
    // program would get a click or a key while the viewer runs. Without the grab, X still sends
    // the window the motion of a drag that leaves it while a button is held. The system cursor
    // is hidden over the window only, where the viewer draws its own.
    parameters.insert({"x11_mouse_grab", "false"});
    parameters.insert({"x11_keyboard_grab", "false"});
    parameters.insert({"x11_mouse_hide", "true"});
    inputManager = OIS::InputManager::createInputSystem(parameters);
    createInputDevices();
}

void Tarnvale::createInputDevices()
{
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
    // The input library takes the pointer into the window when it makes the mouse, grab or no
    // grab: the user's pointer goes back to where it was once that warp has gone out.
    const PointerPlace pointerBefore = PointerPlace::of(*window);
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
    mouse->capture();
    pointerBefore.restore();
    keyboard->setEventCallback(this);
    mouse->setEventCallback(this);
}

void Tarnvale::destroyInputDevices()
{
    // The destructor also comes here when start-up stopped before setupInput.
    if (inputManager == nullptr)
        return;
    // Both devices go back to the manager that made them before it is destroyed itself.
    if (keyboard != nullptr)
        inputManager->destroyInputObject(keyboard);
    if (mouse != nullptr)
        inputManager->destroyInputObject(mouse);
    keyboard = nullptr;
    mouse = nullptr;
    OIS::InputManager::destroyInputSystem(inputManager);
    inputManager = nullptr;
}

void Tarnvale::windowResized(Ogre::RenderWindow* renderWindow)
{
    // The viewport has given the camera it shows the window's new shape already.
    centreBesideThePanel();
    resizeMenu();
    if (mouse == nullptr)
        return;
    // The bounds within which the input library keeps the absolute pointer position.
    const OIS::MouseState& state = mouse->getMouseState();
    state.width = static_cast<int>(renderWindow->getWidth());
    state.height = static_cast<int>(renderWindow->getHeight());
}

bool Tarnvale::keyPressed(const OIS::KeyEvent& event)
{
    if (const std::optional<ViewAid> aid = viewAidForKey(event.key))
        toggleViewAid(*aid);
    else if (const std::optional<KeyCommand> command =
                 keyCommandFor(event.key, keyboard->isModifierDown(OIS::Keyboard::Shift)))
        carryOut(*command);
    return true;
}

bool Tarnvale::keyReleased(const OIS::KeyEvent&)
{
    return true;
}

std::pair<int, int> Tarnvale::pointerOf(const OIS::MouseState& state)
{
    return {state.X.abs + oisPointerLag, state.Y.abs + oisPointerLag};
}

bool Tarnvale::menuOwnsPointerAt(int x, int y) const
{
    // The page is transparent outside its cards, so the alpha of its last frame at the pointer
    // tells a card from the scene behind it: right for any layout and on both pages, with
    // nothing for a page to report (rectangles sent by the page would go stale with every
    // fold, scroll or resize until it sent them again), and at most a frame old.
    return leftDragInMenu || (menuOverlay->isVisible() && webView->isOpaqueAt(x, y));
}

void Tarnvale::turnTheWheel(int x, int y, int wheelUnits)
{
    if (wheelUnits == 0)
        return;
    if (menuOwnsPointerAt(x, y))
        webView->injectMouseWheel(wheelUnits);
    else
        orbitCamera->zoomByWheel(wheelUnits);
}

bool Tarnvale::mouseMoved(const OIS::MouseEvent& event)
{
    const auto [x, y] = pointerOf(event.state);
    cursorElement->setPosition(static_cast<Ogre::Real>(x), static_cast<Ogre::Real>(y));
    webView->injectMouseMove(x, y);
    orbitCamera->turnBy(event.state);
    if (panButton)
        orbitCamera->panBy(event.state, viewport->getActualHeight());
    turnTheWheel(x, y, event.state.Z.rel);
    return true;
}

// The input library reports a press before the motion that led to it: the page hears where the
// button went down first, or the click would land where the pointer was a frame ago.
bool Tarnvale::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    const auto [x, y] = pointerOf(event.state);
    webView->injectMouseMove(x, y);
    if (id == OIS::MB_Left)
    {
        leftDragInMenu = menuOwnsPointerAt(x, y);
        // A hidden menu's controls take no click.
        if (menuShown())
            webView->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
        if (!leftDragInMenu)
            pickAt(x, y);
    }
    else if (leftDragInMenu)
    {
        return true;
    }
    else if (startsAPan(id))
    {
        panButton = id;
    }
    else if (id == OIS::MB_Right)
    {
        orbitCamera->rotating = true;
    }
    return true;
}

bool Tarnvale::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    const auto [x, y] = pointerOf(event.state);
    webView->injectMouseMove(x, y);
    if (id == OIS::MB_Left)
    {
        webView->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
        leftDragInMenu = false;
    }
    else if (id == OIS::MB_Right)
    {
        orbitCamera->rotating = false;
    }
    if (panButton == id)
        panButton.reset();
    return true;
}

bool Tarnvale::startsAPan(OIS::MouseButtonID id) const
{
    // The bundled assembly's orbit keeps its centre on the origin.
    if (showsBundledScene())
        return false;
    return isPanButton(id, keyboard->isModifierDown(OIS::Keyboard::Shift));
}

} // namespace OgreBites
