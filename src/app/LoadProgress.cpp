/*
 * Draws a progress bar from inside the loader's own callback, since the load occupies the thread
 * that would otherwise render. Each report passes a time check first; one that gets through builds
 * the overlay if there is none yet, sizes the fill, pumps window messages, renders a whole frame
 * and then tells the listener. The overlay and its two panels last until the destructor, while
 * their materials stay behind for the next load.
 */
#include "LoadProgress.h"

#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreWindowEventUtilities.h>

#include <algorithm>

namespace OgreBites {

namespace {

// A load shorter than this shows no bar; a longer one redraws it this often.
constexpr unsigned long quietMilliseconds = 300;
constexpr unsigned long redrawMilliseconds = 100;
constexpr Ogre::Real barHeight = 8;
constexpr Ogre::Real barMargin = 24;

// Reuses the material of an earlier load, because creating a second one under the same name would
// throw. The colour passed in then has no effect.
Ogre::MaterialPtr flatColour(const Ogre::String& name, const Ogre::ColourValue& colour)
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, Ogre::RGN_INTERNAL))
        return materials.getByName(name, Ogre::RGN_INTERNAL);
    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_INTERNAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->setDiffuse(colour);
    pass->setAmbient(colour);
    pass->setSelfIllumination(colour);
    return material;
}

} // namespace

LoadProgress::LoadProgress(Ogre::Root& root_, Ogre::RenderWindow& window_, std::function<void(Ogre::Real)> drawn_)
    : root(root_), window(window_), drawn(std::move(drawn_))
{
}

LoadProgress::~LoadProgress()
{
    // A load that never got as far as drawing has created nothing to remove.
    if (overlay == nullptr)
        return;
    auto& overlays = Ogre::OverlayManager::getSingleton();
    overlays.destroyOverlayElement("LoadProgressFill");
    overlays.destroyOverlayElement("LoadProgressTrack");
    overlays.destroy(overlay);
}

void LoadProgress::LoadProgressed(Tarn::TarnScene*, Ogre::Real progress)
{
    // The clock starts when this object is constructed. Reports at 250, 310, 380 and 420 ms draw
    // at 310 and 420: the first is too early, and the third comes only 70 ms after a drawing.
    const unsigned long now = sinceStart.getMilliseconds();
    if (now < quietMilliseconds || now - lastDrawnAt < redrawMilliseconds)
        return;
    lastDrawnAt = now;
    draw(progress);
}

void LoadProgress::createBar()
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    overlay = overlays.create("LoadProgress");
    overlay->setZOrder(300);
    auto* track = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "LoadProgressTrack"));
    track->setMetricsMode(Ogre::GMM_PIXELS);
    track->setMaterial(flatColour("TarnvaleLoadTrack", Ogre::ColourValue(0.16f, 0.18f, 0.22f)));
    fill = overlays.createOverlayElement("Panel", "LoadProgressFill");
    fill->setMetricsMode(Ogre::GMM_PIXELS);
    fill->setMaterial(flatColour("TarnvaleLoadFill", Ogre::ColourValue(0.95f, 0.69f, 0.2f)));
    track->addChild(fill);
    overlay->add2D(track);
    const Ogre::Real width = static_cast<Ogre::Real>(window.getWidth()) - 2 * barMargin;
    // In a window of 1280 by 720 the track is 1232 pixels wide and its top edge is at 688.
    track->setPosition(barMargin, static_cast<Ogre::Real>(window.getHeight()) - barMargin - barHeight);
    track->setDimensions(width, barHeight);
    // Relative to the track, which is the fill's parent.
    fill->setPosition(0, 0);
    overlay->show();
}

void LoadProgress::draw(Ogre::Real progress)
{
    if (overlay == nullptr)
        createBar();
    const Ogre::Real width = static_cast<Ogre::Real>(window.getWidth()) - 2 * barMargin;
    // Clamped so that a progress outside 0 to 1 cannot push the fill beyond the track.
    fill->setDimensions(width * std::clamp<Ogre::Real>(progress, 0, 1), barHeight);
    // The window would otherwise not answer its manager while the load runs.
    WindowEventUtilities::messagePump();
    // This is a full engine frame, so frame listeners registered with the root run here in the
    // middle of the load.
    root.renderOneFrame();
    // Called without a test, so the constructor must be given a callable function.
    drawn(progress);
}

} // namespace OgreBites
