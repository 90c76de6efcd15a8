// Pictures of the view: P, the menu's button and --screenshot save the 3D view alone; Shift+P and
// --screenshot-with-menu save what the window shows. The viewer's cursor is in neither.
#include "Tarnvale.h"

#include "ScenePageData.h"
#include "ViewCentre.h"

#include <Ogre.h>
#include <OgreOverlay.h>

#include <filesystem>
#include <iostream>

namespace OgreBites {

namespace {

constexpr const char* screenshotPrefix = "tarnvale-";

} // namespace

void Tarnvale::askForPicture(PictureKind kind)
{
    // Drawn where the frame allows it: the back buffer holds the finished frame only in
    // frameRenderingQueued.
    pictureRequested = kind;
}

void Tarnvale::saveRequestedPicture()
{
    if (!pictureRequested)
        return;
    const PictureKind kind = *pictureRequested;
    pictureRequested.reset();
    const std::string file =
        drawPicture(kind, [&] { return window->writeContentsToTimestampedFile(screenshotPrefix, ".png"); });
    const std::string path = std::filesystem::absolute(file).string();
    std::cout << "tarnvale: screenshot saved to " << path << std::endl;
    tellPage("showNote", jsonString("Screenshot saved: " + path));
}

void Tarnvale::writeClosingPictures()
{
    const auto writeTo = [&](const std::string& file) {
        return [this, file] {
            window->writeContentsToFile(file);
            return file;
        };
    };
    if (!options.screenshotFile.empty())
        drawPicture(PictureKind::Scene, writeTo(options.screenshotFile));
    if (!options.screenshotWithMenuFile.empty())
        drawPicture(PictureKind::Window, writeTo(options.screenshotWithMenuFile));
}

std::string Tarnvale::drawPicture(PictureKind kind, const std::function<std::string()>& write)
{
    const bool cursorWasShown = cursorOverlay->isVisible();
    cursorOverlay->hide();
    if (kind == PictureKind::Scene)
    {
        // Without the menu the scene belongs in the middle of the picture, not beside a panel
        // that is not there.
        viewport->setOverlaysEnabled(false);
        centreRightOf(*mainCamera, 0);
    }
    window->update(false);
    const std::string file = write();
    viewport->setOverlaysEnabled(true);
    centreBesideThePanel();
    if (cursorWasShown)
        cursorOverlay->show();
    window->update(false);
    return file;
}

} // namespace OgreBites
