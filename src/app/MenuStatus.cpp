/*
 * Derives the menu's status from the animation's state and the status before it, keeping nothing
 * itself, so the caller must pass the last result back in.
 */
#include "MenuStatus.h"

namespace OgreBites {

MenuStatus menuStatus(const RaiseLowerState& state, MenuStatus previous)
{
    if (!state.enabled)
        return previous == MenuStatus::Ready ? MenuStatus::Ready : MenuStatus::Stopped;
    // With a length of 4, a forward animation at time 4 is Raised; turned round there, it is
    // Lowering until time reaches 0.
    if (state.forward)
        return state.time >= state.length ? MenuStatus::Raised : MenuStatus::Raising;
    return state.time <= 0 ? MenuStatus::Lowered : MenuStatus::Lowering;
}

const wchar_t* menuStatusWord(MenuStatus status)
{
    switch (status)
    {
    case MenuStatus::Ready:
        return L"ready";
    case MenuStatus::Raising:
        return L"raising";
    case MenuStatus::Lowering:
        return L"lowering";
    case MenuStatus::Raised:
        return L"raised";
    case MenuStatus::Lowered:
        return L"lowered";
    case MenuStatus::Stopped:
        return L"stopped";
    }
    return L"ready";
}

} // namespace OgreBites
