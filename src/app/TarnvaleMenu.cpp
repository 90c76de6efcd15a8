// The HTML menu over the 3D view: overlays and cursor, the texture that carries the page, the
// web view, and the two commands the page sends.
#include "Tarnvale.h"

#include "MenuCommand.h"
#include "MenuTexture.h"
#include "ScenePageData.h"

#include <WideString.h>

#include <OgreAnimationState.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>

#include <iostream>

namespace OgreBites {

void Tarnvale::setupOverlays()
{
    auto& overlays = Ogre::OverlayManager::getSingleton();

    cursorOverlay = overlays.create("CursorLayer");
    cursorOverlay->setZOrder(200);
    cursorElement = static_cast<Ogre::OverlayContainer*>(
        overlays.createOverlayElementFromTemplate("Cursor", "Panel", "Cursor", false));
    cursorOverlay->add2D(cursorElement);
    cursorOverlay->show();

    menuOverlay = overlays.create("MenuLayer");
    menuOverlay->setZOrder(100);
    menuTexture = MenuTexture::create("menuTexture", window->getWidth(), window->getHeight());
    const Ogre::MaterialPtr material = MenuTexture::createMaterial("MenuMaterial", menuTexture);

    menuPanel = overlays.createOverlayElement("Panel", "Menu");
    menuPanel->setMetricsMode(Ogre::GMM_PIXELS);
    menuPanel->setMaterial(material);
    menuPanel->setDimensions(static_cast<Ogre::Real>(window->getWidth()),
                             static_cast<Ogre::Real>(window->getHeight()));
    menuPanel->setPosition(0, 0);
    menuOverlay->add2D(static_cast<Ogre::OverlayContainer*>(menuPanel));
    menuOverlay->show();
}

void Tarnvale::toggleMenu()
{
    if (pageGone)
        return;
    if (menuOverlay->isVisible())
        menuOverlay->hide();
    else
        menuOverlay->show();
    centreBesideThePanel();
}

bool Tarnvale::menuShown() const
{
    // Before the overlays exist the view is framed for the menu that is about to come.
    return menuOverlay == nullptr || menuOverlay->isVisible();
}

void Tarnvale::resizeMenu()
{
    if (webView == nullptr || window->getWidth() == 0 || window->getHeight() == 0)
        return;
    webView->resize(static_cast<int>(window->getWidth()), static_cast<int>(window->getHeight()));
    MenuTexture::resize(*menuTexture, window->getWidth(), window->getHeight());
    menuPanel->setDimensions(static_cast<Ogre::Real>(window->getWidth()),
                             static_cast<Ogre::Real>(window->getHeight()));
}

void Tarnvale::updateMenuTexture()
{
    if (MenuTexture::upload(*webView, *menuTexture))
    {
        ++menuUploads;
        lastMenuUpload = std::chrono::steady_clock::now();
    }
}

void Tarnvale::setupWebMenu()
{
    webCore = std::make_unique<WebUi::WebCore>(L"", L"", L"", L"", 2, true, 0, "");
    webCore->setLogListener(this);
    // A relative folder is taken from the working folder.
    webCore->setBaseDirectory(WebUi::fromUtf8(paths.media("html_gui") + "/"));
    webView = webCore->createWebView(static_cast<int>(window->getWidth()),
                                     static_cast<int>(window->getHeight()), true, true, 90);
    webView->setListener(this);
    if (!showsBundledScene())
    {
        setupScenePage();
        return;
    }
    webView->loadFile(L"modal_tree.html", L"");
    webView->createObject(menuObjectName);
    webView->setObjectCallback(menuObjectName, raiseCallbackName);
    webView->setObjectCallback(menuObjectName, lowerCallbackName);
}

void Tarnvale::destroyWebMenu()
{
    if (webView != nullptr)
        webView->destroy();
    webView = nullptr;
    webCore.reset();
}

void Tarnvale::onCallback(WebUi::WebView*, const std::wstring& objectName,
                          const std::wstring& callbackName, const std::vector<std::wstring>& args)
{
    if (showsBundledScene())
    {
        onScriptCallback(objectName, callbackName);
        return;
    }
    if (objectName != menuObjectName)
        return;
    std::vector<std::string> texts;
    for (const std::wstring& arg : args)
        texts.push_back(WebUi::toUtf8(arg));
    onScenePageCall(WebUi::toUtf8(callbackName), texts);
}

void Tarnvale::onScriptCallback(const std::wstring& objectName, const std::wstring& callbackName)
{
    const MenuCommand command = menuCommand(objectName, callbackName);
    if (command == MenuCommand::None)
        return;
    animations.play(animations.primary(), command == MenuCommand::Raise);
}

void Tarnvale::showAnimationStatus(const std::string& name)
{
    const std::string word = WebUi::toUtf8(statusWordFor(animations.find(name)->status));
    if (showsBundledScene())
        runInPage(pageCall("setStatus", jsonString(word)));
    else
        tellPage("setAnimation", animationArgument(name, word));
}

std::wstring Tarnvale::statusWordFor(PlayStatus status) const
{
    return showsBundledScene() ? liftStatusWord(status) : sceneStatusWord(status);
}

void Tarnvale::onFinishLoading(WebUi::WebView*)
{
    uploadsBeforePageLoaded = menuUploads;
    // A scene's page is told the view aids the viewer has, which no load changes, and everything
    // of the scene, each animation's status among it; the lift's page only needs a change made
    // before the page was there.
    if (!showsBundledScene())
    {
        tellPageTheViewAids();
        tellPageTheScene();
        return;
    }
    for (const SceneAnimations::Animation& animation : animations.all())
        if (animation.status != PlayStatus::Ready)
            showAnimationStatus(animation.name());
}

void Tarnvale::onLogMessage(int level, const std::wstring& message)
{
    // The viewer goes on without its menu; this line is where a missing menu says why.
    const std::string line = "tarnvale: menu: " + WebUi::toUtf8(message);
    std::cerr << line << std::endl;
    if (level == 1)
        Ogre::LogManager::getSingleton().logError(line);
    else
        Ogre::LogManager::getSingleton().logMessage(line);
}

void Tarnvale::onWebProcessTerminated(WebUi::WebView*)
{
    // The page is gone for good: hide its last picture rather than leave controls on screen
    // that no longer answer. The scene, camera and keys go on as before.
    pageGone = true;
    menuOverlay->hide();
    centreBesideThePanel();
}

} // namespace OgreBites
