// The services every reader shares (object names, extra data, finishing an object) and the
// queries the scene answers during and after a load.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMovablePlane.h>
#include <OgreSceneManager.h>

#include <pugixml.hpp>

namespace Tarn {

namespace {

// Names loaded objects, records them and finds them again. A reader first asks GetNewObjectName
// for a full, unused name, creates the engine object under it, then calls FinishObject, which
// attaches the object, enters it in loadedObjects and registers its extra data. The lookups return
// null for what they cannot find, so callers must test the result. The name prefixes are shared
// state: they shape new names and also what a lookup by unprefixed name searches for.
template <typename Map>
typename Map::mapped_type::element_type* FindRecord(const Map& map, typename Map::key_type key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.get();
}

} // namespace

Ogre::String TarnScene::Impl::GetNewNodeName(const Ogre::String& fileName) const
{
    return fileName.empty() ? TarnUtilities::NewUnnamedNodeName(sceneManager) : nodeNamePrefix + fileName;
}

namespace {

/// The element's own name, else its node's; empty when the name is still to be generated.
const Ogre::String& GivenObjectName(const Ogre::String& writtenName, const Ogre::Node* node)
{
    return writtenName.empty() && node ? node->getName() : writtenName;
}

} // namespace

Ogre::String TarnScene::Impl::GetNewObjectName(const Ogre::String& writtenName, const Ogre::Node* node) const
{
    const Ogre::String& given = GivenObjectName(writtenName, node);
    if (given.empty())
    {
        // Objects on bones, or at the top of the file, have no node to take a name from.
        Ogre::String name;
        do
            name = objectNamePrefix + TarnUtilities::GenerateUnnamedName();
        while (loadedObjects.count(name));
        return name;
    }
    // The whole name is made once and looked up once: every object of a file passes here.
    Ogre::String name;
    name.reserve(objectNamePrefix.size() + given.size());
    name += objectNamePrefix;
    name += given;
    RefuseTakenObjectName(name);
    return name;
}

void TarnScene::Impl::CheckObjectNameIsFree(const Ogre::String& writtenName, const Ogre::Node* node) const
{
    const Ogre::String& given = GivenObjectName(writtenName, node);
    if (!given.empty())
        RefuseTakenObjectName(objectNamePrefix + given);
}

void TarnScene::Impl::RefuseTakenObjectName(const Ogre::String& fullName) const
{
    if (loadedObjects.count(fullName))
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Duplicate object name: " + fullName,
                    "TarnScene::GetNewObjectName");
}

void TarnScene::Impl::RegisterObjectExtraData(const Types::ObjectExtraDataPtr& extraData)
{
    if (callback && (extraData->object || extraData->node))
        callback->ObjectExtraDataCreated(extraData);
    // The index learns of them at the first lookup or at the end of the load, many at a time.
    if (extraData->object)
        objectExtraData.AssignDeferred(extraData->object, extraData);
    else if (extraData->node)
        nodeExtraData.AssignDeferred(extraData->node, extraData);
}

void TarnScene::Impl::IndexExtraData()
{
    objectExtraData.IndexDeferred();
    nodeExtraData.IndexDeferred();
}

void TarnScene::Impl::FinishObject(Ogre::MovableObject* object, const ObjectAttachTarget& target, const Ogre::String& name,
                             const Types::ObjectExtraDataPtr& extraData, Ogre::MovableObject* companion)
{
    extraData->object = object;
    target.Attach(object);
    if (companion)
        target.Attach(companion);
    loadedObjects[name] = object;
    RegisterObjectExtraData(extraData);
}

Ogre::SceneNode* TarnScene::Impl::GetSceneNode(const Ogre::String& name, bool nameIncludesPrefix) const
{
    // The engine refuses to look up the empty name; no node has it.
    const Ogre::String fullName = nameIncludesPrefix ? name : nodeNamePrefix + name;
    return sceneManager && !fullName.empty() && sceneManager->hasSceneNode(fullName)
               ? sceneManager->getSceneNode(fullName)
               : nullptr;
}

Ogre::Entity* TarnScene::Impl::GetEntity(const Ogre::String& name, bool nameIncludesPrefix) const
{
    const Ogre::String fullName = nameIncludesPrefix ? name : objectNamePrefix + name;
    return sceneManager && sceneManager->hasEntity(fullName) ? sceneManager->getEntity(fullName) : nullptr;
}

Ogre::Camera* TarnScene::Impl::GetCamera(const Ogre::String& name, bool nameIncludesPrefix) const
{
    const Ogre::String fullName = nameIncludesPrefix ? name : objectNamePrefix + name;
    return sceneManager && sceneManager->hasCamera(fullName) ? sceneManager->getCamera(fullName) : nullptr;
}

Ogre::MovablePlane* TarnScene::Impl::GetMovablePlane(const Ogre::String& name) const
{
    return FindRecord(movablePlanes, TarnUtilities::GetMovablePlaneName(name));
}

Ogre::AnimationState* TarnScene::Impl::GetAnimationState(const Ogre::String& name) const
{
    const auto found = animationStates.find(name);
    return found == animationStates.end() ? nullptr : found->second;
}

Types::ObjectExtraData* TarnScene::Impl::GetObjectExtraData(const Ogre::MovableObject* object) const
{
    return FindRecord(objectExtraData, object);
}

Types::ObjectExtraData* TarnScene::Impl::GetNodeExtraData(const Ogre::Node* node) const
{
    return FindRecord(nodeExtraData, node);
}

const Ogre::Vector3& TarnScene::Impl::GetUpVector() const
{
    return TarnUtilities::GetUpVector(upAxis);
}

void TarnScene::Impl::SetNamePrefix(const Ogre::String& prefix, int which)
{
    if (which & OBJECT_NAME_PREFIX)
        objectNamePrefix = prefix;
    if (which & NODE_NAME_PREFIX)
        nodeNamePrefix = prefix;
    if (which & NODE_ANIMATION_NAME_PREFIX)
        nodeAnimationNamePrefix = prefix;
}

void TarnScene::Impl::Update(Ogre::Real elapsedTime)
{
    for (const auto& entry : animationStates)
        if (entry.second->getEnabled())
            entry.second->addTime(elapsedTime);
}

} // namespace Tarn
