/*
 * Turns the nested node elements of a scene file into a flat vector, where each entry keeps its
 * parent's index, its rest transform and its keyframes from one named animation, then works out
 * where a node's local point lies in world space. Loading is one recursive pass that throws at the
 * first thing it cannot accept, so the queries can rely on strictly increasing key times within a
 * node. A query climbs from the node to its root, applying at each level either the interpolated
 * keyframe or the rest transform.
 */
#include "SceneRig.h"

#include <OgreException.h>

#include <algorithm>

namespace MediaGen
{
    namespace
    {
        // A missing attribute reads as 0 and not as the transform's default, so a scale element
        // without y gives a y scale of 0, not 1.
        Ogre::Vector3 ReadVector(const pugi::xml_node& element)
        {
            return Ogre::Vector3(element.attribute("x").as_float(), element.attribute("y").as_float(),
                                 element.attribute("z").as_float());
        }

        Ogre::Quaternion ReadRotation(const pugi::xml_node& element, const std::string& scenePath)
        {
            if (element.attribute("qx"))
                return Ogre::Quaternion(element.attribute("qw").as_float(), element.attribute("qx").as_float(),
                                        element.attribute("qy").as_float(), element.attribute("qz").as_float());
            if (element.attribute("axisX"))
            {
                Ogre::Vector3 axis(element.attribute("axisX").as_float(), element.attribute("axisY").as_float(),
                                   element.attribute("axisZ").as_float());
                // The angle is in radians, and the axis must already have unit length, as Ogre's
                // constructor assumes.
                return Ogre::Quaternion(Ogre::Radian(element.attribute("angle").as_float()), axis);
            }
            // Refused here because falling through to the identity would check a pose the file
            // does not describe.
            if (element.attribute("angleX"))
                OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED,
                            scenePath + ": the check reads quaternion and angle-axis rotations only",
                            "MediaGen::SceneRig::Load");
            return Ogre::Quaternion::IDENTITY;
        }

        /// Reads position, rotation and scale children into the transform.
        void ReadTransformPart(const pugi::xml_node& child, RigTransform& transform, const std::string& scenePath,
                               const char* positionName)
        {
            // A node calls its offset "position" and a keyframe calls it "translation", hence
            // positionName. Other child names are ignored, and a part that is absent keeps its
            // identity default.
            const std::string name = child.name();
            if (name == positionName)
                transform.position = ReadVector(child);
            else if (name == "rotation")
                transform.orientation = ReadRotation(child, scenePath);
            else if (name == "scale")
                transform.scale = ReadVector(child);
        }
    }

    // Scales first, then rotates, then translates. With scale 2, a quarter turn about z and
    // position (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (0, 2, 5).
    Ogre::Vector3 RigTransform::Apply(const Ogre::Vector3& point) const
    {
        return position + orientation * (scale * point);
    }

    // The keys must not be empty and must be in strictly increasing time; ReadAnimation ensures
    // the order and LocalTransform the rest.
    RigTransform Interpolate(const std::vector<RigKeyFrame>& keys, float time)
    {
        // Times outside the track hold its first or last pose. These two returns also guarantee
        // that the search below has a key on both sides of the time.
        if (time <= keys.front().time)
            return keys.front().transform;
        if (time >= keys.back().time)
            return keys.back().transform;
        // Finds the first key strictly later than the time. With keys at 0, 2 and 5, time 3 lies
        // between 2 and 5 and f is 1/3; time 2 picks the same pair with f = 0.
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const RigKeyFrame& key) { return t < key.time; });
        const RigKeyFrame& a = *(next - 1);
        const RigKeyFrame& b = *next;
        float f = (time - a.time) / (b.time - a.time);
        RigTransform result;
        result.position = a.transform.position + (b.transform.position - a.transform.position) * f;
        // The last argument asks for the shortest path: q and -q are the same rotation, and
        // without it a sign change between keys would swing the node the long way round.
        result.orientation = Ogre::Quaternion::nlerp(f, a.transform.orientation, b.transform.orientation, true);
        result.scale = a.transform.scale + (b.transform.scale - a.transform.scale) * f;
        return result;
    }

    SceneRig SceneRig::Load(const std::string& scenePath, const std::string& animationName)
    {
        pugi::xml_document document;
        pugi::xml_parse_result parsed = document.load_file(scenePath.c_str());
        if (!parsed)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        scenePath + " is not well-formed XML: " + parsed.description(), "MediaGen::SceneRig::Load");
        pugi::xml_node scene = document.child("scene");
        if (!scene)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, scenePath + " has no \"scene\" root element",
                        "MediaGen::SceneRig::Load");
        SceneRig rig;
        rig.scenePath = scenePath;
        for (pugi::xml_node nodes : scene.children("nodes"))
            for (pugi::xml_node node : nodes.children("node"))
                rig.ReadNode(node, -1, animationName);
        // Catches a misspelt animation name as well as tracks without keyframes; otherwise each
        // query would quietly answer with the rest pose.
        if (rig.KeyTimes().empty())
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND,
                        scenePath + " has no keyframes of the animation " + animationName, "MediaGen::SceneRig::Load");
        return rig;
    }

    void SceneRig::ReadNode(const pugi::xml_node& element, int parent, const std::string& animationName)
    {
        // Kept as an index because the recursive calls below grow the vector, which may move its
        // elements and leave a reference dangling. Adding the node before its children also puts a
        // parent ahead of its descendants.
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(RigNode{element.attribute("name").value(), parent, {}, {}, {}});
        for (pugi::xml_node child : element.children())
        {
            const std::string name = child.name();
            if (name == "node")
                ReadNode(child, index, animationName);
            else if (name == "entity")
                nodes[index].meshes.push_back(child.attribute("meshFile").value());
            else if (name == "animations")
            {
                for (pugi::xml_node animation : child.children("animation"))
                    if (animationName == animation.attribute("name").value())
                        ReadAnimation(animation, nodes[index]);
            }
            else
                ReadTransformPart(child, nodes[index].rest, scenePath, "position");
        }
    }

    void SceneRig::ReadAnimation(const pugi::xml_node& element, RigNode& node)
    {
        // A track that does not state its mode is refused too, since Interpolate knows only linear
        // mixing.
        const std::string mode = element.attribute("interpolationMode").value();
        if (mode != "linear")
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        scenePath + ": the track of node " + node.name + " must interpolate linearly",
                        "MediaGen::SceneRig::Load");
        // The loader takes these from the animation's first track; a later track saying
        // otherwise would be silently ignored there, so the tracks must agree.
        float trackLength = element.attribute("length").as_float();
        // An absent enable or loop attribute counts as true, so a scene must say false explicitly
        // to have the animation off or not looping.
        bool trackEnabled = element.attribute("enable").as_bool(true);
        bool trackLoops = element.attribute("loop").as_bool(true);
        if (hasTrack && (trackLength != length || trackEnabled != enabled || trackLoops != loops))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        scenePath + ": the track of node " + node.name +
                            " differs from the first track in length, enable or loop",
                        "MediaGen::SceneRig::Load");
        hasTrack = true;
        length = trackLength;
        enabled = trackEnabled;
        loops = trackLoops;
        for (pugi::xml_node keyElement : element.children("keyframe"))
        {
            RigKeyFrame key;
            key.time = keyElement.attribute("time").as_float();
            for (pugi::xml_node child : keyElement.children())
                ReadTransformPart(child, key.transform, scenePath, "translation");
            // Equal times are refused as well, because Interpolate divides by the gap between
            // neighbouring keys.
            if (!node.keys.empty() && key.time <= node.keys.back().time)
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                            scenePath + ": keyframes of node " + node.name + " are not in increasing time",
                            "MediaGen::SceneRig::Load");
            node.keys.push_back(key);
        }
    }

    // When names repeat, the first node in document order wins. The reference points into the rig
    // and is valid only while the rig lives.
    const RigNode& SceneRig::Node(const std::string& name) const
    {
        for (const RigNode& node : nodes)
            if (node.name == name)
                return node;
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, scenePath + " has no node " + name, "MediaGen::SceneRig::Node");
    }

    std::vector<float> SceneRig::KeyTimes() const
    {
        std::vector<float> times;
        for (const RigNode& node : nodes)
            for (const RigKeyFrame& key : node.keys)
                times.push_back(key.time);
        std::sort(times.begin(), times.end());
        // Removes only neighbouring equal values, so the sort must come first. Tracks keyed at 0,
        // 2 and at 0, 1, 2 give 0, 1, 2.
        times.erase(std::unique(times.begin(), times.end()), times.end());
        return times;
    }

    RigTransform SceneRig::LocalTransform(const RigNode& node, float time, bool playing) const
    {
        // A keyframe replaces the rest transform and is not added to it. A node without keys stays
        // at rest even while playing, yet still moves with its parents.
        return playing && !node.keys.empty() ? Interpolate(node.keys, time) : node.rest;
    }

    Ogre::Vector3 SceneRig::Transform(const RigNode& node, const Ogre::Vector3& local, float time, bool playing) const
    {
        Ogre::Vector3 inParent = LocalTransform(node, time, playing).Apply(local);
        // Each step turns the point into the parent's space, until a top-level node, marked by
        // parent -1, leaves it in world space.
        return node.parent < 0 ? inParent : Transform(nodes[node.parent], inParent, time, playing);
    }

    Ogre::Vector3 SceneRig::WorldPoint(const RigNode& node, const Ogre::Vector3& local, float time) const
    {
        return Transform(node, local, time, true);
    }

    Ogre::Vector3 SceneRig::RestWorldPoint(const RigNode& node, const Ogre::Vector3& local) const
    {
        // The time is ignored when not playing, so 0 is only a filler.
        return Transform(node, local, 0.0f, false);
    }
}
