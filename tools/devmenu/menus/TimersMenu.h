// The developer's timers: the daily chest and the season pass's timers made ready, or the pass ended. Made by the
// meta view.
#pragma once

#include <string>

#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class TimersMenu : public AbstractMenu {
    PLATFORM_TYPE(TimersMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.TimersMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// Removes the timer (its notification cancelled) from the save's timer table; false (logged) without it.
    static bool ResetTimerByName(const std::string& timerName);
    /// The timer's start one day earlier; false (logged) without it.
    static bool MoveStartOneDayBack(const std::string& timerName);
};

}  // namespace Mirelock::UI::DevUI::DevMenu
