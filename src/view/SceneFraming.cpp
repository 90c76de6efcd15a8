#include "view/SceneFraming.h"

#include "Tarn/TarnUtilities.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>

namespace TarnView {

namespace {

/// A box with no extent (a single point) is framed like the unit box around it.
const Ogre::Real UNIT_BOX_RADIUS = std::sqrt(Ogre::Real(3)) / 2;
const Ogre::Real MAX_DISTANCE_FACTOR = 4;
const Ogre::Real NEAR_CLIP_PER_RADIUS = Ogre::Real(0.01);

Ogre::Real boundingRadius(const Ogre::AxisAlignedBox& bounds)
{
    const Ogre::Real radius = bounds.getHalfSize().length();
    // A zero radius would make the distances and the near clip zero and put the camera at the
    // centre itself.
    return radius > 0 ? radius : UNIT_BOX_RADIUS;
}

void requireViewShape(Ogre::Radian fieldOfViewY, Ogre::Real aspect)
{
    // Each condition is stated positively and then negated so that NaN, which fails every
    // comparison, is refused too.
    if (!(fieldOfViewY.valueRadians() > 0 && fieldOfViewY.valueRadians() < Ogre::Math::PI) ||
        !(aspect > 0 && std::isfinite(aspect)))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "A view needs a field of view between 0 and 180 degrees and a positive aspect (got " +
                        Ogre::StringConverter::toString(fieldOfViewY.valueDegrees()) + " degrees, aspect " +
                        Ogre::StringConverter::toString(aspect) + ")",
                    "TarnView::frontView");
}

/// The distance at which a sphere of the radius just fills the narrower field of view.
Ogre::Real fittingDistance(Ogre::Real radius, Ogre::Radian fieldOfViewY, Ogre::Real aspect)
{
    const Ogre::Real halfTangentY = std::tan(fieldOfViewY.valueRadians() / 2);
    // An aspect of 0.5 halves the tangent, so the width decides; an aspect of 2 is capped at 1, so
    // the height does.
    const Ogre::Real halfAngle = std::atan(halfTangentY * std::min(aspect, Ogre::Real(1)));
    // The sine is used because the edges of the view touch the sphere in front of its centre: a
    // half angle of 30 degrees gives twice the radius.
    return radius / std::sin(halfAngle);
}

Ogre::Quaternion frontOrientation(Tarn::Types::UpAxis upAxis)
{
    Ogre::Quaternion orientation = Tarn::TarnUtilities::GetUpAxisRotation(upAxis);
    // The format's rotation is written with a rounded constant.
    orientation.normalise();
    return orientation;
}

} // namespace

OrbitRange orbitRange(const Ogre::AxisAlignedBox& bounds, Ogre::Radian fieldOfViewY, Ogre::Real aspect)
{
    requireViewShape(fieldOfViewY, aspect);
    const Ogre::Real radius = boundingRadius(bounds);
    OrbitRange range;
    range.centre = bounds.getCenter();
    range.startDistance = fittingDistance(radius, fieldOfViewY, aspect);
    range.minDistance = radius;
    range.maxDistance = MAX_DISTANCE_FACTOR * range.startDistance;
    return range;
}

CameraPlacement frontView(const Ogre::AxisAlignedBox& bounds, Ogre::Radian fieldOfViewY, Ogre::Real aspect,
                          Tarn::Types::UpAxis upAxis)
{
    const OrbitRange range = orbitRange(bounds, fieldOfViewY, aspect);
    const Ogre::Real radius = boundingRadius(bounds);
    CameraPlacement placement;
    placement.orientation = frontOrientation(upAxis);
    // The camera looks along its local -Z, so it stands on its local +Z.
    placement.position = range.centre + placement.orientation * Ogre::Vector3::UNIT_Z * range.startDistance;
    placement.nearClip = NEAR_CLIP_PER_RADIUS * radius;
    // At the furthest orbit distance the sphere's back is one radius beyond its centre: radius 1
    // and start distance 2 give a maximum of 8 and a far clip of 9.
    placement.farClip = range.maxDistance + radius;
    return placement;
}

Ogre::Real skyReach(const Ogre::SceneManager& sceneManager)
{
    // Each sky is drawn around its own node, which follows the camera: what its objects reach from
    // their centre is how far from the camera the sky is drawn.
    const std::pair<bool, Ogre::SceneNode*> skies[] = {
        {sceneManager.isSkyBoxEnabled(), sceneManager.getSkyBoxNode()},
        {sceneManager.isSkyDomeEnabled(), sceneManager.getSkyDomeNode()},
        {sceneManager.isSkyPlaneEnabled(), sceneManager.getSkyPlaneNode()}};
    Ogre::Real reach = 0;
    for (const auto& [enabled, node] : skies)
        if (enabled && node)
            for (const Ogre::MovableObject* object : node->getAttachedObjects())
                reach = std::max(reach, object->getBoundingRadius());
    return reach;
}

void placeCamera(Ogre::Camera* camera, const CameraPlacement& placement)
{
    Ogre::SceneNode* node = camera->getParentSceneNode();
    if (!node)
    {
        node = camera->getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
    }
    node->_setDerivedPosition(placement.position);
    node->_setDerivedOrientation(placement.orientation);
    camera->setNearClipDistance(placement.nearClip);
    camera->setFarClipDistance(std::max(placement.farClip, skyReach(*camera->getSceneManager())));
}

} // namespace TarnView
