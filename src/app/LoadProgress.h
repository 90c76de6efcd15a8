// A bar across the bottom of the window while a long load runs: after the first moment, the
// loader's progress is drawn a few times a second, so a large scene does not look like a hang.
#pragma once

#include <Tarn/TarnSceneLoadCallback.h>

#include <OgrePrerequisites.h>
#include <OgreTimer.h>

#include <functional>

namespace Ogre {
class Overlay;
class OverlayElement;
}

namespace OgreBites {

class LoadProgress : public Tarn::TarnSceneLoadCallback
{
public:
    /// `drawn` hears the progress each time the bar is drawn (for the frame trace).
    LoadProgress(Ogre::Root& root, Ogre::RenderWindow& window, std::function<void(Ogre::Real)> drawn);
    ~LoadProgress() override;
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    void LoadProgressed(Tarn::TarnScene* scene, Ogre::Real progress) override;

private:
    void createBar();
    void draw(Ogre::Real progress);

    Ogre::Root& root;
    Ogre::RenderWindow& window;
    std::function<void(Ogre::Real)> drawn;
    Ogre::Timer sinceStart;
    unsigned long lastDrawnAt = 0;
    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayElement* fill = nullptr;
};

} // namespace OgreBites
