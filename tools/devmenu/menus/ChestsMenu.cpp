/*
 * Each entry goes through AddChest with a chest kind and a number of seconds, so every tap changes
 * the save, commits it and then refreshes the slots on screen.
 */
#include "tools/devmenu/menus/ChestsMenu.h"

#include "game/meta/chests/ChestSlots.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/loop/Engine.h"

namespace Mirelock::UI::DevUI::DevMenu {

using App::Json::Persistence;

void ChestsMenu::AddChest(const std::string& lotId, int customSeconds) {
    if (auto save = Persistence::Save()) save->AddChest(lotId, customSeconds);
    Persistence::Commit();
    // A scene without a slots handler skips the refresh; the save is committed by then.
    if (auto* slots = Platform::Engine::Instance().FindObjectOfType<Chests::ChestSlotsHandler>()) slots->UpdateSlots();
}

void ChestsMenu::Init() {
    Add(
        "Fill All Ready",
        [] {
            // One try per slot: with some slots taken, the surplus calls add nothing. The time of
            // 1 second makes each chest ready almost at once.
            for (int i = 0; i < Json::VeskSaveJson::kChestSlots; ++i) AddChest("WoodenChest", 1);
        },
        false);
    Add(
        "Add Chest 1h", [] { AddChest("WoodenChest", -1); }, false);
    Add(
        "Add Chest 3h", [] { AddChest("GoldenChest", -1); }, false);
    Add(
        "Add Chest 6h", [] { AddChest("PurpleChest", -1); }, false);
    Add(
        "Add 15s", [] { AddChest("WoodenChest", 15); }, false);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
