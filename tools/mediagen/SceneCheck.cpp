/*
 * Checks that the animated lift holds together as a mechanism and prints a summary of its motion
 * and size. The scene is loaded into a rig, whose animation settings and rest poses are checked
 * before the joints are sampled through time. At each sampled time the pins, rollers and cylinder
 * are measured in world space, and the first fault throws with the scene's path in the message.
 * Only a scene that passes has its meshes read, to work out the bounds of the lowered and raised
 * lift.
 */
#include "SceneCheck.h"

#include "LiftDimensions.h"
#include "MeshExport.h"
#include "SceneRig.h"

#include <OgreAxisAlignedBox.h>
#include <OgreException.h>
#include <OgreStringConverter.h>

#include <iostream>
#include <map>

namespace MediaGen
{
    namespace
    {
        using Ogre::Vector3;
        using namespace Lift;

        const std::string animationName = "anim";
        constexpr float keyFrameTolerance = 0.01f; // rounding of the written values
        constexpr float inBetweenTolerance = 0.5f; // interpolation drift, well below a pin's radius
        // Counts the keyframe itself, so nine samples fall strictly between two keyframes.
        constexpr int samplesPerInterval = 10;

        /// Two node points that share one pin.
        struct PinJoint
        {
            const char* what;
            // Each point is given in the coordinates of its own node, and the two are compared
            // only after both are taken to world space.
            const char* nodeA;
            Vector3 pointA;
            const char* nodeB;
            Vector3 pointB;
        };

        // An arm turns on its origin and reaches along x to armLength, so the crossing pins sit at
        // half that length. Gaps are measured in three dimensions, so joined nodes must agree in
        // depth as well.
        const PinJoint pinJoints[] = {
            {"bottom fixed pin", "ArmInnerLower", Vector3::ZERO, "Chassis", {armPinnedX, basePinY, 0}},
            {"lower crossing pin", "ArmInnerLower", {armLength / 2, 0, 0}, "ArmOuterLower", {armLength / 2, 0, 0}},
            {"middle sliding pin", "ArmInnerLower", {armLength, 0, 0}, "ArmOuterUpper", {armLength, 0, 0}},
            {"middle fixed pin", "ArmOuterLower", Vector3::ZERO, "ArmInnerUpper", Vector3::ZERO},
            {"upper crossing pin", "ArmInnerUpper", {armLength / 2, 0, 0}, "ArmOuterUpper", {armLength / 2, 0, 0}},
            {"top fixed pin", "ArmOuterUpper", Vector3::ZERO, "Platform", {armPinnedX, 0, 0}},
            {"cylinder base pin", "CylinderBarrel", Vector3::ZERO, "Chassis", {cylinderBaseX, cylinderBaseY, 0}},
            {"cylinder rod pin", "CylinderRod", Vector3::ZERO, "ArmInnerUpper", {cylinderArmFraction * armLength, 0, 0}},
        };

        /// A sliding end that must stay on the track of another node, at the track's height.
        struct RollerJoint
        {
            const char* what;
            const char* roller;
            Vector3 point;
            const char* track;
            float trackY;
        };

        // Only the roller's height on the track is fixed; its place along x may change as the lift
        // moves. The heights are in the track node's coordinates, as for the fixed pins on the
        // same nodes.
        const RollerJoint rollerJoints[] = {
            {"bottom roller", "ArmOuterLower", {armLength, 0, 0}, "Chassis", basePinY},
            {"top roller", "ArmInnerUpper", {armLength, 0, 0}, "Platform", 0.0f},
        };

        [[noreturn]] void Fail(const std::string& scenePath, const std::string& problem)
        {
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, scenePath + ": " + problem, "MediaGen::CheckLiftScene");
        }

        std::string Describe(float value)
        {
            return Ogre::StringConverter::toString(value, 4);
        }

        float DistanceToSegment(const Vector3& point, const Vector3& start, const Vector3& end)
        {
            Vector3 along = end - start;
            // f is the nearest point's share of the way from start to end, clamped so that running
            // off an end counts as a gap. On a segment from (0, 0, 0) to (10, 0, 0), the point
            // (12, 1, 0) gives 1.2, clamped to 1, and a distance of about 2.24. The two ends must
            // differ, since the squared length is a divisor.
            float f = Ogre::Math::Clamp((point - start).dotProduct(along) / along.squaredLength(), 0.0f, 1.0f);
            return point.distance(start + along * f);
        }

        /// The largest gap of all pins and rollers at one time of the animation.
        struct Gap
        {
            float size = 0.0f;
            std::string where;
        };

        Gap LargestJointGap(const SceneRig& rig, float time)
        {
            Gap largest;
            auto consider = [&](float size, const char* what) {
                // Of equal gaps the first one stays, and if all are exactly 0 the name remains
                // empty.
                if (size > largest.size)
                    largest = {size, what};
            };
            for (const PinJoint& joint : pinJoints)
                consider(rig.WorldPoint(rig.Node(joint.nodeA), joint.pointA, time)
                             .distance(rig.WorldPoint(rig.Node(joint.nodeB), joint.pointB, time)),
                         joint.what);
            for (const RollerJoint& joint : rollerJoints)
            {
                const RigNode& track = rig.Node(joint.track);
                // Each end is drawn in by a pin radius so that the whole pin, not just its centre,
                // stays on the track.
                Vector3 start = rig.WorldPoint(track, {trackStartX + pinRadius, joint.trackY, 0}, time);
                Vector3 end = rig.WorldPoint(track, {trackEndX - pinRadius, joint.trackY, 0}, time);
                consider(DistanceToSegment(rig.WorldPoint(rig.Node(joint.roller), joint.point, time), start, end),
                         joint.what);
            }
            return largest;
        }

        /// The rod must share the barrel's axis and keep within its stroke.
        void CheckCylinder(const SceneRig& rig, float time, float tolerance, const std::string& scenePath)
        {
            const RigNode& barrel = rig.Node("CylinderBarrel");
            const RigNode& rod = rig.Node("CylinderRod");
            Vector3 base = rig.WorldPoint(barrel, Vector3::ZERO, time);
            // Subtracting the transformed origin leaves only the direction of the node's x axis,
            // and normalising removes any scale.
            Vector3 barrelAxis = (rig.WorldPoint(barrel, Vector3::UNIT_X, time) - base).normalisedCopy();
            Vector3 eye = rig.WorldPoint(rod, Vector3::ZERO, time);
            Vector3 rodAxis = (rig.WorldPoint(rod, Vector3::UNIT_X, time) - eye).normalisedCopy();
            const std::string when = " at " + Describe(time) + " s";
            // This allows about 0.08 degrees between the axes; a rod pointing the opposite way
            // fails as well.
            if (barrelAxis.dotProduct(rodAxis) < 1.0f - 1e-6f)
                Fail(scenePath, "the cylinder's rod turns away from its barrel" + when);
            // Distance of the rod eye from the base pin along the barrel. What is left after
            // taking this part away is the sideways offset.
            float reach = (eye - base).dotProduct(barrelAxis);
            if ((eye - base - barrelAxis * reach).length() > tolerance)
                Fail(scenePath, "the cylinder's rod eye leaves the barrel's axis" + when);
            // The rod runs back from its eye, so with a length of 10 and a reach of 14 its inner
            // end is 4 from the base pin.
            float rodEnd = reach - rodLength;
            // The lower limit keeps the rod clear of the barrel's base; the upper one keeps at
            // least barrelMinimumOverlap of it inside. Neither is widened by the tolerance.
            if (rodEnd < barrelBaseClearance || rodEnd > barrelLength - barrelMinimumOverlap)
                Fail(scenePath, "the cylinder's rod end is " + Describe(rodEnd) + " from the base pin" + when +
                                    ", outside its stroke");
            if (reach - barrelLength < rodEyeRadius)
                Fail(scenePath, "the cylinder's rod eye runs into the barrel" + when);
        }

        void CheckAnimationSettings(const SceneRig& rig, const std::string& scenePath)
        {
            if (rig.Enabled() || rig.Loops())
                Fail(scenePath, "\"" + animationName + "\" must start disabled and not loop; the viewer plays it");
            // Relies on at least one keyframe and on the times being in ascending order, as does
            // the sampling in CheckJoints.
            if (rig.KeyTimes().back() > rig.Length())
                Fail(scenePath, "\"" + animationName + "\" has keyframes after its length");
        }

        bool SameTransform(const RigTransform& a, const RigTransform& b)
        {
            // A quaternion and its negative describe the same rotation, hence the absolute value.
            return a.position.distance(b.position) < 1e-3f && a.scale.distance(b.scale) < 1e-5f &&
                   std::abs(a.orientation.Dot(b.orientation)) > 1.0f - 1e-6f;
        }

        /// A node with a track is shown at rest before the animation plays: rest and first keyframe agree.
        void CheckRestPoses(const SceneRig& rig, const std::string& scenePath)
        {
            // Nodes without keyframes are passed over, as they have no first pose to compare.
            for (const RigNode& node : rig.Nodes())
                if (!node.keys.empty() && !SameTransform(node.rest, node.keys.front().transform))
                    Fail(scenePath, "node " + node.name + " does not start at its first keyframe");
        }

        struct JointReport
        {
            Gap atKeyFrames;
            Gap betweenKeyFrames;
        };

        JointReport CheckJoints(const SceneRig& rig, const std::string& scenePath)
        {
            JointReport report;
            std::vector<float> times = rig.KeyTimes();
            for (size_t i = 0; i < times.size(); ++i)
            {
                // The last keyframe starts no interval, so it is sampled once and times[i + 1] is
                // never read past the end. Five keyframes give 41 samples.
                int samples = i + 1 < times.size() ? samplesPerInterval : 1;
                for (int s = 0; s < samples; ++s)
                {
                    bool atKey = s == 0;
                    // Between keyframes at 1 s and 2 s, s = 3 gives 1.3 s.
                    float time = atKey ? times[i] : times[i] + (times[i + 1] - times[i]) * s / samplesPerInterval;
                    float tolerance = atKey ? keyFrameTolerance : inBetweenTolerance;
                    Gap gap = LargestJointGap(rig, time);
                    if (gap.size > tolerance)
                        Fail(scenePath, "the " + gap.where + " opens by " + Describe(gap.size) + " at " +
                                            Describe(time) + " s");
                    // The two maxima are kept apart because they are held to different tolerances.
                    Gap& worst = atKey ? report.atKeyFrames : report.betweenKeyFrames;
                    if (gap.size > worst.size)
                        worst = gap;
                    CheckCylinder(rig, time, tolerance, scenePath);
                }
            }
            return report;
        }

        using MeshPoints = std::map<std::string, std::vector<Vector3>>;

        MeshPoints ReadMeshPoints(const SceneRig& rig, const std::string& modelsDir)
        {
            // Nodes may share a mesh file. Reading each one once saves work and avoids registering
            // the same mesh name twice.
            MeshPoints points;
            for (const RigNode& node : rig.Nodes())
                for (const std::string& meshFile : node.meshes)
                    if (!points.count(meshFile))
                        points[meshFile] = ReadMeshPositions(*ReadMeshFile(modelsDir + "/" + meshFile, meshFile));
            return points;
        }

        /// The exact world bounds of every entity's vertices, at rest (lowered) or at a time of the animation.
        Ogre::AxisAlignedBox LiftBounds(const SceneRig& rig, const MeshPoints& meshPoints, bool playing, float time)
        {
            // Starts out empty and grows vertex by vertex. Turning each mesh's own box instead
            // would overstate the size of tilted parts such as the arms.
            Ogre::AxisAlignedBox bounds;
            for (const RigNode& node : rig.Nodes())
                for (const std::string& meshFile : node.meshes)
                    for (const Vector3& vertex : meshPoints.at(meshFile))
                        bounds.merge(playing ? rig.WorldPoint(node, vertex, time) : rig.RestWorldPoint(node, vertex));
            return bounds;
        }

        std::string DescribeBox(const Ogre::AxisAlignedBox& box)
        {
            auto point = [](const Vector3& v) {
                return "(" + Describe(v.x) + ", " + Describe(v.y) + ", " + Describe(v.z) + ")";
            };
            return point(box.getMinimum()) + " to " + point(box.getMaximum());
        }
    }

    void CheckLiftScene(const std::string& scenePath, const std::string& modelsDir)
    {
        SceneRig rig = SceneRig::Load(scenePath, animationName);
        CheckAnimationSettings(rig, scenePath);
        CheckRestPoses(rig, scenePath);
        JointReport joints = CheckJoints(rig, scenePath);

        MeshPoints meshPoints = ReadMeshPoints(rig, modelsDir);
        size_t tracks = 0;
        for (const RigNode& node : rig.Nodes())
            tracks += node.keys.empty() ? 0 : 1;
        // The rest pose can stand for the lowered lift because CheckRestPoses has matched it to
        // the first keyframe; the raised lift is taken at the animation's end.
        std::cout << scenePath << ": \"" << animationName << "\" moves " << tracks << " nodes through "
                  << rig.KeyTimes().size() << " keyframes over " << Describe(rig.Length()) << " s; joints within "
                  << Describe(joints.atKeyFrames.size) << " at keyframes, " << Describe(joints.betweenKeyFrames.size)
                  << " between them (" << joints.betweenKeyFrames.where << ")\n"
                  << "lift lowered: " << DescribeBox(LiftBounds(rig, meshPoints, false, 0.0f)) << "\n"
                  << "lift raised:  " << DescribeBox(LiftBounds(rig, meshPoints, true, rig.Length())) << "\n";
    }
}
