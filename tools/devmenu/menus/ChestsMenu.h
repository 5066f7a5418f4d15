// The developer's chests: ready, timed or unstarted chests put into the free chest slots. Made by the meta view.
#pragma once

#include <string>

#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class ChestsMenu : public AbstractMenu {
    PLATFORM_TYPE(ChestsMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.ChestsMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// A chest of the kind into the first free slot: customSeconds > 0 is its opening time, started now; -1 keeps
    /// the kind's time and leaves it unstarted. With every slot taken nothing is added. Either way the save is
    /// committed and the scene's chest slots are rebuilt.
    static void AddChest(const std::string& lotId, int customSeconds);
};

}  // namespace Mirelock::UI::DevUI::DevMenu
