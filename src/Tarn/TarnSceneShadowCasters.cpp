// Stencil shadows are cast by the edges of a mesh. Meshes written by current exporters carry no
// edge lists and the engine builds them only for meshes of older formats, so without this step
// nothing of such a scene casts a stencil shadow.
#include "Tarn/TarnSceneImpl.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>

namespace Tarn {

namespace {

bool NeedsEdgeList(const Ogre::Entity& entity)
{
    return entity.getCastShadows() && !entity.getMesh()->isEdgeListBuilt();
}

} // namespace

void TarnScene::Impl::PrepareStencilShadowCasters()
{
    if (!sceneManager->isShadowTechniqueStencilBased())
        return;
    for (const auto& entry : sceneManager->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
    {
        Ogre::Entity& entity = static_cast<Ogre::Entity&>(*entry.second);
        if (NeedsEdgeList(entity))
            entity.getMesh()->buildEdgeList();
    }
}

} // namespace Tarn
