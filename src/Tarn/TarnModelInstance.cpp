// Model instancing.
#include "Tarn/TarnModel.h"

namespace Tarn {

struct TarnModel::InstanceContext
{
};

Ogre::SceneNode* TarnModel::CreateInstance(Ogre::SceneManager*, const Ogre::String&, TarnModelInstanceCallback*,
                                           Ogre::uint32, Ogre::SceneNode*, const Ogre::String&, Ogre::SceneNode*,
                                           TarnScene*)
{
    return nullptr;
}

Ogre::SceneNode* TarnModel::CreateNode(const InstanceContext&, const Types::NodeParameters&, Ogre::SceneNode*,
                                       Ogre::SceneNode*, Ogre::uint32)
{
    return nullptr;
}

void TarnModel::CreateMovableObject(const InstanceContext&, const Types::ObjectParameters&, const ObjectAttachTarget&) {}

} // namespace Tarn
