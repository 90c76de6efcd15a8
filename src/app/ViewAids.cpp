/*
 * Switches the view aids and keeps them right while the up axis, the camera in use and the orbit
 * distance change. toggle flips a flag in on, and show applies it, either as an engine state or as
 * the visibility of a node. grid and axes build their lines on first use and hand back the same
 * node afterwards. standOn, lookThrough and followDistance read the same flags, so an aid that is
 * off costs them nothing in the scene.
 */
#include "ViewAids.h"

#include "OrbitRules.h"

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <cmath>

namespace OgreBites {

namespace {

constexpr const char* aidMaterial = "TarnvaleViewAid";
constexpr int gridLinesPerSide = 10;

// Unlit lines in their vertex colours, drawn the same on every render system.
const Ogre::String& lineMaterial()
{
    static const Ogre::String name = aidMaterial;
    auto& materials = Ogre::MaterialManager::getSingleton();
    // The grid and the axes share this material, and a rebuilt grid asks for it again; creating a
    // second one of the same name in the group would throw.
    if (!materials.resourceExists(name, Ogre::RGN_INTERNAL))
    {
        Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_INTERNAL);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
    }
    return name;
}

// A point of the ground plane: XZ for a Y-up scene, XY for a Z-up one.
Ogre::Vector3 onGround(Ogre::Real a, Ogre::Real b, bool upIsZ)
{
    return upIsZ ? Ogre::Vector3(a, b, 0) : Ogre::Vector3(a, 0, b);
}

// Adds two vertices, which a line list draws as one separate segment. position starts a vertex and
// colour applies to the one just started, so the calls must stay in this order.
void addLine(Ogre::ManualObject& lines, const Ogre::Vector3& from, const Ogre::Vector3& to,
             const Ogre::ColourValue& colour)
{
    lines.position(from);
    lines.colour(colour);
    lines.position(to);
    lines.colour(colour);
}

} // namespace

std::optional<ViewAid> viewAidNamed(const std::string& name)
{
    for (const ViewAidRow& row : viewAidTable)
        if (name == row.name)
            return row.aid;
    return std::nullopt;
}

std::optional<ViewAid> viewAidForKey(OIS::KeyCode key)
{
    for (const ViewAidRow& row : viewAidTable)
        if (row.key == key)
            return row.aid;
    return std::nullopt;
}

// Builds nothing yet. The scene manager and the camera are held by reference and must outlive this
// object. lookedThrough starts at the camera through its member initialiser, so it has to stay
// declared after camera.
ViewAids::ViewAids(Ogre::SceneManager& sceneManager_, Ogre::Camera& camera_, Ogre::Real sceneSize, bool upIsZ)
    : sceneManager(sceneManager_), camera(camera_), size(sceneSize), zUp(upIsZ)
{
}

void ViewAids::toggle(ViewAid aid)
{
    const size_t index = static_cast<size_t>(aid);
    on[index] = !on[index];
    show(aid, on[index]);
}

// Wireframe goes to the camera looked through, while Ortho goes to the orbit's own, so the two can
// act on different cameras.
void ViewAids::show(ViewAid aid, bool visible)
{
    switch (aid)
    {
    case ViewAid::Wireframe:
        lookedThrough->setPolygonMode(visible ? Ogre::PM_WIREFRAME : Ogre::PM_SOLID);
        break;
    case ViewAid::Boxes:
        sceneManager.showBoundingBoxes(visible);
        break;
    case ViewAid::Grid:
        grid()->setVisible(visible);
        break;
    case ViewAid::Axes:
        axes()->setVisible(visible);
        break;
    case ViewAid::Ortho:
        // Only the projection type changes here; the size of the orthographic window comes from
        // followDistance.
        camera.setProjectionType(visible ? Ogre::PT_ORTHOGRAPHIC : Ogre::PT_PERSPECTIVE);
        break;
    }
}

void ViewAids::standOn(bool upIsZ)
{
    if (upIsZ == zUp)
        return;
    zUp = upIsZ;
    // No grid was built yet, so the new zUp is enough: grid() reads it when it builds. The axes
    // need no such step, as their three lines are the same for either up axis.
    if (gridNode == nullptr)
        return;
    // Made again on the new ground when it is next shown.
    for (Ogre::MovableObject* lines : gridNode->getAttachedObjects())
        sceneManager.destroyMovableObject(lines);
    sceneManager.destroySceneNode(gridNode);
    // grid() takes null as the sign to build; the old pointer would be handed out after its node
    // is gone.
    gridNode = nullptr;
    if (isOn(ViewAid::Grid))
        show(ViewAid::Grid, true);
}

void ViewAids::lookThrough(Ogre::Camera& shown)
{
    if (&shown == lookedThrough)
        return;
    if (isOn(ViewAid::Wireframe))
    {
        // Writes to the previous camera, so that one must still exist when the wireframe is on and
        // the view moves away from it.
        lookedThrough->setPolygonMode(Ogre::PM_SOLID);
        shown.setPolygonMode(Ogre::PM_WIREFRAME);
    }
    lookedThrough = &shown;
}

bool ViewAids::followDistance(Ogre::Real distance)
{
    if (!isOn(ViewAid::Ortho))
        return false;
    const Ogre::Real height = OrbitRules::viewHeightAt(distance, camera.getFOVy());
    // An unchanged distance and field of view give the same height again, so a repeated call
    // reports no change. True tells the caller that extents centreRightOf took from the old window
    // are out of date.
    if (height == camera.getOrthoWindowHeight())
        return false;
    camera.setOrthoWindowHeight(height);
    return true;
}

Ogre::SceneNode* ViewAids::grid()
{
    if (gridNode != nullptr)
        return gridNode;
    // Ten cells a side around the origin, a little wider than the scene.
    const Ogre::Real half = size;
    // With size 50 the grid runs from -50 to 50 in cells of 10, so it is twice as wide as the
    // scene's longest side.
    const Ogre::Real cell = 2 * half / gridLinesPerSide;
    Ogre::ManualObject* lines = sceneManager.createManualObject();
    lines->begin(lineMaterial(), Ogre::RenderOperation::OT_LINE_LIST, Ogre::RGN_INTERNAL);
    const Ogre::ColourValue colour(0.55f, 0.58f, 0.62f);
    // The <= adds the closing edge: ten cells need eleven lines each way, and the sixth (i = 5)
    // passes through the origin.
    for (int i = 0; i <= gridLinesPerSide; ++i)
    {
        const Ogre::Real at = -half + cell * static_cast<Ogre::Real>(i);
        addLine(*lines, onGround(at, -half, zUp), onGround(at, half, zUp), colour);
        addLine(*lines, onGround(-half, at, zUp), onGround(half, at, zUp), colour);
    }
    lines->end();
    lines->setCastShadows(false);
    gridNode = sceneManager.getRootSceneNode()->createChildSceneNode();
    gridNode->attachObject(lines);
    return gridNode;
}

Ogre::SceneNode* ViewAids::axes()
{
    if (axesNode != nullptr)
        return axesNode;
    // Half the scene's size, a quarter of the grid's width: 25 for a size of 50.
    const Ogre::Real length = size / 2;
    Ogre::ManualObject* lines = sceneManager.createManualObject();
    lines->begin(lineMaterial(), Ogre::RenderOperation::OT_LINE_LIST, Ogre::RGN_INTERNAL);
    addLine(*lines, Ogre::Vector3::ZERO, Ogre::Vector3(length, 0, 0), Ogre::ColourValue::Red);
    addLine(*lines, Ogre::Vector3::ZERO, Ogre::Vector3(0, length, 0), Ogre::ColourValue::Green);
    addLine(*lines, Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, length), Ogre::ColourValue::Blue);
    lines->end();
    lines->setCastShadows(false);
    axesNode = sceneManager.getRootSceneNode()->createChildSceneNode();
    axesNode->attachObject(lines);
    return axesNode;
}

} // namespace OgreBites
