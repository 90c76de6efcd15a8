/*
 * Builds the separate parts of a scissor lift as OGRE meshes, out of boxes and turned outlines.
 * Each builder function opens one part per material on its own MeshBuilder, adds solids, closes
 * the part and finishes the mesh; BuildLiftMeshes runs them in turn and returns the results with
 * their names. Moving parts have their origin at a pin or centre, so a scene can place and turn
 * them there. The shared Lift measurements make the pieces meet, so offsets written as plain
 * numbers here depend on them.
 */
#include "LiftMeshes.h"

#include "LiftDimensions.h"
#include "MeshBuilder.h"

#include <algorithm>

namespace MediaGen
{
    namespace
    {
        using Ogre::Vector2;
        using Ogre::Vector3;
        using namespace Lift;

        const std::string paintMaterial = "Tarn/Lift/Paint";
        const std::string steelMaterial = "Tarn/Lift/Steel";
        const std::string chromeMaterial = "Tarn/Lift/Chrome";
        const std::string rubberMaterial = "Tarn/Lift/Rubber";
        const std::string deckMaterial = "Tarn/Lift/DeckPlate";

        /// A pair of boxes mirrored across the lift's centre plane z = 0.
        void AddMirroredBoxes(MeshBuilder& builder, const Vector3& minimum, const Vector3& maximum)
        {
            builder.AddBox(minimum, maximum);
            // Negating z swaps the near and far faces, so the limits trade places: 88 to 94
            // becomes -94 to -88.
            builder.AddBox(Vector3(minimum.x, minimum.y, -maximum.z), Vector3(maximum.x, maximum.y, -minimum.z));
        }

        /// A closed cylinder of the given radius from axial position start to end.
        std::vector<Vector2> CylinderOutline(float radius, float start, float end)
        {
            // Points are radius and axial position. Starting and ending at radius 0 closes both
            // ends with flat discs.
            return {{0, start}, {radius, start}, {radius, end}, {0, end}};
        }

        Ogre::MeshPtr BuildChassis()
        {
            MeshBuilder builder("lift_chassis.mesh");
            builder.BeginPart(paintMaterial);
            builder.AddBox(Vector3(-chassisHalfLength, chassisBottomY, -chassisHalfWidth),
                           Vector3(chassisHalfLength, chassisTopY, chassisHalfWidth));
            builder.EndPart();

            builder.BeginPart(rubberMaterial);
            for (float side : {-1.0f, 1.0f})
            {
                // Bumper strips 6 thick. On the negative side outer is -306 and inner -300, so min
                // and max below put the corners back in ascending order.
                float inner = side * chassisHalfLength, outer = side * (chassisHalfLength + 6.0f);
                builder.AddBox(Vector3(std::min(inner, outer), chassisBottomY + 5.0f, -chassisHalfWidth + 5.0f),
                               Vector3(std::max(inner, outer), chassisTopY - 15.0f, chassisHalfWidth - 5.0f));
            }
            builder.EndPart();

            builder.BeginPart(steelMaterial);
            // Lugs of the fixed bottom pins, just inside the inner arms.
            float innerFace = innerArmZ - armHalfThickness;
            // The lugs fill z = 88 to 94, ending flush with the inner arms, and rise 7 above the
            // pin's centre, just over its radius of 6. The rails that follow end at y = -155 - 6 =
            // -161, so a tube centred at the base pin height rests on them.
            AddMirroredBoxes(builder, Vector3(armPinnedX - 12.0f, chassisTopY, innerFace - 6.0f),
                             Vector3(armPinnedX + 12.0f, basePinY + 7.0f, innerFace));
            // Rails for the rollers of the sliding bottom ends, inside the inner arms.
            AddMirroredBoxes(builder, Vector3(trackStartX, chassisTopY, 80.0f),
                             Vector3(trackEndX, basePinY - pinRadius, 92.0f));
            // Lug of the cylinder's base pin.
            AddMirroredBoxes(builder, Vector3(cylinderBaseX - 12.0f, chassisTopY, 14.0f),
                             Vector3(cylinderBaseX + 12.0f, cylinderBaseY + 12.0f, 20.0f));
            // The pin reaches 1 beyond the lugs' outer faces at 20. Their inner faces at 14 leave
            // 1 on each side of the barrel's eye, which is 13 to either side of the middle.
            builder.AddLathe(LatheFrame::AlongZ(Vector3(cylinderBaseX, cylinderBaseY, 0.0f)),
                             CylinderOutline(4.0f, -21.0f, 21.0f), false, 16);
            // Axles through the body, out to the wheels.
            for (float x : {-wheelOffsetX, wheelOffsetX})
                builder.AddLathe(LatheFrame::AlongZ(Vector3(x, wheelCentreY, 0.0f)),
                                 CylinderOutline(8.0f, -wheelOffsetZ, wheelOffsetZ), false, 16);
            builder.EndPart();
            return builder.Finish();
        }

        /// Axis along Z through the origin, symmetric, so one mesh serves all four corners.
        Ogre::MeshPtr BuildWheel()
        {
            MeshBuilder builder("lift_wheel.mesh");
            const float w = wheelHalfWidth, r = wheelRadius;
            builder.BeginPart(rubberMaterial);
            // The tyre's outline stays off the axis, from radius 26 outwards, leaving a hole for
            // the steel hub below. Its shoulders are rounded in steps: radius 36 at the side face,
            // then 38.5, 39.7 and the full 40.
            builder.AddLathe(LatheFrame::AlongZ(Vector3::ZERO),
                             {{26.0f, -w}, {r - 4.0f, -w}, {r - 1.5f, -w + 0.7f}, {r - 0.3f, -w + 2.5f},
                              {r, -w + 5.0f}, {r, w - 5.0f}, {r - 0.3f, w - 2.5f}, {r - 1.5f, w - 0.7f},
                              {r - 4.0f, w}, {26.0f, w}},
                             true, 48);
            builder.EndPart();
            builder.BeginPart(steelMaterial);
            // Meets the tyre at radius 26 over the full width, so no gap shows, and bulges 1.5
            // past its side faces towards the middle.
            builder.AddLathe(LatheFrame::AlongZ(Vector3::ZERO),
                             {{0.0f, -w - 1.5f}, {22.0f, -w - 1.5f}, {26.0f, -w}, {26.0f, w}, {22.0f, w + 1.5f},
                              {0.0f, w + 1.5f}},
                             false, 48);
            builder.EndPart();
            return builder.Finish();
        }

        /// A flat bar from its left pin (origin) along +X to its right pin at armLength.
        Ogre::MeshPtr BuildArm()
        {
            MeshBuilder builder("lift_arm.mesh");
            builder.BeginPart(paintMaterial);
            // The beam runs from -12 to 412, so both pins, at 0 and 400, pass through it with 12
            // to spare. The origin must stay on the left pin, about which the arm turns.
            builder.AddBox(Vector3(-armEndOverhang, -armHalfHeight, -armHalfThickness),
                           Vector3(armLength + armEndOverhang, armHalfHeight, armHalfThickness));
            builder.EndPart();
            return builder.Finish();
        }

        /// A cross tube along Z with a collar at each end.
        Ogre::MeshPtr BuildPin()
        {
            MeshBuilder builder("lift_pin.mesh");
            const float h = pinHalfLength, c = pinCollarWidth;
            builder.BeginPart(steelMaterial);
            // Two points at one axial position form the flat step between tube and collar. The
            // collars occupy 118 to 122 on each side, outside the outer arms, whose faces end at
            // 114.
            builder.AddLathe(LatheFrame::AlongZ(Vector3::ZERO),
                             {{0.0f, -h}, {pinCollarRadius, -h}, {pinCollarRadius, -h + c}, {pinRadius, -h + c},
                              {pinRadius, h - c}, {pinCollarRadius, h - c}, {pinCollarRadius, h}, {0.0f, h}},
                             false, 24);
            builder.EndPart();
            return builder.Finish();
        }

        /// The barrel runs from its base eye (origin) along +X.
        Ogre::MeshPtr BuildBarrel()
        {
            MeshBuilder builder("lift_barrel.mesh");
            const float b = barrelLength, r = barrelRadius;
            builder.BeginPart(paintMaterial);
            // Starts at 8 because the eye, with radius 9, covers the gap to the origin. The last 8
            // units carry a lip 1.5 higher. The front is closed, and the rod simply passes through
            // it.
            builder.AddLathe(LatheFrame::AlongX(Vector3::ZERO),
                             {{0.0f, 8.0f}, {r, 8.0f}, {r, b - 8.0f}, {r + 1.5f, b - 8.0f}, {r + 1.5f, b},
                              {rodRadius + 0.5f, b}, {0.0f, b}},
                             false, 32);
            builder.EndPart();
            builder.BeginPart(steelMaterial);
            builder.AddLathe(LatheFrame::AlongZ(Vector3::ZERO), CylinderOutline(barrelEyeRadius, -13.0f, 13.0f), false, 24);
            builder.EndPart();
            return builder.Finish();
        }

        /// The rod ends in its eye at the origin and reaches back along -X into the barrel.
        Ogre::MeshPtr BuildRod()
        {
            MeshBuilder builder("lift_rod.mesh");
            builder.BeginPart(chromeMaterial);
            // The rod spans -116 to -7, and its far end is hidden in the barrel. With the two eyes
            // a distance d apart that end lies d - 116 from the base eye, so the clearance of 15
            // and the overlap of 25 allow d from 131 to 211.
            builder.AddLathe(LatheFrame::AlongX(Vector3::ZERO), CylinderOutline(rodRadius, -rodLength, -7.0f),
                             false, 24);
            builder.EndPart();
            builder.BeginPart(steelMaterial);
            builder.AddLathe(LatheFrame::AlongZ(Vector3::ZERO), CylinderOutline(rodEyeRadius, -12.0f, 12.0f), false, 24);
            builder.EndPart();
            return builder.Finish();
        }

        void AddRailings(MeshBuilder& builder)
        {
            // Expects the caller to have a part open and adds to it; it neither begins nor ends
            // one.
            const float postHalf = 2.5f, railHalf = 3.0f;
            const float x = deckHalfLength - 5.0f, z = deckHalfWidth - 3.0f;
            const float railBottom = deckTopY, midRail = (deckTopY + railingTopY) * 0.5f;
            for (float px : {-x, -100.0f, 100.0f, x})
                AddMirroredBoxes(builder, Vector3(px - postHalf, railBottom, z - postHalf),
                                 Vector3(px + postHalf, railingTopY, z + postHalf));
            // The upper rail is centred 3 below railingTopY, so its top is level with the posts at
            // 124. The middle one is centred at 75.
            for (float railY : {midRail, railingTopY - railHalf})
            {
                AddMirroredBoxes(builder, Vector3(-x, railY - railHalf, z - railHalf),
                                 Vector3(x, railY + railHalf, z + railHalf));
                // Each end rail already spans both sides of z = 0, so it is added once and not
                // mirrored.
                for (float ex : {-x, x})
                    builder.AddBox(Vector3(ex - railHalf, railY - railHalf, -z),
                                   Vector3(ex + railHalf, railY + railHalf, z));
            }
            // Toe boards round the deck edge.
            AddMirroredBoxes(builder, Vector3(-deckHalfLength, deckBottomY - 4.0f, deckHalfWidth),
                             Vector3(deckHalfLength, deckTopY + 8.0f, deckHalfWidth + 4.0f));
            // The end boards reach 4 past the deck's width on each side, which closes the corners
            // with the long boards. As with the bumpers, min and max order the x limits.
            for (float side : {-1.0f, 1.0f})
            {
                float inner = side * deckHalfLength, outer = side * (deckHalfLength + 4.0f);
                builder.AddBox(Vector3(std::min(inner, outer), deckBottomY - 4.0f, -deckHalfWidth - 4.0f),
                               Vector3(std::max(inner, outer), deckTopY + 8.0f, deckHalfWidth + 4.0f));
            }
        }

        /// The platform's origin is level with the top pins; along X and Z it is the lift's centre.
        Ogre::MeshPtr BuildPlatform()
        {
            MeshBuilder builder("lift_platform.mesh");
            builder.BeginPart(deckMaterial);
            // The underside at y = 10 leaves room for the top pins, which have radius 6 and are
            // centred at y = 0.
            builder.AddBox(Vector3(-deckHalfLength, deckBottomY, -deckHalfWidth),
                           Vector3(deckHalfLength, deckTopY, deckHalfWidth));
            builder.EndPart();
            builder.BeginPart(paintMaterial);
            AddRailings(builder);
            builder.EndPart();
            builder.BeginPart(steelMaterial);
            // Lugs of the fixed top pin, outside the outer arms.
            float outerFace = outerArmZ + armHalfThickness;
            // At z = 114.5 to 117.5 the lugs fit between the outer arm's face at 114 and the pin's
            // collar, which starts at 118. The tracks after them have their underside at y = 6,
            // where a pin of radius 6 touches it from below.
            AddMirroredBoxes(builder, Vector3(armPinnedX - 12.0f, -7.0f, outerFace + 0.5f),
                             Vector3(armPinnedX + 12.0f, deckBottomY, outerFace + 3.5f));
            // Tracks for the rollers of the sliding top ends, beyond the inner arms.
            AddMirroredBoxes(builder, Vector3(trackStartX, pinRadius, 104.0f),
                             Vector3(trackEndX, deckBottomY, 116.0f));
            builder.EndPart();
            return builder.Finish();
        }
    }

    std::vector<GeneratedMesh> BuildLiftMeshes()
    {
        std::vector<GeneratedMesh> meshes;
        // The list works only while all builders share one signature, taking nothing and returning
        // a MeshPtr. A new part must be added here to be generated.
        for (auto build : {BuildChassis, BuildWheel, BuildArm, BuildPin, BuildBarrel, BuildRod, BuildPlatform})
        {
            Ogre::MeshPtr mesh = build();
            // The name is read back from the mesh, so it is written only once, in its builder.
            meshes.push_back({mesh->getName(), mesh});
        }
        return meshes;
    }
}
