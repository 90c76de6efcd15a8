// The node hierarchy of a scene file: nodes, the objects and model instances they carry, the
// look and track targets that wait for the whole file, and the model cache.
#include "Tarn/TarnScene.h"

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnModel.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

void TarnScene::LoadNodes(pugi::xml_node nodesElement)
{
    ElementScope scope(nodesElement);
    if (loadOptions & IGNORE_NODES)
        return;
    const size_t nodeCount = TarnUtilities::CountElements(nodesElement, "node");
    loadProgress.nodesProgress->SetRange(static_cast<Ogre::Real>(nodeCount));
    // Most nodes of a large file carry an object; a table that grows as it fills rebuilds
    // its index again and again.
    loadedObjects.reserve(loadedObjects.size() + nodeCount);
    objectExtraData.reserve(objectExtraData.size() + nodeCount);

    for (pugi::xml_node child = TarnUtilities::NextChildElement(nodesElement, {}); child;
         child = TarnUtilities::NextChildElement(nodesElement, child))
    {
        const char* name = child.name();
        if (std::strcmp(name, "node") == 0 || std::strcmp(name, "modelInstance") == 0)
            ReadOrKeepError(child, [this, child] { LoadNode(child, rootNode); });
        else if (std::strcmp(name, "position") == 0)
            rootNode->setPosition(TarnUtilities::LoadVector3(child));
        else if (std::strcmp(name, "rotation") == 0)
            rootNode->setOrientation(TarnUtilities::LoadRotation(child));
        else if (std::strcmp(name, "scale") == 0)
            rootNode->setScale(TarnUtilities::LoadVector3(child));
    }

    rootNode->setInitialState();
}

void TarnScene::LoadNode(pugi::xml_node nodeElement, Ogre::SceneNode* parent)
{
    ElementScope scope(nodeElement);
    const NodeLevel level(nodesBeingRead);
    // The nodes being read are the node elements on this one's path; besides them the path holds
    // at most the root element. So only near the limit is it worth walking up the path, which
    // for every node of a deep file would cost the depth again.
    if (nodesBeingRead + 1 > MAX_NODE_DEPTH)
        CheckNodeDepth(nodeElement, "TarnScene::LoadNode");
    Types::ObjectExtraData extraData;
    const ElementAttributes attributes(nodeElement);
    const Ogre::String name = GetNewNodeName(TarnUtilities::ReadAttribute(attributes, "name"));

    Ogre::String modelFile = TarnUtilities::ReadAttribute(attributes, "modelFile");
    if (modelFile.empty())
        modelFile = TarnUtilities::ReadAttribute(attributes, "modelName");
    TarnModel* model = modelFile.empty() ? nullptr : GetModel(modelFile);

    TarnUtilities::ReadIdAttribute(attributes, extraData.id);

    Ogre::SceneNode* node = parent->createChildSceneNode(name);
    if (callback)
        callback->NodeCreated(this, node);
    if (model)
        InstantiateModel(model, name, node);

    bool animationsRead = false;
    for (pugi::xml_node child = TarnUtilities::NextChildElement(nodeElement, {}); child;
         child = TarnUtilities::NextChildElement(nodeElement, child))
        LoadNodeChild(child, node, extraData, animationsRead);

    // A node with animations got the identity as its initial state already, so that its keyframes
    // hold its whole transform; any other node starts from what the file placed it at.
    if (!animationsRead)
        node->setInitialState();
    TarnUtilities::SetNodeVisibility(node, TarnUtilities::ReadNodeVisibilityAttribute(attributes, "visibility"));

    if (extraData.HasIdOrUserData())
    {
        Types::ObjectExtraDataPtr registered = std::make_shared<Types::ObjectExtraData>(extraData);
        registered->node = node;
        RegisterObjectExtraData(registered);
    }

    if (callback)
        callback->NodeLoaded(this, node);
    loadProgress.nodesProgress->Advance(1);
    if (callback)
        callback->LoadProgressed(this, GetProgress());
}

void TarnScene::InstantiateModel(TarnModel* model, const Ogre::String& instanceName, Ogre::SceneNode* node)
{
    // The instance hangs under a child of its own so that the node's transform moves all of it.
    Ogre::SceneNode* instanceNode = node->createChildSceneNode();
    const Ogre::uint32 instanceOptions =
        (loadOptions & WITHOUT_ANIMATION_STATES)
            ? (TarnModel::OMIT_ANIMATION_STATES | TarnModel::OMIT_TOP_NODE_TRANSFORM)
            : TarnModel::OMIT_TOP_NODE_TRANSFORM;

    // Without a scene callback the instance gets no callback at all, so nothing is relayed.
    SceneModelInstanceCallback instanceCallback(this, callback);
    model->CreateInstance(sceneManager, instanceName, callback ? &instanceCallback : nullptr, instanceOptions, node,
                          defaultResourceGroupName, instanceNode, this);
}

void TarnScene::LoadNodeChild(pugi::xml_node child, Ogre::SceneNode* node, Types::ObjectExtraData& extraData,
                              bool& animationsRead)
{
    // No scope of its own: the readers below mark their elements, and the value readers mark
    // the value element they refuse, so a failure is placed exactly without one more scope per
    // child. The names a node has most often come first.
    const char* name = child.name();
    if (std::strcmp(name, "position") == 0)
        node->setPosition(TarnUtilities::LoadVector3(child));
    else if (std::strcmp(name, "rotation") == 0)
        node->setOrientation(TarnUtilities::LoadRotation(child));
    else if (std::strcmp(name, "scale") == 0)
        node->setScale(TarnUtilities::LoadVector3(child));
    else if (std::strcmp(name, "node") == 0 || std::strcmp(name, "modelInstance") == 0)
        ReadOrKeepError(child, [this, child, node] { LoadNode(child, node); });
    else if (LoadObject(child, ObjectAttachTarget(node)))
        return;
    else if (std::strcmp(name, "userDataReference") == 0)
        TarnUtilities::ReadIdAttribute(child, extraData.userDataReference);
    else if (std::strcmp(name, "userData") == 0)
        TarnUtilities::ReadUserData(child, extraData);
    else if (std::strcmp(name, "lookTarget") == 0)
        LoadLookTarget(child, node, nullptr);
    else if (std::strcmp(name, "trackTarget") == 0)
        LoadTrackTarget(child, node, nullptr);
    else if (std::strcmp(name, "animations") == 0)
    {
        LoadNodeAnimations(child, node);
        TarnUtilities::SetIdentityInitialState(node);
        animationsRead = true;
    }
}

TarnScene::ObjectReader TarnScene::ObjectReaderFor(const char* elementName)
{
    static const std::pair<const char*, ObjectReader> readers[] = {
        {"entity", &TarnScene::LoadEntity},
        {"light", &TarnScene::LoadLight},
        {"camera", &TarnScene::LoadCamera},
        {"particleSystem", &TarnScene::LoadParticleSystem},
        {"billboardSet", &TarnScene::LoadBillboardSet},
        {"plane", &TarnScene::LoadPlane},
    };
    for (const auto& reader : readers)
        if (std::strcmp(elementName, reader.first) == 0)
            return reader.second;
    return nullptr;
}

bool TarnScene::LoadObject(pugi::xml_node element, const ObjectAttachTarget& target)
{
    const ObjectReader reader = ObjectReaderFor(element.name());
    if (!reader)
        return false;
    ReadOrKeepError(element, [this, reader, element, &target] { (this->*reader)(element, target); });
    return true;
}

void TarnScene::LoadLookTarget(pugi::xml_node element, Ogre::SceneNode* node, Ogre::Camera* camera)
{
    ElementScope scope(element);
    Types::LookTarget lookTarget(node, camera);
    lookTarget.nodeName = TarnUtilities::ReadAttribute(element, "nodeName");
    const Ogre::String relativeTo = TarnUtilities::ReadAttribute(element, "relativeTo");
    if (!relativeTo.empty())
        lookTarget.relativeTo = TarnUtilities::ParseTransformSpace(relativeTo);

    for (pugi::xml_node child = TarnUtilities::NextChildElement(element, {}); child;
         child = TarnUtilities::NextChildElement(element, child))
    {
        if (std::strcmp(child.name(), "position") == 0)
        {
            lookTarget.position = TarnUtilities::LoadVector3(child);
            lookTarget.isPositionSet = true;
        }
        else if (std::strcmp(child.name(), "localDirection") == 0)
            lookTarget.localDirection = TarnUtilities::LoadVector3(child);
    }
    lookTargets.push_back(lookTarget);
}

void TarnScene::LoadTrackTarget(pugi::xml_node element, Ogre::SceneNode* node, Ogre::Camera* camera)
{
    ElementScope scope(element);
    Types::TrackTarget trackTarget(node, camera);
    trackTarget.nodeName = TarnUtilities::ReadAttribute(element, "nodeName");

    for (pugi::xml_node child = TarnUtilities::NextChildElement(element, {}); child;
         child = TarnUtilities::NextChildElement(element, child))
    {
        if (std::strcmp(child.name(), "offset") == 0)
            trackTarget.offset = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(child.name(), "localDirection") == 0)
            trackTarget.localDirection = TarnUtilities::LoadVector3(child);
    }
    trackTargets.push_back(trackTarget);
}

Ogre::SceneNode* TarnScene::TargetNode(const Ogre::String& nodeName) const
{
    // A target that names no node has none, whatever the prefix.
    return nodeName.empty() ? nullptr : GetSceneNode(nodeName);
}

void TarnScene::ApplyLookAndTrackTargets()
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

TarnModel* TarnScene::GetModel(const Ogre::String& modelFile)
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
