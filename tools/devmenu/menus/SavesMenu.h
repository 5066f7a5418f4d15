// The developer's save presets and the two backups of the save, then the delete. Made by the meta scene's view.
#pragma once

#include <string>

#include "tools/devmenu/AbstractMenu.h"

namespace Mirelock::UI::DevUI::DevMenu {

class SavesMenu : public AbstractMenu {
    PLATFORM_TYPE(SavesMenu, AbstractMenu, "Mirelock.UI.DevUI.DevMenu.SavesMenu")

public:
    using AbstractMenu::AbstractMenu;
    void Init() override;

    /// The label of a backup's load entry, read now: its location's text form with every "0000" removed, or
    /// "null" when the backup is missing or unreadable.
    static std::string BackupLabel(int n);
    /// Writes the current save to the backup and shows "Backup created".
    static void CreateBackup(int n);
    /// Makes the backup current, commits and reloads, and shows "Backup loaded"; a missing or unreadable backup
    /// changes nothing.
    static void LoadBackup(int n);
};

}  // namespace Mirelock::UI::DevUI::DevMenu
