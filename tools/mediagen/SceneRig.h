#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace MediaGen
{
    struct RigTransform
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;

        Ogre::Vector3 Apply(const Ogre::Vector3& point) const;
    };

    struct RigKeyFrame
    {
        float time = 0.0f;
        RigTransform transform;
    };

    struct RigNode
    {
        std::string name;
        int parent = -1;
        RigTransform rest;                 ///< from the node's own position, rotation and scale
        std::vector<RigKeyFrame> keys;     ///< the node's track in the checked animation
        std::vector<std::string> meshes;   ///< mesh files of the node's entities
    };

    /** The node tree of a scene file with one of its node animations, enough to say where any
        point of any node is, at rest or at a time of the animation. Keyframes are taken, as
        the loader plays them, as the node's whole transform relative to its parent, with
        linear interpolation of positions and shortest-path normalised interpolation of
        rotations. Only the value forms the lift's scene uses are read: vectors, quaternion
        and angle-axis rotations. */
    class SceneRig
    {
    public:
        static SceneRig Load(const std::string& scenePath, const std::string& animationName);

        const std::vector<RigNode>& Nodes() const { return nodes; }
        const RigNode& Node(const std::string& name) const;
        float Length() const { return length; }
        bool Enabled() const { return enabled; }
        bool Loops() const { return loops; }
        /// Every keyframe time of the animation, ascending, without repeats.
        std::vector<float> KeyTimes() const;

        /// Where the node's local point is in world space: playing at time, or at rest.
        Ogre::Vector3 WorldPoint(const RigNode& node, const Ogre::Vector3& local, float time) const;
        Ogre::Vector3 RestWorldPoint(const RigNode& node, const Ogre::Vector3& local) const;

    private:
        void ReadNode(const pugi::xml_node& element, int parent, const std::string& animationName);
        void ReadAnimation(const pugi::xml_node& element, RigNode& node);
        RigTransform LocalTransform(const RigNode& node, float time, bool playing) const;
        Ogre::Vector3 Transform(const RigNode& node, const Ogre::Vector3& local, float time, bool playing) const;

        std::string scenePath;
        std::vector<RigNode> nodes;
        bool hasTrack = false;
        float length = 0.0f;
        bool enabled = true;
        bool loops = true;
    };

    RigTransform Interpolate(const std::vector<RigKeyFrame>& keys, float time);
}
