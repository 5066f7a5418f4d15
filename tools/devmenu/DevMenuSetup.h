// Puts the developer menu into the game: registers its component types for the templates, and has every game
// scene the game builds ("VeskUI", "VeskMain", "VeskStory") get its developer button from "DevMenu/<scene>".
// Called by the app before the first scene loads; again after ShellHooks::Reset.
#pragma once

#include <string>

namespace Mirelock::UI::DevUI {

void RegisterDevMenuTypes();
/// The developer button template of a scene, "DevMenu/" + the scene name.
std::string DevButtonTemplate(const std::string& sceneName);

}  // namespace Mirelock::UI::DevUI
