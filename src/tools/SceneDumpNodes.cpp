// The scene node tree below the scene manager's root, one entry per node, in name order.
#include "SceneDumpParts.h"

#include "JsonEngineValues.h"

#include <OgreFrustum.h>
#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace TarnTools {

namespace {

/// The engine keeps no visibility of its own for a node: setVisible goes to the objects.
/// A node counts as visible unless one of its objects is hidden. Cameras are left out: the
/// engine makes every camera invisible, as a frustum is not drawn.
bool AllObjectsVisible(const Ogre::SceneNode* node)
{
    for (const Ogre::MovableObject* object : node->getAttachedObjects())
        if (!object->getVisible() && !dynamic_cast<const Ogre::Frustum*>(object))
            return false;
    return true;
}

JsonValue DumpNode(const Ogre::SceneNode* node)
{
    JsonValue json = JsonValue::MakeObject();
    json["name"] = node->getName();
    json["parent"] = NameOrNull(node->getParent());
    json["position"] = ToJson(node->getPosition());
    json["orientation"] = ToJson(node->getOrientation());
    json["scale"] = ToJson(node->getScale());
    json["initialPosition"] = ToJson(node->getInitialPosition());
    json["initialOrientation"] = ToJson(node->getInitialOrientation());
    json["initialScale"] = ToJson(node->getInitialScale());
    json["visible"] = AllObjectsVisible(node);
    json["autoTrackTarget"] = NameOrNull(node->getAutoTrackTarget());
    NamedList objects;
    for (const Ogre::MovableObject* object : node->getAttachedObjects())
        objects.Add(object->getName(), object->getName());
    json["attachedObjects"] = objects.ToJson();
    return json;
}

void AddDescendants(const Ogre::SceneNode* node, NamedList& nodes)
{
    for (const Ogre::Node* child : node->getChildren())
    {
        const auto* childNode = static_cast<const Ogre::SceneNode*>(child);
        nodes.Add(childNode->getName(), DumpNode(childNode));
        AddDescendants(childNode, nodes);
    }
}

} // namespace

JsonValue DumpNodes(Ogre::SceneManager* sceneManager)
{
    NamedList nodes;
    AddDescendants(sceneManager->getRootSceneNode(), nodes);
    return nodes.ToJson();
}

} // namespace TarnTools
