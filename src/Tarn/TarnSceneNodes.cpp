// The node hierarchy of a scene file: nodes, the objects and model instances they carry, the
// look and track targets that wait for the whole file, and the model cache.
#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnNodeReadAhead.h"
#include "Tarn/TarnNodeRecords.h"
#include "Tarn/TarnObjectKinds.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnModel.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

void PrefetchBytes(const void* start, size_t bytes)
{
    constexpr size_t LINE = 64;
    const char* const first = static_cast<const char*>(start);
    for (size_t offset = 0; offset < bytes; offset += LINE)
        __builtin_prefetch(first + offset);
    // GCC drops the calls of a function that only prefetches, taking it for one without effects.
    asm volatile("" : : "r"(first));
}

size_t ObjectRecordBytes(const Types::ObjectParameters& record)
{
    switch (record.objectType)
    {
    case Types::ObjectType::ENTITY:
        return sizeof(Types::EntityParameters);
    case Types::ObjectType::LIGHT:
        return sizeof(Types::LightParameters);
    default:
        return sizeof(Types::ObjectParameters);
    }
}

/// Records read ahead were written on other threads and sit in their caches; made into the
/// scene one after another, each of their lines would be waited for in turn. Asked for a whole
/// level of a node's tree at a time, while the node before it is made, the lines come side by
/// side and are there when the scene needs them. Changes nothing but what is cached.
class RecordPrefetch
{
public:
    /// The node's record and those below it, as many as fit the caches beside the engine's work.
    void Tree(const NodeRecord& root)
    {
        constexpr size_t MAX_NODES = 128;
        size_t nodes = 1;
        level.clear();
        PrefetchBytes(&root, sizeof(NodeRecord));
        level.push_back(&root);
        bool top = true;
        while (!level.empty())
        {
            for (const NodeRecord* record : level)
                PrefetchBytes(record->items.data(), record->items.size() * sizeof(NodeItem));
            // The scene reaches the top node through its element, parsed on another thread too.
            if (top)
                PrefetchBytes(root.element.internal_object(), 1);
            top = false;
            next.clear();
            objects.clear();
            for (const NodeRecord* record : level)
            {
                for (const NodeItem& item : record->items)
                {
                    if (item.kind == NodeItem::CHILD_NODE && nodes < MAX_NODES)
                    {
                        const NodeRecord* child = std::get<std::unique_ptr<NodeRecord>>(item.value).get();
                        PrefetchBytes(child, sizeof(NodeRecord));
                        next.push_back(child);
                        ++nodes;
                    }
                    else if (item.kind == NodeItem::OBJECT)
                    {
                        const SceneObjectRecord* object = std::get<std::unique_ptr<SceneObjectRecord>>(item.value).get();
                        PrefetchBytes(object, sizeof(SceneObjectRecord));
                        objects.push_back(object);
                    }
                }
            }
            for (const SceneObjectRecord* object : objects)
                if (object->record)
                    PrefetchBytes(object->record.get(), sizeof(Types::ObjectParameters));
            for (const SceneObjectRecord* object : objects)
            {
                if (!object->record)
                    continue;
                const Types::ObjectParameters& record = *object->record;
                PrefetchBytes(&record, ObjectRecordBytes(record));
                if (record.extraData)
                    PrefetchBytes(record.extraData.get(), sizeof(Types::ObjectExtraData));
            }
            level.swap(next);
        }
    }

private:
    std::vector<const NodeRecord*> level;
    std::vector<const NodeRecord*> next;
    std::vector<const SceneObjectRecord*> objects;
};

} // namespace

void TarnScene::Impl::LoadNodes(pugi::xml_node nodesElement)
{
    ElementScope scope(nodesElement);
    if (loadOptions & IGNORE_NODES)
        return;
    // The content of a large file's first "nodes" element is read ahead in pieces.
    const bool readAheadNodes = readAhead && nodesElement == readAhead->SplitElement();
    const size_t nodeCount = readAheadNodes ? readAhead->NodeCount() : WalkedNodeCount(nodesElement);
    loadProgress.nodesProgress->SetRange(static_cast<Ogre::Real>(nodeCount));
    // Most nodes of a large file carry an object; a table that grows as it fills rebuilds
    // its index again and again.
    loadedObjects.reserve(loadedObjects.size() + nodeCount);
    objectExtraData.reserve(objectExtraData.size() + nodeCount);

    if (readAheadNodes)
    {
        // The pieces together are the element's children.
        bool rotationGiven = false;
        for (size_t piece = 0; piece < readAhead->PieceCount() && !rotationGiven; ++piece)
            rotationGiven = readAhead->Piece(piece).child("rotation");
        RecordPrefetch prefetch;
        for (size_t piece = 0; piece < readAhead->PieceCount(); ++piece)
        {
            std::vector<std::unique_ptr<NodeRecord>> records = readAhead->TakeRecords(piece);
            auto record = records.begin();
            if (record != records.end())
                prefetch.Tree(**record);
            for (pugi::xml_node child : ChildElements(readAhead->Piece(piece)))
            {
                if (!IsNodeElement(child.name()))
                {
                    LoadNodesChild(child, nullptr, rotationGiven);
                    continue;
                }
                const NodeRecord* made = (record++)->get();
                if (record != records.end())
                    prefetch.Tree(**record);
                LoadNodesChild(child, made, rotationGiven);
            }
            readAhead->GiveBack(std::move(records));
            readAhead->DropPiece(piece);
        }
    }
    else
    {
        const bool rotationGiven = nodesElement.child("rotation");
        for (pugi::xml_node child : ChildElements(nodesElement))
            LoadNodesChild(child, nullptr, rotationGiven);
    }
    rootNode->setInitialState();
}

size_t TarnScene::Impl::WalkedNodeCount(pugi::xml_node nodesElement) const
{
    // The walk counts the nodes that are read; it leaves out only an element it did not go into
    // (an empty one), counted here.
    for (const auto& [walked, count] : walkedNodeCounts)
        if (walked == nodesElement.internal_object())
            return count;
    return TarnUtilities::CountElements(nodesElement, "node");
}

void TarnScene::Impl::LoadNodesChild(pugi::xml_node child, const NodeRecord* readAheadRecord, bool rotationGiven)
{
    const char* name = child.name();
    if (IsNodeElement(name))
        ReadOrKeepError(child, [this, child, readAheadRecord] {
            if (readAheadRecord)
                return CreateNode(*readAheadRecord, rootNode);
            const std::unique_ptr<NodeRecord> record = ReadNodeRecord(child, 1, loadOptions & KEEP_GOING);
            CreateNode(*record, rootNode);
        });
    else if (std::strcmp(name, "position") == 0)
        rootNode->setPosition(TarnUtilities::LoadVector3(child));
    else if (TarnUtilities::IsRotationChild(child, rotationGiven))
        rootNode->setOrientation(TarnUtilities::LoadRotation(child));
    else if (std::strcmp(name, "scale") == 0)
        rootNode->setScale(TarnUtilities::LoadVector3(child));
}

void TarnScene::Impl::IssueWarningsBefore(const NodeRecord& record, size_t item, size_t& issued) const
{
    for (; issued < record.warnings.size() && record.warnings[issued].first <= item; ++issued)
        WarningCollector::Issue(record.warnings[issued].second);
}

void TarnScene::Impl::CreateNode(const NodeRecord& record, Ogre::SceneNode* parent)
{
    ElementScope scope(record.element);
    // Most records hold no warning: their items apply without a look at the list each.
    const bool anyWarnings = !record.warnings.empty();
    size_t warningsIssued = 0;
    if (anyWarnings)
        IssueWarningsBefore(record, 0, warningsIssued);
    if (record.attributesFailure)
        record.attributesFailure->Raise();
    const Ogre::String name = GetNewNodeName(record.name);
    TarnModel* model = record.modelFile.empty() ? nullptr : GetModel(record.modelFile);
    Types::ObjectExtraData extraData;
    extraData.id = record.id;

    // A large file's object names fill a table larger than the caches: asked for now, each
    // name's part of it is there by the time the object is made, after this node.
    if (objectNamePrefix.empty())
        for (const NodeItem& item : record.items)
            if (item.kind == NodeItem::OBJECT)
            {
                const Ogre::String& written = std::get<std::unique_ptr<SceneObjectRecord>>(item.value)->WrittenName();
                loadedObjects.Prefetch(written.empty() ? name : written);
            }

    Ogre::SceneNode* node = parent->createChildSceneNode(name);
    if (callback)
        callback->NodeCreated(&owner, node);
    if (model)
        InstantiateModel(model, name, node);

    bool animationsRead = false;
    for (size_t item = 0; item < record.items.size(); ++item)
    {
        if (anyWarnings)
            IssueWarningsBefore(record, item, warningsIssued);
        ApplyNodeItem(record.items[item], node, extraData, animationsRead);
    }
    if (anyWarnings)
        IssueWarningsBefore(record, record.items.size(), warningsIssued);

    // A node with animations got the identity as its initial state already, so that its keyframes
    // hold its whole transform; any other node starts from what the file placed it at.
    if (!animationsRead)
        node->setInitialState();
    if (record.visibilityFailure)
        record.visibilityFailure->Raise();
    TarnUtilities::SetNodeVisibility(node, record.visibility);

    if (extraData.HasIdOrUserData())
    {
        Types::ObjectExtraDataPtr registered = std::make_shared<Types::ObjectExtraData>(extraData);
        registered->node = node;
        RegisterObjectExtraData(registered);
    }

    if (callback)
        callback->NodeLoaded(&owner, node);
    loadProgress.nodesProgress->Advance(1);
    if (callback)
        callback->LoadProgressed(&owner, GetProgress());
}

void TarnScene::Impl::InstantiateModel(TarnModel* model, const Ogre::String& instanceName, Ogre::SceneNode* node)
{
    // The instance hangs under a child of its own so that the node's transform moves all of it.
    Ogre::SceneNode* instanceNode = node->createChildSceneNode();
    const Ogre::uint32 instanceOptions =
        (loadOptions & WITHOUT_ANIMATION_STATES)
            ? (TarnModel::OMIT_ANIMATION_STATES | TarnModel::OMIT_TOP_NODE_TRANSFORM)
            : TarnModel::OMIT_TOP_NODE_TRANSFORM;

    // Without a scene callback the instance gets no callback at all, so nothing is relayed.
    SceneModelInstanceCallback instanceCallback(&owner, callback);
    model->CreateInstance(sceneManager, instanceName, callback ? &instanceCallback : nullptr, instanceOptions, node,
                          defaultResourceGroupName, instanceNode, &owner);
}

void TarnScene::Impl::ApplyNodeItem(const NodeItem& item, Ogre::SceneNode* node, Types::ObjectExtraData& extraData,
                              bool& animationsRead)
{
    switch (item.kind)
    {
    case NodeItem::POSITION:
        node->setPosition(std::get<Ogre::Vector3>(item.value));
        break;
    case NodeItem::ROTATION:
        node->setOrientation(std::get<Ogre::Quaternion>(item.value));
        break;
    case NodeItem::SCALE:
        node->setScale(std::get<Ogre::Vector3>(item.value));
        break;
    case NodeItem::CHILD_NODE:
    {
        const NodeRecord& child = *std::get<std::unique_ptr<NodeRecord>>(item.value);
        ReadOrKeepError(item.element, [this, &child, node] { CreateNode(child, node); });
        break;
    }
    case NodeItem::OBJECT:
    {
        SceneObjectRecord& object = *std::get<std::unique_ptr<SceneObjectRecord>>(item.value);
        ReadOrKeepError(item.element,
                        [this, &item, &object, node] { CreateObject(item.element, object, ObjectAttachTarget(node)); });
        break;
    }
    case NodeItem::USER_DATA_REFERENCE:
        extraData.userDataReference = std::get<std::unique_ptr<Types::ObjectExtraData>>(item.value)->userDataReference;
        break;
    case NodeItem::USER_DATA:
    {
        const Types::ObjectExtraData& userData = *std::get<std::unique_ptr<Types::ObjectExtraData>>(item.value);
        extraData.userData = userData.userData;
        extraData.userDataProperties = userData.userDataProperties;
        break;
    }
    case NodeItem::LOOK_TARGET:
        lookTargets.push_back(*std::get<std::unique_ptr<Types::LookTarget>>(item.value));
        lookTargets.back().node = node;
        break;
    case NodeItem::TRACK_TARGET:
        trackTargets.push_back(*std::get<std::unique_ptr<Types::TrackTarget>>(item.value));
        trackTargets.back().node = node;
        break;
    case NodeItem::ANIMATIONS:
        CreateNodeAnimations(item.element, *std::get<std::unique_ptr<NodeAnimationRecords>>(item.value), node);
        TarnUtilities::SetIdentityInitialState(node);
        animationsRead = true;
        break;
    case NodeItem::FAILED:
        std::get<ReadFailurePtr>(item.value)->Raise();
    case NodeItem::IGNORED:
        break;
    }
}

void TarnScene::Impl::CreateObject(pugi::xml_node element, SceneObjectRecord& object, const ObjectAttachTarget& target)
{
    ElementScope scope(element);
    if (object.failure)
    {
        // An object's name is checked before its attributes are read.
        CheckObjectNameIsFree(object.writtenName, target.node);
        object.failure->Raise();
    }
    // Records read from an element always have a kind.
    const ObjectKind& kind = *ObjectKindOf(object.record->objectType);
    Ogre::MovableObject* made = (this->*kind.createInScene)(object, target);
    if (callback)
        kind.tellScene(*callback, &owner, *object.record, made);
}

bool TarnScene::Impl::LoadObject(pugi::xml_node element, const ObjectAttachTarget& target)
{
    if (!ObjectRecords::IsObjectElement(element.name()))
        return false;
    ReadOrKeepError(element, [this, element, &target] {
        SceneObjectRecord object = ReadSceneObject(element);
        CreateObject(element, object, target);
    });
    return true;
}

// The node and camera stay null here; whoever stores the target fills in the one that is to be
// turned.
Types::LookTarget ObjectRecords::ReadLookTarget(pugi::xml_node element)
{
    ElementScope scope(element);
    Types::LookTarget lookTarget(nullptr, nullptr);
    lookTarget.nodeName = TarnUtilities::ReadAttribute(element, "nodeName");
    // Without the attribute the record keeps its default space.
    const Ogre::String relativeTo = TarnUtilities::ReadAttribute(element, "relativeTo");
    if (!relativeTo.empty())
        lookTarget.relativeTo = TarnUtilities::ParseTransformSpace(relativeTo);

    for (pugi::xml_node child : ChildElements(element))
    {
        if (std::strcmp(child.name(), "position") == 0)
        {
            lookTarget.position = TarnUtilities::LoadVector3(child);
            // Marks the position as given, since a position of zero is valid too.
            // ApplyLookAndTrackTargets then prefers it to the named node.
            lookTarget.isPositionSet = true;
        }
        else if (std::strcmp(child.name(), "localDirection") == 0)
            lookTarget.localDirection = TarnUtilities::LoadVector3(child);
    }
    return lookTarget;
}

Types::TrackTarget ObjectRecords::ReadTrackTarget(pugi::xml_node element)
{
    ElementScope scope(element);
    Types::TrackTarget trackTarget(nullptr, nullptr);
    trackTarget.nodeName = TarnUtilities::ReadAttribute(element, "nodeName");
    for (pugi::xml_node child : ChildElements(element))
    {
        if (std::strcmp(child.name(), "offset") == 0)
            trackTarget.offset = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(child.name(), "localDirection") == 0)
            trackTarget.localDirection = TarnUtilities::LoadVector3(child);
    }
    return trackTarget;
}

Ogre::SceneNode* TarnScene::Impl::TargetNode(const Ogre::String& nodeName) const
{
    // A target that names no node has none, whatever the prefix.
    return nodeName.empty() ? nullptr : GetSceneNode(nodeName);
}

void TarnScene::Impl::ApplyLookAndTrackTargets()
{
    for (const Types::LookTarget& lookTarget : lookTargets)
    {
        Ogre::SceneNode* targetNode = TargetNode(lookTarget.nodeName);
        Ogre::Vector3 point = lookTarget.position;
        Ogre::Node::TransformSpace space = lookTarget.relativeTo;
        if (!lookTarget.isPositionSet)
        {
            if (!targetNode)
                continue;
            point = targetNode->_getDerivedPosition();
            space = Ogre::Node::TS_WORLD;
        }
        if (lookTarget.node)
            lookTarget.node->lookAt(point, space, lookTarget.localDirection);
        else
            DeprecatedEngineCalls::CameraLookAt(lookTarget.camera, point);
    }
    lookTargets.clear();

    for (const Types::TrackTarget& trackTarget : trackTargets)
    {
        Ogre::SceneNode* targetNode = TargetNode(trackTarget.nodeName);
        if (!targetNode)
            continue;
        if (trackTarget.node)
            trackTarget.node->setAutoTracking(true, targetNode, trackTarget.localDirection, trackTarget.offset);
        else
            DeprecatedEngineCalls::SetCameraAutoTracking(trackTarget.camera, targetNode, trackTarget.offset);
    }
    trackTargets.clear();
}

TarnModel* TarnScene::Impl::GetModel(const Ogre::String& modelFile)
{
    const auto found = models.find(modelFile);
    if (found != models.end())
        return found->second.get();

    // A model that fails to load is not kept, so nothing half-read is ever instantiated.
    std::unique_ptr<TarnModel> model(new TarnModel());
    model->Load(modelFile, defaultResourceGroupName);
    TarnModel* loaded = model.get();
    models[modelFile] = std::move(model);
    return loaded;
}

} // namespace Tarn
