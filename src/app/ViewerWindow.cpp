/*
 * Prepares the render system's options and then opens the window from them. The sizes come from
 * WindowFit, the screen from defaultScreenSize, and the title, class and icon go on through
 * setWindowIdentity. When the screen size is unknown, both the preset and the placing are skipped
 * and the configured values stand.
 */
#include "ViewerWindow.h"

#include "WindowFit.h"
#include "WindowIcon.h"
#include "WindowIdentity.h"

#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

namespace OgreBites {

namespace {

constexpr const char* videoModeOption = "Video Mode";
constexpr const char* preferredRenderSystem = "OpenGL Rendering Subsystem";

void presetVideoMode(Ogre::RenderSystem& renderSystem, PixelSize screen)
{
    const Ogre::ConfigOptionMap& options = renderSystem.getConfigOptions();
    const auto videoMode = options.find(videoModeOption);
    // A render system without this option keeps its settings as they are.
    if (videoMode == options.end())
        return;
    renderSystem.setConfigOption(videoModeOption,
                                 videoModeText(fittingWindowSize(videoMode->second.possibleValues, screen)));
}

// A full-screen window takes a video mode of the monitor's, which the engine switches to.
void placeOnScreen(Ogre::RenderWindowDescription& window, PixelSize screen)
{
    if (window.useFullScreen)
        return;
    // Fitting comes first, because the centre depends on the final size.
    const PixelSize size = fitOnScreen(PixelSize{window.width, window.height}, screen);
    const ScreenPlace place = centreOnScreen(size, screen);
    window.width = size.width;
    window.height = size.height;
    window.miscParams["left"] = std::to_string(place.left);
    window.miscParams["top"] = std::to_string(place.top);
}

} // namespace

void presetFittingVideoModes(Ogre::Root& root)
{
    const auto screen = defaultScreenSize();
    if (!screen)
        return;
    for (Ogre::RenderSystem* renderSystem : root.getAvailableRenderers())
        presetVideoMode(*renderSystem, *screen);
}

void chooseRenderSystemUnlessChosen(Ogre::Root& root)
{
    // A choice already made is kept. The check for an empty list is also what makes front() below
    // valid.
    if (root.getRenderSystem() != nullptr || root.getAvailableRenderers().empty())
        return;
    Ogre::RenderSystem* preferred = root.getRenderSystemByName(preferredRenderSystem);
    root.setRenderSystem(preferred != nullptr ? preferred : root.getAvailableRenderers().front());
}

Ogre::RenderWindow* openViewerWindow(Ogre::Root& root, const std::string& title, const std::string& iconFolder)
{
    // False keeps the engine from opening its own window, so the description can be changed first.
    // A render system must be chosen by now, or initialise throws.
    root.initialise(false);
    Ogre::RenderWindowDescription description = root.getRenderSystem()->getRenderWindowDescription();
    description.name = title;
    if (const auto screen = defaultScreenSize())
        placeOnScreen(description, *screen);
    // Hidden until it has its identity: a window manager reads the class and icon when the
    // window is mapped.
    description.miscParams["hidden"] = "true";
    // Read before the window is created, so a picture that fails to load ends the call with no
    // window opened.
    const std::vector<unsigned long> icon = readWindowIcon(iconFolder);
    Ogre::RenderWindow* window = root.createRenderWindow(description);
    setWindowIdentity(*window, title, icon);
    window->setHidden(false);
    return window;
}

} // namespace OgreBites
