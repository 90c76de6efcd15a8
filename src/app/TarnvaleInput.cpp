// Keyboard and mouse: devices from the render window, and where each event goes.
#include "Tarnvale.h"

#include "OrbitCamera.h"

#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>
#include <OgreOverlayContainer.h>

namespace OgreBites {

void Tarnvale::setupInput()
{
    // The handle is written through an untyped pointer, so this variable must be wide enough to
    // hold one; OIS then takes it as decimal text.
    size_t windowHandle = 0;
    window->getCustomAttribute("WINDOW", &windowHandle);
    OIS::ParamList parameters;
    parameters.insert({"WINDOW", Ogre::StringConverter::toString(windowHandle)});
    inputManager = OIS::InputManager::createInputSystem(parameters);
    createInputDevices();
}

void Tarnvale::createInputDevices()
{
    // The true asks for buffered input: events wait until frameStarted calls capture(), which runs
    // the handlers below. So the cursor and web view, made later in run(), exist before mouseMoved
    // uses them.
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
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
    centreBesideThePanel();
    if (mouse == nullptr)
        return;
    // The bounds within which the input library keeps the absolute pointer position.
    const OIS::MouseState& state = mouse->getMouseState();
    // OIS declares both fields mutable, so they can be set through the const reference.
    state.width = static_cast<int>(renderWindow->getWidth());
    state.height = static_cast<int>(renderWindow->getHeight());
}

bool Tarnvale::keyPressed(const OIS::KeyEvent& event)
{
    // A key that handleViewKey takes never reaches the switch.
    if (handleViewKey(event.key))
        return true;
    switch (event.key)
    {
    case OIS::KC_ESCAPE:
        // Only sets a flag: isLastFrame reads it, and frameEnded stops the loop once the current
        // frame is done.
        quitRequested = true;
        break;
    case OIS::KC_1:
        animations.resume(animations.primary());
        break;
    case OIS::KC_2:
        animations.pause(animations.primary());
        break;
    default:
        break;
    }
    return true;
}

bool Tarnvale::keyReleased(const OIS::KeyEvent&)
{
    return true;
}

bool Tarnvale::mouseMoved(const OIS::MouseEvent& event)
{
    const OIS::MouseState& state = event.state;
    cursorElement->setPosition(static_cast<Ogre::Real>(state.X.abs),
                               static_cast<Ogre::Real>(state.Y.abs));
    // The button calls below carry no position, so the page has to learn it from here.
    webView->injectMouseMove(state.X.abs, state.Y.abs);
    orbitCamera->mouseMoved(event);
    return true;
}

bool Tarnvale::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id)
{
    if (id == OIS::MB_Left)
        webView->injectMouseDown(WebUi::WebView::LEFT_MOUSE_BTN);
    else if (id == OIS::MB_Right)
        orbitCamera->rotating = true;
    return true;
}

// No test of the pointer's position here, so a rotation begun with the right button also ends when
// it is released over the menu.
bool Tarnvale::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id)
{
    if (id == OIS::MB_Left)
        webView->injectMouseUp(WebUi::WebView::LEFT_MOUSE_BTN);
    else if (id == OIS::MB_Right)
        orbitCamera->rotating = false;
    return true;
}

} // namespace OgreBites
