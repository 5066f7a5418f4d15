// The developer's combat text tests in the battle: the words over a unit, the damage number and the switch
// between the old and new damage numbers. Every entry keeps the window open. Made by the battle view.
#pragma once

#include <string>

#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class TextsMenu : public AbstractMenu {
    PLATFORM_TYPE(TextsMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.TextsMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// "Numbers:" and "new" or "old" by TextsNode.useNewDamageNumbers.
    static std::string NumbersTitle();
};

}  // namespace Mirelock::UI::DevUI::DevMenu
