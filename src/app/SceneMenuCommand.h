// The calls a scene's menu page makes through its script object "Client".
#pragma once

#include <string>
#include <vector>

namespace OgreBites {

inline const std::wstring scenePageFile = L"scene_menu.html";

/// Every callback of the scene page, in the page's own names.
inline const std::vector<std::wstring> scenePageCallbacks = {
    L"selectNode", L"toggleNodeVisible", L"playAnimation", L"pauseAnimation",
    L"toggleView", L"nextCamera",        L"reload",        L"screenshot", L"toggleWatch",
    L"frameNode",  L"toggleUpAxis"};

} // namespace OgreBites
