#include "view/SceneFraming.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <iterator>

namespace TarnView {

namespace {

/// The movable types that draw something; lights and cameras have bounds too but show none.
const char* const SHOWN_TYPES[] = {"Entity",         "InstancedEntity", "StaticGeometry",
                                   "BillboardSet",   "ParticleSystem",  "ManualObject"};

bool isShown(const Ogre::MovableObject& object)
{
    const Ogre::String& type = object.getMovableType();
    return object.isVisible() &&
           std::any_of(std::begin(SHOWN_TYPES), std::end(SHOWN_TYPES), [&](const char* shown) { return type == shown; });
}

void mergeShownObjects(const Ogre::SceneNode& node, Ogre::AxisAlignedBox& bounds)
{
    for (Ogre::MovableObject* object : node.getAttachedObjects())
    {
        if (!isShown(*object))
            continue;
        const Ogre::AxisAlignedBox& box = object->getWorldBoundingBox(true);
        if (box.isFinite())
            bounds.merge(box);
    }
    for (Ogre::Node* child : node.getChildren())
        mergeShownObjects(static_cast<const Ogre::SceneNode&>(*child), bounds);
}

} // namespace

Ogre::AxisAlignedBox shownBounds(Ogre::SceneManager* sceneManager)
{
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    // World transforms are brought up to date by a frame; the scene may not have had one yet.
    root->_update(true, false);
    Ogre::AxisAlignedBox bounds;
    mergeShownObjects(*root, bounds);
    return bounds;
}

Ogre::AxisAlignedBox sceneBounds(Ogre::SceneManager* sceneManager)
{
    const Ogre::AxisAlignedBox bounds = shownBounds(sceneManager);
    if (bounds.isNull())
        return Ogre::AxisAlignedBox(Ogre::Vector3(-0.5), Ogre::Vector3(0.5));
    return bounds;
}

bool boundsChangedALot(const Ogre::AxisAlignedBox& before, const Ogre::AxisAlignedBox& after)
{
    if (before.isNull() || after.isNull())
        return true;
    const Ogre::Real radiusBefore = before.getHalfSize().length();
    const Ogre::Real radiusAfter = after.getHalfSize().length();
    if (radiusAfter > 2 * radiusBefore || radiusBefore > 2 * radiusAfter)
        return true;
    return before.getCenter().distance(after.getCenter()) > 0.5f * std::max(radiusBefore, radiusAfter);
}

} // namespace TarnView
