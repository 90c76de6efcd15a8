#pragma once

// Measurements of the scissor lift, in scene units (about 5 mm each). The meshes are built
// from them and the scene check measures the keyframes of 1.scene against them, so a change
// here must go with new keyframes in media/models/1.scene.
//
// Axes: X along the lift, Y up, Z across (the camera looks from +Z). The scissor works in the
// XY plane: every arm's left pin stays at x = armPinnedX and only moves up and down, while its
// right pin slides along X as the arms turn.
namespace MediaGen::Lift
{
    constexpr float groundY = -250.0f;

    // Chassis body and the wheels beside it.
    constexpr float chassisHalfLength = 300.0f;
    constexpr float chassisHalfWidth = 125.0f;
    constexpr float chassisBottomY = -220.0f;
    constexpr float chassisTopY = -170.0f;
    constexpr float wheelRadius = 40.0f;
    constexpr float wheelHalfWidth = 15.0f;
    constexpr float wheelOffsetX = 220.0f;
    constexpr float wheelOffsetZ = 150.0f;
    constexpr float wheelCentreY = groundY + wheelRadius;

    // Scissor: two stages of crossed arms on each side.
    constexpr int stageCount = 2;
    constexpr float armLength = 400.0f;      // pin to pin
    constexpr float armHalfHeight = 9.0f;
    constexpr float armHalfThickness = 4.0f;
    constexpr float armEndOverhang = 12.0f;  // beam beyond each end pin
    constexpr float innerArmZ = 98.0f;       // arms that rise to the right
    constexpr float outerArmZ = 110.0f;      // arms that fall to the right
    constexpr float armPinnedX = -200.0f;
    constexpr float basePinY = -155.0f;      // bottom pins, on the chassis lugs
    constexpr float loweredStageHeight = 30.0f;
    constexpr float raisedStageHeight = 150.0f;

    // Cross tubes through the arms.
    constexpr float pinRadius = 6.0f;
    constexpr float pinHalfLength = 122.0f;
    constexpr float pinCollarRadius = 8.5f;
    constexpr float pinCollarWidth = 4.0f;

    // Rollers of the sliding ends run on steel tracks on the chassis and under the deck.
    constexpr float trackStartX = 150.0f;
    constexpr float trackEndX = 232.0f;

    // Hydraulic cylinder: the barrel is pinned on the chassis, the rod on a short tube between
    // the inner arms of the upper stage, at cylinderArmFraction of that arm from its left pin.
    constexpr float cylinderBaseX = -30.0f;
    constexpr float cylinderBaseY = -150.0f;
    constexpr float cylinderArmFraction = 0.1f;
    constexpr float cylinderPinHalfLength = innerArmZ - armHalfThickness;
    constexpr float barrelLength = 120.0f;
    constexpr float barrelRadius = 12.0f;
    constexpr float rodLength = 116.0f;
    constexpr float rodRadius = 6.0f;
    constexpr float rodEyeRadius = 9.0f;
    constexpr float barrelEyeRadius = 9.0f;
    constexpr float barrelBaseClearance = 15.0f;  // rod end never nearer the base pin
    constexpr float barrelMinimumOverlap = 25.0f; // rod always this far inside the barrel

    // Platform, relative to its node at the height of the top pins.
    constexpr float deckHalfLength = 300.0f;
    constexpr float deckHalfWidth = 130.0f;
    constexpr float deckBottomY = 10.0f;
    constexpr float deckTopY = 26.0f;
    constexpr float railingTopY = 124.0f;
}
