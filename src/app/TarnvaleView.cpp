// What a viewer of exported scenes offers besides the menu: the camera framed on the scene, the
// view aids, the scene's own cameras and reading the file again.
#include "Tarnvale.h"

#include "OrbitCamera.h"
#include "ResourceGroups.h"
#include "ScenePageData.h"
#include "ViewCentre.h"

#include <Ogre.h>
#include <Tarn/TarnScene.h>
#include <Tarn/TarnSourceLocation.h>
#include <view/SceneFraming.h>

#include <algorithm>
#include <optional>

namespace OgreBites {

namespace {

// The scene page's panel and its margin on the left of the window (scene_menu.css).
constexpr Ogre::Real scenePanelPixels = 330;

} // namespace

void Tarnvale::frameTheScene()
{
    // The bundled assembly keeps its own fixed framing whatever its animation does.
    framedBounds = showsBundledScene() ? TarnView::shownBounds(sceneManager)
                                       : TarnView::shownBoundsOverAnimations(sceneManager);
    const Ogre::AxisAlignedBox bounds = framingBounds();
    const Ogre::Real size = bounds.getSize().length();
    if (showsBundledScene())
    {
        // The assembly's own framing: the origin, 1000 to 2000.
        orbitCamera = std::make_unique<OrbitCamera>(mainCamera);
    }
    else
    {
        startOrbit(bounds);
    }
    centreBesideThePanel();
    viewAids = std::make_unique<ViewAids>(*sceneManager, *mainCamera, size, viewUpIsZ());
}

void Tarnvale::centreBesideThePanel()
{
    centreRightOf(*mainCamera, panelShare());
}

Ogre::Real Tarnvale::panelShare() const
{
    if (showsBundledScene() || window->getWidth() == 0 || !menuShown())
        return 0;
    // The scene's menu covers the left of the window, so the picture's centre moves to the middle
    // of the rest.
    return std::min<Ogre::Real>(scenePanelPixels / static_cast<Ogre::Real>(window->getWidth()), 0.5f);
}

Ogre::Real Tarnvale::freeAspect() const
{
    return mainCamera->getAspectRatio() * (1 - panelShare());
}

void Tarnvale::carryOut(KeyCommand command)
{
    switch (command)
    {
    case KeyCommand::ToggleMenu:
        toggleMenu();
        break;
    case KeyCommand::SaveScene:
        askForPicture(PictureKind::Scene);
        break;
    case KeyCommand::SaveWindow:
        askForPicture(PictureKind::Window);
        break;
    case KeyCommand::Reload:
        reloadRequested = true;
        break;
    case KeyCommand::FrameSelection:
        frameSelection();
        break;
    case KeyCommand::ToggleUpAxis:
        toggleUpAxis();
        break;
    case KeyCommand::NextCamera:
        cycleCamera();
        break;
    case KeyCommand::ResumeFirstAnimation:
        animations.resume(animations.primary());
        break;
    case KeyCommand::PauseFirstAnimation:
        animations.pause(animations.primary());
        break;
    case KeyCommand::Quit:
        quitRequested = true;
        break;
    }
}

void Tarnvale::toggleViewAid(ViewAid aid)
{
    viewAids->toggle(aid);
    centreBesideThePanel();
    tellPageTheViewFlags();
}

std::vector<Ogre::Camera*> Tarnvale::sceneCameras() const
{
    std::vector<Ogre::Camera*> cameras;
    for (const auto& entry : sceneManager->getCameras())
        if (entry.second != mainCamera)
            cameras.push_back(entry.second);
    return cameras;
}

void Tarnvale::cycleCamera()
{
    // The scene's cameras in name order, then the orbit camera again.
    std::vector<Ogre::Camera*> cameras{mainCamera};
    for (Ogre::Camera* camera : sceneCameras())
        cameras.push_back(camera);
    const auto current = std::find(cameras.begin(), cameras.end(), viewport->getCamera());
    const size_t next = current == cameras.end() ? 0 : (current - cameras.begin() + 1) % cameras.size();
    lookThrough(cameras[next]);
    tellPageTheCamera();
    tellPageTheViewFlags();
}

void Tarnvale::lookThrough(Ogre::Camera* camera)
{
    // As the orbit camera does, a scene's camera takes the viewport's shape from the viewport,
    // now and whenever the window changes size, whatever aspect its file gave it.
    camera->setAutoAspectRatio(true);
    viewport->setCamera(camera);
    viewAids->lookThrough(*camera);
}

} // namespace OgreBites
