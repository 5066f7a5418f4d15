/*
 * Raises one weapon to its top level by following a chain of lookups: hero record, weapon record
 * by the hero's weapon id, then the weapon's card by name, whose stats give the limit. Nothing is
 * written until the whole chain has been found, so each failure can simply log and return.
 */
#include "tools/devmenu/menus/LevelUpMenu.h"

#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::DevUI::DevMenu {

using App::Json::Persistence;

bool LevelUpMenu::RogueWeaponToMaxLevel() {
    auto save = Persistence::Save();
    auto hero = save ? save->GetKnightJson("Rogue") : nullptr;
    if (!hero) {
        Platform::Log::Error("RogueWeapon to MaxLvl: the save has no hero Rogue");
        return false;
    }
    auto weapon = save->GetWeaponJsonById(hero->weaponId);
    if (!weapon) {
        Platform::Log::Error("RogueWeapon to MaxLvl: no weapon record " + hero->weaponId);
        return false;
    }
    // Each lookup passes a null on to the next, so the single test of stats covers a missing card
    // node, card, card component or stats.
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    Platform::SceneObject* card = cards ? cards->GetWeaponByName(weapon->name) : nullptr;
    CardUI::IVeskCard* template_ = card ? card->GetComponent<CardUI::IVeskCard>() : nullptr;
    CardUI::Stats* stats = template_ ? template_->GetStats() : nullptr;
    if (!stats) {
        Platform::Log::Error("RogueWeapon to MaxLvl: no weapon card " + weapon->name);
        return false;
    }
    // The level is set before the event is raised, so listeners that read the weapon see the new
    // one, and the commit follows both.
    weapon->level = stats->GetMaxLevel(*weapon);
    Json::VeskSaveJson::WeaponLevelUpEvent.Raise(weapon->id, weapon);
    Persistence::Commit();
    return true;
}

void LevelUpMenu::Init() {
    Add(
        "RogueWeapon to MaxLvl", [] { RogueWeaponToMaxLevel(); }, false);
}

}  // namespace Mirelock::UI::DevUI::DevMenu
