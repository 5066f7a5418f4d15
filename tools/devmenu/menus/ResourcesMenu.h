// The developer's supplies: a typed amount for five supply kinds, and a typed number of new daggers or arrows.
// Made by the meta view.
#pragma once

#include <string>

#include "game/shell/Supplies.h"
#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class ResourcesMenu : public AbstractMenu {
    PLATFORM_TYPE(ResourcesMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.ResourcesMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// The supply's entry of the save's resource table set to the text read as an integer (no supply event), then
    /// commit and reload; text that is no integer is logged and changes nothing.
    static void SetRes(Json::Supplies supply, const std::string& text);
    /// n new weapon records "Dagger_17" (none for n <= 0), then commit and reload.
    static void AddDaggers(int n);
    /// n new arrow records "VeskArrow" (none for n <= 0), then commit and reload.
    static void AddArrows(int n);
};

}  // namespace Mirelock::UI::DevUI::DevMenu
