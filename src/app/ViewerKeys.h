// The viewer's keys and pan buttons besides the view aids (ViewAids.h has those): one table each,
// that the input handling looks up and --help lists, so that no key works without being listed
// or is listed without working. A new key is a value of KeyCommand, its row, and what it does in
// Tarnvale::carryOut (a switch without default: the compiler names a missing one).
#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <array>
#include <optional>

namespace OgreBites {

enum class KeyCommand
{
    ToggleMenu,
    SaveScene,
    SaveWindow,
    Reload,
    FrameSelection,
    ToggleUpAxis,
    NextCamera,
    ResumeFirstAnimation,
    PauseFirstAnimation,
    Quit,
};

struct KeyRow
{
    KeyCommand command;
    OIS::KeyCode key;
    /// Only with Shift held; a key without such a row does the same with Shift as without.
    bool shift;
    /// The key as --help says it.
    const char* keyName;
    /// What it does, as --help says it: lines parted by '\n'.
    const char* description;
};

inline constexpr std::array keyTable{
    KeyRow{KeyCommand::ToggleMenu, OIS::KC_TAB, false, "Tab",
           "hide or show the menu; hidden, the view is centred on the\n"
           "whole window and the pointer belongs to it everywhere"},
    KeyRow{KeyCommand::SaveScene, OIS::KC_P, false, "P",
           "save the 3D view without the menu and the cursor as\n"
           "tarnvale-YYYYMMDD_HHMMSSmmm.png in the working folder"},
    KeyRow{KeyCommand::SaveWindow, OIS::KC_P, true, "Shift+P",
           "save what the window shows, menu included, cursor left out"},
    KeyRow{KeyCommand::Reload, OIS::KC_F5, false, "F5", "read the scene file and its folders' scripts again"},
    KeyRow{KeyCommand::FrameSelection, OIS::KC_F, false, "F",
           "frame the selected node, or the whole scene when none is"},
    KeyRow{KeyCommand::ToggleUpAxis, OIS::KC_U, false, "U",
           "stand the view on the other up axis (Y or Z) and read the\n"
           "scene again on it, for a file that does not say which is up"},
    KeyRow{KeyCommand::NextCamera, OIS::KC_C, false, "C",
           "look through the scene's next camera, then the orbit camera"},
    KeyRow{KeyCommand::ResumeFirstAnimation, OIS::KC_1, false, "1", "play the first animation"},
    KeyRow{KeyCommand::PauseFirstAnimation, OIS::KC_2, false, "2", "pause the first animation where it is"},
    KeyRow{KeyCommand::Quit, OIS::KC_ESCAPE, false, "Escape", "end; the chosen set-up is saved"},
};

/// The command of the key, the row for Shift first while Shift is held.
inline std::optional<KeyCommand> keyCommandFor(OIS::KeyCode key, bool shift)
{
    std::optional<KeyCommand> plain;
    for (const KeyRow& row : keyTable)
    {
        if (row.key != key)
            continue;
        if (row.shift == shift)
            return row.command;
        if (!row.shift)
            plain = row.command;
    }
    return plain;
}

/// A button held that pans the orbit's centre over a scene of the user's.
struct PanButtonRow
{
    OIS::MouseButtonID button;
    /// Only with Shift held.
    bool shift;
    /// The drag as --help says it.
    const char* buttonName;
};

inline constexpr std::array panButtonTable{
    PanButtonRow{OIS::MB_Middle, false, "middle drag"},
    PanButtonRow{OIS::MB_Right, true, "Shift+right drag"},
};

inline bool isPanButton(OIS::MouseButtonID button, bool shift)
{
    for (const PanButtonRow& row : panButtonTable)
        if (row.button == button && (shift || !row.shift))
            return true;
    return false;
}

} // namespace OgreBites
