#include "view/SceneFraming.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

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

/// An object's box where it stands now; an infinite one (a sky, a plane) bounds nothing.
void mergeWorldBox(Ogre::MovableObject& object, Ogre::AxisAlignedBox& bounds)
{
    const Ogre::AxisAlignedBox& box = object.getWorldBoundingBox(true);
    if (box.isFinite())
        bounds.merge(box);
}

void mergeShownObjects(const Ogre::SceneNode& node, Ogre::AxisAlignedBox& bounds)
{
    for (Ogre::MovableObject* object : node.getAttachedObjects())
        if (isShown(*object))
            mergeWorldBox(*object, bounds);
    for (Ogre::Node* child : node.getChildren())
        mergeShownObjects(static_cast<const Ogre::SceneNode&>(*child), bounds);
}

/// A node's own transform, to put back after the animations were tried on it.
struct NodePlace
{
    Ogre::Node* node;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    Ogre::Vector3 scale;
};

std::vector<NodePlace> placesOfAnimatedNodes(const Ogre::Animation& animation)
{
    std::vector<NodePlace> places;
    for (const auto& entry : animation._getNodeTrackList())
        if (Ogre::Node* node = entry.second->getAssociatedNode())
            places.push_back({node, node->getPosition(), node->getOrientation(), node->getScale()});
    return places;
}

std::set<Ogre::Real> keyTimes(const Ogre::Animation& animation)
{
    std::set<Ogre::Real> times;
    for (const auto& entry : animation._getNodeTrackList())
        for (unsigned short i = 0; i < entry.second->getNumKeyFrames(); ++i)
            times.insert(entry.second->getKeyFrame(i)->getTime());
    return times;
}

/// Applied the way the scene manager applies an animation state: from the initial state.
void poseAt(Ogre::Animation& animation, const std::vector<NodePlace>& places, Ogre::Real time)
{
    for (const NodePlace& place : places)
        place.node->resetToInitialState();
    animation.apply(time);
}

void putBack(const std::vector<NodePlace>& places)
{
    for (const NodePlace& place : places)
    {
        place.node->setPosition(place.position);
        place.node->setOrientation(place.orientation);
        place.node->setScale(place.scale);
    }
}

/// The animated nodes of the scene's tree that no other animated node holds: updating these
/// brings every node the animation moves up to date, and nothing else changes.
std::vector<Ogre::Node*> topsOfTheMoved(const std::vector<NodePlace>& places, const Ogre::Node& root)
{
    std::set<const Ogre::Node*> moved;
    for (const NodePlace& place : places)
        moved.insert(place.node);
    std::vector<Ogre::Node*> tops;
    for (const NodePlace& place : places)
    {
        const Ogre::Node* above = place.node->getParent();
        while (above != nullptr && above != &root && moved.count(above) == 0)
            above = above->getParent();
        // Directly under the root, or the root itself; the others are below another moved node
        // or outside the tree that the scene shows.
        if (above == &root || (place.node == &root && above == nullptr))
            tops.push_back(place.node);
    }
    return tops;
}

/// What shows below the nodes, found once for every key time.
std::vector<Ogre::MovableObject*> shownObjectsBelow(const std::vector<Ogre::Node*>& tops)
{
    std::vector<Ogre::MovableObject*> objects;
    std::vector<const Ogre::Node*> work(tops.begin(), tops.end());
    while (!work.empty())
    {
        const Ogre::Node* node = work.back();
        work.pop_back();
        if (const auto* sceneNode = dynamic_cast<const Ogre::SceneNode*>(node))
            for (Ogre::MovableObject* object : sceneNode->getAttachedObjects())
                if (isShown(*object))
                    objects.push_back(object);
        work.insert(work.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return objects;
}

void updateFrom(const std::vector<Ogre::Node*>& tops)
{
    for (Ogre::Node* top : tops)
        top->_update(true, true);
}

} // namespace

Ogre::AxisAlignedBox shownBounds(Ogre::SceneManager* sceneManager)
{
    return shownBoundsOf(*sceneManager->getRootSceneNode());
}

Ogre::AxisAlignedBox shownBoundsOf(Ogre::SceneNode& node)
{
    // World transforms are brought up to date by a frame; the scene may not have had one yet.
    // Updating from the root keeps the parents' part of the transform right.
    Ogre::Node* root = &node;
    while (root->getParent() != nullptr)
        root = root->getParent();
    root->_update(true, false);
    Ogre::AxisAlignedBox bounds;
    mergeShownObjects(node, bounds);
    return bounds;
}

Ogre::AxisAlignedBox shownBoundsOverAnimations(Ogre::SceneManager* sceneManager)
{
    // The one walk of the whole tree; at a key time only what the animation moves is looked at
    // again, since nothing else moves.
    Ogre::AxisAlignedBox bounds = shownBounds(sceneManager);
    const Ogre::SceneNode& root = *sceneManager->getRootSceneNode();
    for (const auto& named : sceneManager->getAnimations())
    {
        Ogre::Animation& animation = *named.second;
        const std::vector<NodePlace> places = placesOfAnimatedNodes(animation);
        const std::vector<Ogre::Node*> tops = topsOfTheMoved(places, root);
        const std::vector<Ogre::MovableObject*> moving = shownObjectsBelow(tops);
        for (const Ogre::Real time : keyTimes(animation))
        {
            poseAt(animation, places, time);
            updateFrom(tops);
            for (Ogre::MovableObject* object : moving)
                mergeWorldBox(*object, bounds);
        }
        putBack(places);
        // The world transforms as they were, for whoever reads them before the next frame.
        updateFrom(tops);
    }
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
