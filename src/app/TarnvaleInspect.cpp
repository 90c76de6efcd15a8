// Looking into a scene: a click in the 3D view picks the part under the pointer, F frames the
// picked node (or the whole scene), and U stands the view on the other up axis, for a file that
// does not say which way is up; the scene is then read again on that axis. None of it applies to
// the bundled assembly, whose camera is fixed.
#include "Tarnvale.h"

#include "OrbitCamera.h"
#include "ScenePageData.h"

#include <Ogre.h>
#include <Tarn/TarnScene.h>
#include <view/MeshHit.h>
#include <view/SceneFraming.h>

#include <limits>
#include <memory>

namespace OgreBites {

namespace {

constexpr Ogre::Real startPitchDegrees = -20;

/// The node that the scene's tree shows for the entity: its own, or the nearest named one above
/// it (a model instance's nodes and the viewer's helpers have no names). Empty for none.
std::string treeNodeOf(const Ogre::Entity& entity)
{
    for (const Ogre::Node* node = entity.getParentSceneNode(); node != nullptr && node->getParent() != nullptr;
         node = node->getParent())
        if (!node->getName().empty())
            return node->getName();
    return {};
}

struct QueryDeleter
{
    Ogre::SceneManager* sceneManager;
    void operator()(Ogre::RaySceneQuery* query) const { sceneManager->destroyQuery(query); }
};

/// The entity whose triangles the ray meets first: the boxes the ray passes, nearest first, each
/// tried on its triangles until the next box lies beyond the best hit.
const Ogre::Entity* nearestEntityOnRay(Ogre::SceneManager& sceneManager, const Ogre::Ray& ray)
{
    const std::unique_ptr<Ogre::RaySceneQuery, QueryDeleter> query(sceneManager.createRayQuery(ray),
                                                                   QueryDeleter{&sceneManager});
    query->setSortByDistance(true);
    Ogre::Real best = std::numeric_limits<Ogre::Real>::max();
    const Ogre::Entity* nearest = nullptr;
    for (const Ogre::RaySceneQueryResultEntry& entry : query->execute())
    {
        if (entry.distance > best)
            break;
        if (entry.movable == nullptr || entry.movable->getMovableType() != "Entity" || !entry.movable->isVisible())
            continue;
        const auto* entity = static_cast<const Ogre::Entity*>(entry.movable);
        const std::optional<Ogre::Real> hit = TarnView::nearestMeshHit(*entity, ray);
        if (hit && *hit < best)
        {
            best = *hit;
            nearest = entity;
        }
    }
    return nearest;
}

OrbitRules::DistanceLimits limitsOf(const TarnView::OrbitRange& range)
{
    OrbitRules::DistanceLimits limits;
    limits.min = range.minDistance;
    limits.max = range.maxDistance;
    limits.start = range.startDistance;
    return limits;
}

} // namespace

void Tarnvale::pickAt(int x, int y)
{
    if (showsBundledScene() || viewport->getActualWidth() <= 0 || viewport->getActualHeight() <= 0)
        return;
    const Ogre::Ray ray = viewport->getCamera()->getCameraToViewportRay(
        static_cast<Ogre::Real>(x - viewport->getActualLeft()) / static_cast<Ogre::Real>(viewport->getActualWidth()),
        static_cast<Ogre::Real>(y - viewport->getActualTop()) / static_cast<Ogre::Real>(viewport->getActualHeight()));
    const Ogre::Entity* entity = nearestEntityOnRay(*sceneManager, ray);
    const std::string node = entity ? treeNodeOf(*entity) : std::string();
    if (node.empty())
        clearSelection();
    else
        selectNode(node);
}

void Tarnvale::clearSelection()
{
    unmarkSelection();
    selectedNode.clear();
    tellPageTheSelection();
}

bool Tarnvale::viewUpIsZ() const
{
    const bool fileSaysZ = shown->scene().GetUpAxis() == Tarn::Types::UP_AXIS_Z;
    return showsBundledScene() ? fileSaysZ : upIsZChoice.value_or(fileSaysZ);
}

void Tarnvale::startOrbit(const Ogre::AxisAlignedBox& bounds)
{
    const TarnView::OrbitRange range = TarnView::orbitRange(bounds, mainCamera->getFOVy(), freeAspect());
    orbitCamera = std::make_unique<OrbitCamera>(mainCamera, range.centre, limitsOf(range),
                                                viewUpIsZ() ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y);
    lookFromAbove();
}

void Tarnvale::lookFromAbove()
{
    // A little from above, as one looks at a model on a table; the camera starts there rather
    // than easing into it, so the first picture already shows the scene.
    orbitCamera->rotate(0, startPitchDegrees);
    orbitCamera->restore(orbitCamera->pose());
}

void Tarnvale::frameSelection()
{
    if (showsBundledScene())
        return;
    const TarnView::OrbitRange whole =
        TarnView::orbitRange(framingBounds(), mainCamera->getFOVy(), freeAspect());
    Ogre::AxisAlignedBox bounds;
    if (!selectedNode.empty() && sceneManager->hasSceneNode(selectedNode))
        bounds = TarnView::shownBoundsOf(*sceneManager->getSceneNode(selectedNode));
    if (bounds.isNull())
    {
        orbitCamera->frame(whole.centre, limitsOf(whole));
        return;
    }
    // Close enough to fill the view with the node, and still far enough out for all the scene.
    OrbitRules::DistanceLimits limits =
        limitsOf(TarnView::orbitRange(bounds, mainCamera->getFOVy(), freeAspect()));
    limits.max = std::max(limits.max, whole.maxDistance);
    orbitCamera->frame(bounds.getCenter(), limits);
}

void Tarnvale::frameNode(const std::string& name)
{
    selectNode(name);
    if (selectedNode == name)
        frameSelection();
}

Ogre::AxisAlignedBox Tarnvale::framingBounds() const
{
    return framedBounds.isNull() ? TarnView::sceneBounds(sceneManager) : framedBounds;
}

void Tarnvale::toggleUpAxis()
{
    if (showsBundledScene())
        return;
    upIsZChoice = !viewUpIsZ();
    orbitCamera->standOn(viewUpIsZ() ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y);
    lookFromAbove();
    viewAids->standOn(viewUpIsZ());
    tellPageTheUpAxis();
    // What the loader made from the up axis (the default light, the sky) is made again on the
    // new one; the view stays as it is now.
    reloadRequested = true;
}

void Tarnvale::tellPageTheUpAxis()
{
    tellPage("setUpAxis", upAxisArgument(viewUpIsZ(), !upIsZChoice.has_value()));
}

} // namespace OgreBites
