// The developer's level-up: the Rogue's weapon to the highest level of its tempering. Made by the meta view.
#pragma once

#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class LevelUpMenu : public AbstractMenu {
    PLATFORM_TYPE(LevelUpMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.LevelUpMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// The Rogue's weapon record at Stats.GetMaxLevel, WeaponLevelUpEvent raised, committed; false (logged, nothing
    /// changed) without the hero, its weapon record or the weapon's card.
    static bool RogueWeaponToMaxLevel();
};

}  // namespace Mirelock::UI::DevUI::DevMenu
