// Building one instance of a model: a scene node per node record, the objects, animations,
// visibility and extra data of each, and nested models. Everything is named after the instance,
// so that several instances of one model live side by side in a scene manager.
#include "Tarn/TarnModelInstance.h"
#include "Tarn/TarnResourceNamesByCase.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace Tarn {

namespace {

/// Keeps a model file in the scene's instancing chain while its instance is built, and refuses
/// a file that is already in it (such a model would contain itself without end) or a chain longer
/// than MAX_MODEL_NESTING_DEPTH.
class InstancingChainEntry
{
public:
    // The push comes last: when either check throws, the destructor does not run, so nothing may
    // have been added by then. A null chain, for an instance built without a scene, turns off both
    // checks.
    InstancingChainEntry(std::vector<Ogre::String>* chain_, const Ogre::String& fileName) : chain(chain_)
    {
        if (!chain)
            return;
        // With car and wheel in the chain, a wheel that nests car again throws with the text "car
        // -> wheel -> car".
        if (std::find(chain->begin(), chain->end(), fileName) != chain->end())
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Model file includes itself: " + ChainText(fileName),
                        "TarnModel::CreateInstance");
        if (chain->size() >= static_cast<size_t>(MAX_MODEL_NESTING_DEPTH))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "Model files nested deeper than " + Ogre::StringConverter::toString(MAX_MODEL_NESTING_DEPTH) +
                            " levels: " + ChainText(fileName),
                        "TarnModel::CreateInstance");
        chain->push_back(fileName);
    }
    // Entries are locals of nested CreateInstance calls, so the last name is this entry's own,
    // also when an exception unwinds them.
    ~InstancingChainEntry()
    {
        if (chain)
            chain->pop_back();
    }
    // A copy would pop the chain a second time.
    InstancingChainEntry(const InstancingChainEntry&) = delete;
    InstancingChainEntry& operator=(const InstancingChainEntry&) = delete;

private:
    Ogre::String ChainText(const Ogre::String& fileName) const
    {
        Ogre::String text;
        for (const Ogre::String& outer : *chain)
            text += outer + " -> ";
        return text + fileName;
    }

    std::vector<Ogre::String>* chain;
};

/// Each instance gets its own copy of the record's extra data.
Types::ObjectExtraDataPtr CopyExtraData(const Types::ObjectParameters& object)
{
    // The result is not null even for an object without extra data, since FinishObject writes the
    // made object into it; a record shared between instances would be overwritten by the next one.
    return object.extraData ? std::make_shared<Types::ObjectExtraData>(*object.extraData)
                            : std::make_shared<Types::ObjectExtraData>();
}

/// Records the object in its extra data, attaches it and reports the extra data.
void FinishObject(const TarnModel::InstanceContext& context, Ogre::MovableObject* object,
                  const ObjectAttachTarget& target, const Types::ObjectExtraDataPtr& extraData)
{
    // The object is recorded and attached before the callback hears of it, so the callback finds
    // it in place. Unlike a node's extra data, an object's is reported even without an id or user
    // data.
    extraData->object = object;
    target.Attach(object);
    if (context.callback)
        context.callback->ObjectExtraDataCreated(extraData);
}

} // namespace

Ogre::SceneNode* TarnModel::CreateInstance(Ogre::SceneManager* sceneManager, const Ogre::String& instanceName,
                                           TarnModelInstanceCallback* callback, Ogre::uint32 instanceOptions,
                                           Ogre::SceneNode* parent, const Ogre::String& resourceGroupName,
                                           Ogre::SceneNode* receivingNode, TarnScene* scene)
{
    // Held until this function returns, so the file stays in the chain while CreateNode builds
    // nested models.
    const InstancingChainEntry chainEntry(scene ? &TarnScene::Impl::Of(*scene).modelsBeingInstanced : nullptr,
                                          fileName);
    if (!parent)
        parent = sceneManager->getRootSceneNode();
    const InstanceContext context{sceneManager, instanceName, callback, resourceGroupName, scene, this};
    return CreateNode(context, rootNode, parent, receivingNode, instanceOptions);
}

Ogre::SceneNode* TarnModel::CreateNode(const InstanceContext& context, const Types::NodeParameters& node,
                                       Ogre::SceneNode* parent, Ogre::SceneNode* receivingNode, Ogre::uint32 options)
{
    TarnModelInstanceCallback* callback = context.callback;
    // For a nested model this is the node that holds it, and the model's root is merged into it.
    // That node has been announced already, so NodeCreated and NodeLoaded are skipped here.
    Ogre::SceneNode* sceneNode = receivingNode;
    if (!sceneNode)
    {
        // Names are joined without a separator: node wheel of instance car1 becomes car1wheel. An
        // unnamed node gets a name of its own, as the scene manager refuses a second node of one
        // name.
        sceneNode = parent->createChildSceneNode(
            node.name.empty() ? TarnUtilities::NewUnnamedNodeName(context.sceneManager) : context.instanceName + node.name);
        if (callback)
            callback->NodeCreated(this, sceneNode);
    }
    if (!(options & OMIT_TOP_NODE_TRANSFORM))
    {
        sceneNode->setPosition(node.position);
        sceneNode->setOrientation(node.orientation);
        sceneNode->setScale(node.scale);
    }

    CreateNestedInstance(context, node, sceneNode, parent, options);
    const ObjectAttachTarget target(sceneNode);
    for (const Types::ObjectParametersPtr& object : node.objects)
        context.CreateObject(*object, target);
    const bool animated = CreateAnimations(context, node, sceneNode, options);
    // The option concerns the top node alone, so it is cleared for the children while the others,
    // such as OMIT_ANIMATION_STATES, pass on.
    for (const Types::NodeParameters& childNode : node.childNodes)
        CreateNode(context, childNode, sceneNode, nullptr, options & ~OMIT_TOP_NODE_TRANSFORM);

    // setInitialState takes the node's current transform as its base pose, which would replace the
    // initial state CreateAnimations has set on an animated node.
    if (!animated)
        sceneNode->setInitialState();
    TarnUtilities::SetNodeVisibility(sceneNode, node.visibility);
    if (callback && node.extraData && node.extraData->HasIdOrUserData())
    {
        auto extraData = std::make_shared<Types::ObjectExtraData>(*node.extraData);
        extraData->node = sceneNode;
        callback->ObjectExtraDataCreated(extraData);
    }
    if (callback && !receivingNode)
        callback->NodeLoaded(this, sceneNode);
    return sceneNode;
}

void TarnModel::CreateNestedInstance(const InstanceContext& context, const Types::NodeParameters& node,
                                     Ogre::SceneNode* sceneNode, Ogre::SceneNode* parent, Ogre::uint32 options)
{
    if (node.modelFile.empty() || !context.scene)
        return;
    TarnModel* nested = context.scene->GetModel(node.modelFile);
    // The node's full name becomes the nested instance's name, so wheel in a model held by
    // car1axle is named car1axlewheel. The transform is omitted to keep the one this node has, and
    // going through CreateInstance puts the nested file in the chain too.
    nested->CreateInstance(context.sceneManager, sceneNode->getName(), context.callback,
                           options | OMIT_TOP_NODE_TRANSFORM, parent, context.resourceGroupName, sceneNode,
                           context.scene);
}

// Returns whether the node record lists animations, not whether any was made: the answer is true
// even when all of them existed already, and the initial state is set then too.
bool TarnModel::CreateAnimations(const InstanceContext& context, const Types::NodeParameters& node,
                                 Ogre::SceneNode* sceneNode, Ogre::uint32 options)
{
    Ogre::SceneManager* sceneManager = context.sceneManager;
    TarnModelInstanceCallback* callback = context.callback;
    for (const Types::NodeAnimationParameters& parameters : node.animations)
    {
        // Animations are shared by name: a second instance of the same name adds nothing.
        const Ogre::String name = context.instanceName + parameters.name;
        if (sceneManager->hasAnimation(name))
            continue;
        Ogre::Animation* animation = sceneManager->createAnimation(name, parameters.length);
        animation->setInterpolationMode(parameters.interpolationMode);
        animation->setRotationInterpolationMode(parameters.rotationInterpolationMode);

        // A new animation has no tracks yet, so this comes to 1.
        const unsigned short handle = static_cast<unsigned short>(animation->getNumNodeTracks() + 1);
        Ogre::NodeAnimationTrack* track = animation->createNodeTrack(handle, sceneNode);
        ObjectBuilders::BuildKeyFrames(track, parameters.keyframes);
        if (callback)
            callback->NodeAnimationTrackCreated(this, sceneNode, track, parameters.enable, parameters.loop);

        if (options & OMIT_ANIMATION_STATES)
            continue;
        // OGRE looks the animation up by this name, so it has to be created first.
        Ogre::AnimationState* state = sceneManager->createAnimationState(name);
        state->setEnabled(parameters.enable);
        state->setLoop(parameters.loop);
        if (callback)
            callback->NodeAnimationStateCreated(this, sceneNode, state);
    }
    if (node.animations.empty())
        return false;
    // OGRE applies tracks on top of the initial state, so an identity one makes the key frames the
    // node's whole transform instead of an offset to it.
    TarnUtilities::SetIdentityInitialState(sceneNode);
    return true;
}

void TarnModel::InstanceContext::CreateObject(const Types::ObjectParameters& object,
                                              const ObjectAttachTarget& target) const
{
    const ObjectKind* kind = ObjectKindOf(object.objectType);
    if (!kind)
        return;
    const Types::ObjectExtraDataPtr extraData = CopyExtraData(object);
    Ogre::MovableObject* made = kind->buildInModel(*this, instanceName + object.name, object);
    // FinishObject reports the extra data first, so the kind's own callback below comes with the
    // object already attached.
    FinishObject(*this, made, target, extraData);
    if (callback)
        kind->tellModel(*callback, model, object, made);
}

} // namespace Tarn
