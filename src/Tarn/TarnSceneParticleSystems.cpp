// Particle systems: the "particleSystem" element, made from one of the engine's named templates.
#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>

#include <cstring>

#include <pugixml.hpp>

namespace Tarn {

// Reads a particle system element into a record, then builds the engine's object from that record.
// Reading touches no scene manager, so one builder can serve two callers. For a scene,
// CreateParticleSystem picks a free name, builds, then attaches and registers the result through
// FinishObject. For a model, BuildModelParticleSystem builds under the name it is handed and
// leaves the rest to its caller.
std::unique_ptr<Types::ParticleSystemParameters> ObjectRecords::ReadParticleSystem(pugi::xml_node element,
                                                                                   const ObjectReadingRules& rules)
{
    ElementScope scope(element);
    auto particleSystem = ObjectRecords::Start<Types::ParticleSystemParameters>(element);
    ObjectRecords::ReadIdAndFlags(element, *particleSystem);
    // Whichever attribute is chosen, its value becomes the template name that createParticleSystem
    // looks up.
    particleSystem->file =
        TarnUtilities::ReadAttribute(element, TarnUtilities::ChooseAttributeName(element, "file", "template"));
    particleSystem->renderQueue = TarnUtilities::ParseRenderQueue(TarnUtilities::ReadAttribute(element, "renderQueue"));
    // To the engine, 0 means no distance limit.
    particleSystem->renderingDistance = TarnUtilities::ReadRealAttribute(element, "renderingDistance", 0);
    if (rules.effectsKeepShadowsAndParameters)
        particleSystem->extraData->receiveShadows =
            TarnUtilities::ReadBoolAttribute(element, "receiveShadows", rules.receiveShadowsDefault);
    for (pugi::xml_node child : ChildElements(element))
    {
        // With the rule off, a customParameters child goes to the extra data reader like every
        // other child.
        if (rules.effectsKeepShadowsAndParameters && std::strcmp(child.name(), "customParameters") == 0)
            TarnUtilities::LoadCustomParameters(child, particleSystem->customParameters);
        else
            TarnUtilities::LoadObjectExtraDataChild(child, *particleSystem->extraData);
    }
    return particleSystem;
}

Ogre::ParticleSystem* ObjectBuilders::BuildParticleSystem(Ogre::SceneManager* sceneManager, const Ogre::String& name,
                                                          const Types::ParticleSystemParameters& parameters)
{
    Ogre::ParticleSystem* particleSystem = sceneManager->createParticleSystem(name, parameters.file);
    TarnUtilities::ApplyObjectFlags(particleSystem, parameters);
    particleSystem->setRenderQueueGroup(parameters.renderQueue);
    particleSystem->setRenderingDistance(parameters.renderingDistance);
    return particleSystem;
}

Ogre::MovableObject* TarnScene::Impl::CreateParticleSystem(SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    // The cast is unchecked: the object's record must be a ParticleSystemParameters.
    const auto& record = static_cast<const Types::ParticleSystemParameters&>(*object.record);
    // An unnamed system takes its node's name: prefix "a_" on node "fire" gives "a_fire". A taken
    // name throws here, before the engine has created anything.
    const Ogre::String name = GetNewObjectName(record.name, target.node);
    Ogre::ParticleSystem* particleSystem = ObjectBuilders::BuildParticleSystem(sceneManager, name, record);
    // This must get the prefixed name, since later objects are checked for duplicates against it.
    FinishObject(particleSystem, target, name, record.extraData);
    return particleSystem;
}

// The name is used as given, with no scene prefix and no check against the scene's loaded objects.
Ogre::MovableObject* ObjectBuilders::BuildModelParticleSystem(const TarnModel::InstanceContext& context,
                                                              const Ogre::String& name,
                                                              const Types::ObjectParameters& record)
{
    return BuildParticleSystem(context.sceneManager, name, static_cast<const Types::ParticleSystemParameters&>(record));
}

} // namespace Tarn
