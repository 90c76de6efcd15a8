// Particle systems of a scene file, made from the engine's named templates.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnUtilities.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

namespace Tarn {

void TarnScene::LoadParticleSystem(pugi::xml_node particleSystemElement, const ObjectAttachTarget& target)
{
    ElementScope scope(particleSystemElement);
    Types::ObjectExtraDataPtr extraData = std::make_shared<Types::ObjectExtraData>();
    const Ogre::String name = GetNewObjectName(particleSystemElement, target.node);
    TarnUtilities::ReadIdAttribute(particleSystemElement, extraData->id);
    Types::ObjectParameters flags;
    TarnUtilities::ReadObjectFlags(particleSystemElement, flags);

    Ogre::ParticleSystem* particleSystem = sceneManager->createParticleSystem(
        name, TarnUtilities::ReadAttribute(particleSystemElement, "file"));
    TarnUtilities::ApplyObjectFlags(particleSystem, flags);
    particleSystem->setRenderQueueGroup(
        TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(particleSystemElement, "renderQueue")));
    particleSystem->setRenderingDistance(
        TarnUtilities::ReadRealAttribute(particleSystemElement, "renderingDistance", 0));

    for (pugi::xml_node child = TarnUtilities::NextChildElement(particleSystemElement, {}); child;
         child = TarnUtilities::NextChildElement(particleSystemElement, child))
        TarnUtilities::LoadObjectExtraDataChild(child, *extraData);

    FinishObject(particleSystem, target, name, extraData);
    if (callback)
        callback->ParticleSystemCreated(this, particleSystem);
}

} // namespace Tarn
