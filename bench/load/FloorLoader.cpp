/*
 * Parses a scene file into a pugixml document and walks it once, making the Ogre objects as it
 * meets their elements. Load starts the walk at each top-level node, and Walk::Node calls itself
 * for nested ones, handing entities, lights and animations the scene node they belong to. Numbers
 * in the walk go through the one reader given to the constructor, so two loaders can differ in
 * number conversion alone. The scene manager owns what is made; the loader keeps a node count and
 * the user data texts.
 */
#include "FloorLoader.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreSceneNode.h>

#include "Tarn/TarnUtilitiesReaders.h"

#include <pugixml.hpp>

#include <cstring>

namespace TarnBench {

namespace {

bool Is(pugi::xml_node element, const char* name)
{
    return std::strcmp(element.name(), name) == 0;
}

Ogre::Vector3 Vector(FloorLoader::NumberReader number, pugi::xml_node element)
{
    return Ogre::Vector3(number(element, "x"), number(element, "y"), number(element, "z"));
}

// Ogre's constructor takes w first, unlike the usual x, y, z, w order.
Ogre::Quaternion Rotation(FloorLoader::NumberReader number, pugi::xml_node element)
{
    return Ogre::Quaternion(number(element, "qw"), number(element, "qx"), number(element, "qy"), number(element, "qz"));
}

Ogre::ColourValue Colour(FloorLoader::NumberReader number, pugi::xml_node element)
{
    return Ogre::ColourValue(number(element, "r"), number(element, "g"), number(element, "b"));
}

} // namespace

// A missing attribute, or a null element, reads as 0.
float FloorLoader::PugixmlNumber(pugi::xml_node element, const char* name)
{
    return element.attribute(name).as_float();
}

float FloorLoader::LoaderNumber(pugi::xml_node element, const char* name)
{
    return Tarn::TarnUtilities::ReadRealAttribute(element, name, 0);
}

// Nested in FloorLoader so that it can reach the private members. It holds only a reference and
// lives no longer than one Load call.
struct FloorLoader::Walk
{
    FloorLoader& loader;

    // Children are handled in document order, so a nested node may be built before this node's own
    // position is read. That does no harm, because transforms are relative to the parent. The
    // initial state has to wait until the loop is done, when the whole transform and any animation
    // are known. Recursion goes as deep as the file nests its nodes.
    void Node(pugi::xml_node element, Ogre::SceneNode* parent)
    {
        Ogre::SceneNode* node = parent->createChildSceneNode(element.attribute("name").value());
        bool animated = false;
        for (pugi::xml_node child : element.children())
        {
            if (Is(child, "position"))
                node->setPosition(Vector(loader.number, child));
            else if (Is(child, "rotation"))
                node->setOrientation(Rotation(loader.number, child));
            else if (Is(child, "scale"))
                node->setScale(Vector(loader.number, child));
            else if (Is(child, "node"))
                Node(child, node);
            else if (Is(child, "entity"))
                Entity(child, node);
            else if (Is(child, "light"))
                Light(child, node);
            else if (Is(child, "userData"))
                loader.userData.emplace_back(node, child.text().get());
            else if (Is(child, "animations"))
                animated = Animations(child, node);
        }
        // Keyframes hold an animated node's whole transform, so its initial state is the identity.
        if (animated)
            Tarn::TarnUtilities::SetIdentityInitialState(node);
        else
            node->setInitialState();
        ++loader.nodes;
    }

    void Entity(pugi::xml_node element, Ogre::SceneNode* node)
    {
        node->attachObject(loader.sceneManager->createEntity(element.attribute("name").value(),
                                                             element.attribute("meshFile").value(),
                                                             loader.resourceGroup));
    }

    // Makes a point light whatever type the element names. A light without a castShadows attribute
    // casts shadows, and colours the file leaves out keep Ogre's defaults.
    void Light(pugi::xml_node element, Ogre::SceneNode* node)
    {
        Ogre::Light* light = loader.sceneManager->createLight(element.attribute("name").value());
        light->setType(Ogre::Light::LT_POINT);
        light->setCastShadows(element.attribute("castShadows").as_bool(true));
        for (pugi::xml_node child : element.children())
        {
            if (Is(child, "colourDiffuse"))
                light->setDiffuseColour(Colour(loader.number, child));
            else if (Is(child, "colourSpecular"))
                light->setSpecularColour(Colour(loader.number, child));
        }
        node->attachObject(light);
    }

    // Returns true even if the element holds no animation, so its presence alone gives the node
    // the identity as initial state.
    bool Animations(pugi::xml_node element, Ogre::SceneNode* node)
    {
        for (pugi::xml_node animation : element.children("animation"))
            Animation(animation, node);
        return true;
    }

    // Nodes naming the same animation share one Ogre animation, each element adding a track for
    // its own node. The first element met creates the animation and so fixes its length.
    void Animation(pugi::xml_node element, Ogre::SceneNode* node)
    {
        const char* name = element.attribute("name").value();
        Ogre::SceneManager* sceneManager = loader.sceneManager;
        const bool known = sceneManager->hasAnimation(name);
        Ogre::Animation* animation = known ? sceneManager->getAnimation(name)
                                           : sceneManager->createAnimation(name, loader.number(element, "length"));
        // Track handles must be unique within an animation. Tracks are only added here, so the
        // count plus one is free: the first node gets 1, the second 2.
        Ogre::NodeAnimationTrack* track =
            animation->createNodeTrack(static_cast<unsigned short>(animation->getNumNodeTracks() + 1), node);
        for (pugi::xml_node key : element.children("keyframe"))
        {
            Ogre::TransformKeyFrame* frame = track->createNodeKeyFrame(loader.number(key, "time"));
            // A missing child is a null pugixml node: with PugixmlNumber its values are all 0,
            // scale included, so a keyframe needs all three children.
            frame->setTranslate(Vector(loader.number, key.child("translation")));
            frame->setRotation(Rotation(loader.number, key.child("rotation")));
            frame->setScale(Vector(loader.number, key.child("scale")));
        }
        // The state was made with the animation's first element, and Ogre throws on a second one
        // of that name. Later enable and loop values are therefore ignored.
        if (known)
            return;
        Ogre::AnimationState* state = sceneManager->createAnimationState(name);
        state->setEnabled(element.attribute("enable").as_bool());
        state->setLoop(element.attribute("loop").as_bool());
    }
};

FloorLoader::FloorLoader(Ogre::SceneManager* sceneManager_, const std::string& resourceGroup_, NumberReader number_)
    : sceneManager(sceneManager_), resourceGroup(resourceGroup_), number(number_)
{
}

bool FloorLoader::Load(const std::string& path)
{
    // The document dies with this call, which is why user data is stored as string copies. If
    // reading or parsing fails, the scene is still untouched.
    pugi::xml_document document;
    if (!document.load_file(path.c_str()))
        return false;
    Walk walk{*this};
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    // A file without nodes still counts as loaded and gives a node count of 0.
    for (pugi::xml_node nodes : document.document_element().children("nodes"))
        for (pugi::xml_node node : nodes.children("node"))
            walk.Node(node, root);
    root->setInitialState();
    return true;
}

} // namespace TarnBench
