/*
 * Offers two kinds of entry, both of which ask for input first and act once it is given. Supply
 * amounts arrive as text and are parsed here, while dagger and arrow counts arrive as integers
 * from DevActions.
 */
#include "tools/devmenu/menus/ResourcesMenu.h"

#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/Windows.h"
#include "tools/devmenu/DevActions.h"

namespace Mirelock::UI::DevUI::DevMenu {

using App::Json::Persistence;
using Json::Supplies;

void ResourcesMenu::SetRes(Supplies supply, const std::string& text) {
    const std::optional<int> n = DevActions::ParseDecimal(text);
    auto save = Persistence::Save();
    if (!n || !save) return;
    // The typed number replaces the stored amount and is not added to it: with 40 held, typing 100
    // leaves 100. A supply without an entry gets one.
    save->resources.insert_or_assign(std::string(Json::NameOf(supply)), *n);
    DevActions::CommitAndReload();
}

void ResourcesMenu::AddDaggers(int n) {
    // Without a save or with a count of 0 or less no record is made, yet the commit and reload
    // below still run.
    if (auto save = Persistence::Save())
        for (int i = 0; i < n; ++i) save->AddWeapon("Dagger_17");
    DevActions::CommitAndReload();
}

void ResourcesMenu::AddArrows(int n) {
    if (auto save = Persistence::Save())
        for (int i = 0; i < n; ++i) save->AddArrow("VeskArrow");
    DevActions::CommitAndReload();
}

void ResourcesMenu::Init() {
    // The supply is captured by value in both lambdas, because they run long after this loop has
    // ended: the outer one on the tap, the inner one when the text is entered.
    for (Supplies supply : {Supplies::Souls, Supplies::CrystalShards, Supplies::Meat, Supplies::VeskOreShards,
                            Supplies::HealPotionBooster})
        Add(
            std::string(Json::NameOf(supply)),
            [supply] { Windows::OpenInputWindow([supply](const std::string& text) { SetRes(supply, text); }); }, false);
    Add(
        "Daggers", [] { DevActions::AskForInteger(&ResourcesMenu::AddDaggers); }, false);
    Add(
        "Arrows", [] { DevActions::AskForInteger(&ResourcesMenu::AddArrows); }, false);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
