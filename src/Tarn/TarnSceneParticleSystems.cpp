// Particle systems of a scene file, made from the engine's named templates.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

namespace Tarn {

void TarnScene::LoadParticleSystem(pugi::xml_node particleSystemElement, const ObjectAttachTarget& target)
{
    ElementScope scope(particleSystemElement);
    const ObjectStart start = StartObject(particleSystemElement, target);

    Ogre::ParticleSystem* particleSystem = sceneManager->createParticleSystem(
        start.name, TarnUtilities::ReadAttribute(
                        particleSystemElement,
                        TarnUtilities::ChooseAttributeName(particleSystemElement, "file", "template")));
    TarnUtilities::ApplyObjectFlags(particleSystem, start.flags);
    particleSystem->setRenderQueueGroup(
        TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(particleSystemElement, "renderQueue")));
    particleSystem->setRenderingDistance(
        TarnUtilities::ReadRealAttribute(particleSystemElement, "renderingDistance", 0));

    for (pugi::xml_node child = TarnUtilities::NextChildElement(particleSystemElement, {}); child;
         child = TarnUtilities::NextChildElement(particleSystemElement, child))
        TarnUtilities::LoadObjectExtraDataChild(child, *start.extraData);

    FinishObject(particleSystem, target, start.name, start.extraData);
    if (callback)
        callback->ParticleSystemCreated(this, particleSystem);
}

} // namespace Tarn
