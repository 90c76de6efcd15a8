// What the menu's status line says about the raise/lower animation. The viewer works it out from
// the animation each frame and tells the page when it changes; the page owns the wording.
#pragma once

#include <string>

namespace OgreBites {

enum class MenuStatus { Ready, Raising, Lowering, Raised, Lowered, Stopped };

struct RaiseLowerState
{
    bool enabled = false;
    bool forward = true;
    float time = 0;
    float length = 0;
};

/// The status for the animation's state now. An animation that has never played is still
/// Ready; once it has, switching it off means Stopped. A playing one that has reached the end it
/// plays towards is Raised or Lowered.
MenuStatus menuStatus(const RaiseLowerState& state, MenuStatus previous);

/// The word the page's setStatus() takes: "ready", "raising", "lowering", "raised", "lowered",
/// "stopped".
const wchar_t* menuStatusWord(MenuStatus status);

} // namespace OgreBites
