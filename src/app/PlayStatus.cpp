/*
 * Derives an animation's status from its current state, and turns that status into the words that
 * two kinds of page take. The earlier status matters only while the animation stands still, so a
 * caller passes in the last result each time. Both word lookups read one table, so a new status
 * needs its row there.
 */
#include "PlayStatus.h"

#include <array>

namespace OgreBites {

namespace {

struct StatusWords
{
    PlayStatus status;
    const wchar_t* lift;
    const wchar_t* scene;
};

constexpr std::array<StatusWords, 6> statusWords{{
    {PlayStatus::Ready, L"ready", L"ready"},
    {PlayStatus::PlayingForward, L"raising", L"playing-forward"},
    {PlayStatus::PlayingBackward, L"lowering", L"playing-backward"},
    {PlayStatus::EndedForward, L"raised", L"ended-forward"},
    {PlayStatus::EndedBackward, L"lowered", L"ended-backward"},
    {PlayStatus::Paused, L"stopped", L"paused"},
}};

const StatusWords& wordsFor(PlayStatus status)
{
    for (const StatusWords& words : statusWords)
        if (words.status == status)
            return words;
    // A status without a row gets the words of the first one, Ready.
    return statusWords.front();
}

} // namespace

PlayStatus playStatus(const PlayState& state, PlayStatus previous)
{
    if (!state.running)
        return previous == PlayStatus::Ready ? PlayStatus::Ready : PlayStatus::Paused;
    // Only the end in the playing direction counts: at time 2 of length 2 without looping,
    // forwards gives EndedForward but backwards gives PlayingBackward.
    if (state.forward)
        return state.time >= state.length && !state.loop ? PlayStatus::EndedForward : PlayStatus::PlayingForward;
    return state.time <= 0 && !state.loop ? PlayStatus::EndedBackward : PlayStatus::PlayingBackward;
}

const wchar_t* liftStatusWord(PlayStatus status)
{
    return wordsFor(status).lift;
}

const wchar_t* sceneStatusWord(PlayStatus status)
{
    return wordsFor(status).scene;
}

} // namespace OgreBites
