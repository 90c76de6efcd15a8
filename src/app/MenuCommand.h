// The commands the menu page sends through its script object.
#pragma once

#include <string>

namespace OgreBites {

enum class MenuCommand { None, Raise, Lower };

/// The page calls Client.requestUp() and Client.requestDown().
inline const std::wstring menuObjectName = L"Client";
inline const std::wstring raiseCallbackName = L"requestUp";
inline const std::wstring lowerCallbackName = L"requestDown";

/// Names are compared exactly, letter case included; anything else is no command.
inline MenuCommand menuCommand(const std::wstring& objectName, const std::wstring& callbackName)
{
    if (objectName != menuObjectName)
        return MenuCommand::None;
    if (callbackName == raiseCallbackName)
        return MenuCommand::Raise;
    if (callbackName == lowerCallbackName)
        return MenuCommand::Lower;
    return MenuCommand::None;
}

} // namespace OgreBites
