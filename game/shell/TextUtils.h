// The game's small text services that the save needs: the info toast and the price text that shows in red what the
// player owns. The floating texts and the coin fan come with the window system. Static.
#pragma once

#include <string>

#include "game/shell/SupplyPrice.h"

namespace Mirelock::App::Utils {

class TextUtils {
public:
    /// The toast with the text (Windows.OpenToast through ShellHooks; the log until windows exist).
    static void ShowInfo(const std::string& text);
    /// "30 (<color=#FF3F56>12</color> )": the price, then the amount owned in red. Creates the supply's key.
    static std::string GenerateNicePriceText(const UI::WeaponUI::SupplyPrice& price);
};

}  // namespace Mirelock::App::Utils
