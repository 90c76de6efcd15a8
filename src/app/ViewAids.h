// The helpers a viewer of exported scenes offers over the picture: wireframe, the bounding boxes
// of everything, a ground grid, axes at the origin and an orthographic view. Each is off until
// switched on and changes nothing in the scene itself.
#pragma once

#include <OgrePrerequisites.h>

#include <array>
#include <optional>
#include <string>

namespace OgreBites {

enum class ViewAid { Wireframe, Boxes, Grid, Axes, Ortho };

constexpr std::array<ViewAid, 5> allViewAids{ViewAid::Wireframe, ViewAid::Boxes, ViewAid::Grid, ViewAid::Axes,
                                             ViewAid::Ortho};

/// "wireframe", "boxes", "grid", "axes", "ortho": the names the menu page uses.
const char* viewAidName(ViewAid aid);
std::optional<ViewAid> viewAidNamed(const std::string& name);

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

    /// The orthographic view shows as much as the perspective one would at this distance.
    void followDistance(Ogre::Real distance);


private:
    void show(ViewAid aid, bool visible);
    Ogre::SceneNode* grid();
    Ogre::SceneNode* axes();

    Ogre::SceneManager& sceneManager;
    Ogre::Camera& camera;
    Ogre::Real size;
    bool zUp;
    std::array<bool, 5> on{};
    Ogre::SceneNode* gridNode = nullptr;
    Ogre::SceneNode* axesNode = nullptr;
};

} // namespace OgreBites
