// Where an animation's playing stands, as the menu shows it. The viewer works it out from the
// animation state each frame and tells the page when it changes; the page owns the wording.
#pragma once

namespace OgreBites {

enum class PlayStatus { Ready, PlayingForward, PlayingBackward, EndedForward, EndedBackward, Paused };

struct PlayState
{
    /// Moving with the frame time.
    bool running = false;
    bool forward = true;
    float time = 0;
    float length = 0;
    /// A looping animation never reaches an end.
    bool loop = false;
};

/// The status for the animation's state now. An animation that has never played is still
/// Ready; once it has, stopping it means Paused. A playing one that has reached the end it
/// plays towards has ended there.
PlayStatus playStatus(const PlayState& state, PlayStatus previous);

/// The word the lift's page takes in setStatus(): "ready", "raising", "lowering", "raised",
/// "lowered", "stopped".
const wchar_t* liftStatusWord(PlayStatus status);

/// The word a scene's page takes in setAnimation(): "ready", "playing-forward",
/// "playing-backward", "ended-forward", "ended-backward", "paused".
const wchar_t* sceneStatusWord(PlayStatus status);

} // namespace OgreBites
