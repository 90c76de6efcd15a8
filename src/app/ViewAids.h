// The helpers a viewer of exported scenes offers over the picture: wireframe, the bounding boxes
// of everything, a ground grid, axes at the origin and an orthographic view. Each is off until
// switched on and changes nothing in the scene itself.
//
// The table below is the one list of them: the keys, the menu page's buttons (sent to the page
// as data) and --help are all made from it. A new aid is a value of ViewAid, its row, and what it
// draws in ViewAids::show (a switch without default: the compiler names a missing one).
#pragma once

#include <OISKeyboard.h>
#include <OgrePrerequisites.h>

#include <array>
#include <optional>
#include <string>

namespace OgreBites {

enum class ViewAid { Wireframe, Boxes, Grid, Axes, Ortho };

struct ViewAidRow
{
    ViewAid aid;
    /// The page's name of it, in Client.toggleView and setViewFlags.
    const char* name;
    OIS::KeyCode key;
    /// The key as --help and the button's tooltip say it.
    const char* keyName;
    /// The text of its button on the page.
    const char* label;
    /// What it does: the button's tooltip and its line in --help.
    const char* description;
};

inline constexpr std::array viewAidTable{
    ViewAidRow{ViewAid::Wireframe, "wireframe", OIS::KC_W, "W", "Wire", "Wireframe: draw edges only"},
    ViewAidRow{ViewAid::Boxes, "boxes", OIS::KC_B, "B", "Boxes", "Show bounding boxes"},
    ViewAidRow{ViewAid::Grid, "grid", OIS::KC_G, "G", "Grid", "Show the ground grid"},
    ViewAidRow{ViewAid::Axes, "axes", OIS::KC_A, "A", "Axes", "Show the axes"},
    ViewAidRow{ViewAid::Ortho, "ortho", OIS::KC_NUMPAD5, "keypad 5", "Ortho", "Orthographic projection"},
};

constexpr size_t viewAidCount = viewAidTable.size();

// A row's place is its aid's value, so an aid finds its row without a search.
constexpr bool rowsInTheOrderOfTheirAids()
{
    for (size_t i = 0; i < viewAidCount; ++i)
        if (static_cast<size_t>(viewAidTable[i].aid) != i)
            return false;
    return true;
}
static_assert(rowsInTheOrderOfTheirAids(), "viewAidTable lists the aids in the order of ViewAid");

constexpr const ViewAidRow& viewAidRow(ViewAid aid)
{
    return viewAidTable[static_cast<size_t>(aid)];
}

/// "wireframe", "boxes", "grid", "axes", "ortho": the names the menu page uses.
inline const char* viewAidName(ViewAid aid)
{
    return viewAidRow(aid).name;
}
std::optional<ViewAid> viewAidNamed(const std::string& name);
std::optional<ViewAid> viewAidForKey(OIS::KeyCode key);

class ViewAids
{
public:
    /// The grid and axes are sized to the scene: `sceneSize` is the length of its bounds'
    /// longest side, `upIsZ` whether the scene stands on the XY plane.
    ViewAids(Ogre::SceneManager& sceneManager, Ogre::Camera& camera, Ogre::Real sceneSize, bool upIsZ);
    ViewAids(const ViewAids&) = delete;
    ViewAids& operator=(const ViewAids&) = delete;

    void toggle(ViewAid aid);
    bool isOn(ViewAid aid) const { return on[static_cast<size_t>(aid)]; }

    /// The grid lies on the ground of the other up axis from now on.
    void standOn(bool upIsZ);

    /// The wireframe is drawn through this camera from now on, the scene's own as well as the
    /// orbit's; the orthographic view stays the orbit camera's.
    void lookThrough(Ogre::Camera& shown);

    /// The orthographic view shows as much as the perspective one would at this distance. Says
    /// whether that changed the orthographic window.
    bool followDistance(Ogre::Real distance);


private:
    /// What each aid draws or changes.
    void show(ViewAid aid, bool visible);
    Ogre::SceneNode* grid();
    Ogre::SceneNode* axes();

    Ogre::SceneManager& sceneManager;
    Ogre::Camera& camera;
    Ogre::Camera* lookedThrough = &camera;
    Ogre::Real size;
    bool zUp;
    std::array<bool, viewAidCount> on{};
    Ogre::SceneNode* gridNode = nullptr;
    Ogre::SceneNode* axesNode = nullptr;
};

} // namespace OgreBites
