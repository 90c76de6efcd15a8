#include "PlayStatus.h"

namespace OgreBites {

PlayStatus playStatus(const PlayState& state, PlayStatus previous)
{
    if (!state.enabled)
        return previous == PlayStatus::Ready ? PlayStatus::Ready : PlayStatus::Paused;
    if (state.forward)
        return state.time >= state.length && !state.loop ? PlayStatus::EndedForward : PlayStatus::PlayingForward;
    return state.time <= 0 && !state.loop ? PlayStatus::EndedBackward : PlayStatus::PlayingBackward;
}

const wchar_t* liftStatusWord(PlayStatus status)
{
    switch (status)
    {
    case PlayStatus::Ready:
        return L"ready";
    case PlayStatus::PlayingForward:
        return L"raising";
    case PlayStatus::PlayingBackward:
        return L"lowering";
    case PlayStatus::EndedForward:
        return L"raised";
    case PlayStatus::EndedBackward:
        return L"lowered";
    case PlayStatus::Paused:
        return L"stopped";
    }
    return L"ready";
}

const wchar_t* sceneStatusWord(PlayStatus status)
{
    switch (status)
    {
    case PlayStatus::Ready:
        return L"ready";
    case PlayStatus::PlayingForward:
        return L"playing-forward";
    case PlayStatus::PlayingBackward:
        return L"playing-backward";
    case PlayStatus::EndedForward:
        return L"ended-forward";
    case PlayStatus::EndedBackward:
        return L"ended-backward";
    case PlayStatus::Paused:
        return L"paused";
    }
    return L"ready";
}

} // namespace OgreBites
