/*
 * Answers the questions of the shared assignment script for an arrow, a booster, a spell and a
 * weapon: whether the place is still unfilled, what the chest should hold, which text and focus to
 * show, and whether the player has picked a card. The conditions read the save afresh at each call
 * and look the picked card up in the equip window, so the only setting these scenarios add is
 * weaponName. Chest content comes from the card node's templates, except for the booster, which is
 * an inventory item.
 */
#include "game/story/ItemAssignScenarios.h"

#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/SlotButtons.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/story/StorySteps.h"
#include "game/story/StoryText.h"
#include "platform/loop/Engine.h"

namespace Mirelock::VeskStory {

using App::Json::Persistence;
using UI::MessageWindow;
using UI::Chests::VeskChestContentDataObj;
using UI::Window::LevelUp::EquipWindow;

namespace {

// The place's entry is missing, null or empty.
bool IsEmptyPlace(const Json::VeskSaveJson::Map<std::optional<std::string>>& places, const std::string& key) {
    auto it = places.find(key);
    // The order matters: the end test guards the iterator and the null test guards the string. A
    // stored "" counts as empty, a stored "Arrow_00" does not.
    return it == places.end() || !it->second || it->second->empty();
}

// The equip window's offered card, none while nothing is picked.
UI::CardUI::CardUITemplateHolder* OfferedCard() {
    // Looked up at each call and not kept, as the window can come and go between two calls.
    auto* window = Platform::Engine::Instance().FindObjectOfType<EquipWindow>();
    UI::CardUI::CardUITemplateHolder* holder = window ? window->portrait2TemplateHolder() : nullptr;
    return holder && holder->template_ ? holder : nullptr;
}

// A plain function with no captured state, so the std::function made from it does not depend on a
// scenario's lifetime.
bool HoldsACard() {
    return OfferedCard() != nullptr;
}

// The card template of that name from the card node; logged and left out when there is none.
void AddCard(std::vector<Platform::Ref<Platform::SceneObject>>& list, Platform::SceneObject* card,
             const std::string& name) {
    if (card)
        list.emplace_back(card);
    else
        Platform::Log::Warning("story: no card \"" + name + "\" for the scenario's chest");
}

// Callers allow for null here and then pass a null card on, which AddCard logs.
UI::CardUI::VeskCardNode* Cards() {
    return App::Node::Nodes::Cards();
}

}  // namespace

// ---------------------------------------------------------------- arrow

MessageWindow* ArrowAssignScenario::FocusOnEntityPackItem(const std::string& text) {
    return StorySteps::FocusOnArrowPackItem(text);
}
std::string ArrowAssignScenario::youGotNewMsg() const {
    return StoryText("you_got_new_arrow");
}
std::string ArrowAssignScenario::selectEntitySlotMsg() const {
    return StoryText("select_arrow_slot");
}
std::string ArrowAssignScenario::selectEntityMsg() const {
    return StoryText("select_arrow");
}
std::string ArrowAssignScenario::equipEntityMsg() const {
    return StoryText("equip_arrow");
}
std::string ArrowAssignScenario::letsTryMsg() const {
    return StoryText("lets_arrow");
}
bool ArrowAssignScenario::assignCondition() const {
    return IsEmptyPlace(Persistence::Save()->arrowsMap, "0");
}
// Counts records in the save, whether or not one of them sits in a slot.
bool ArrowAssignScenario::hasItemToAssign() const {
    return !Persistence::Save()->arrows.empty();
}
std::function<bool()> ArrowAssignScenario::selectEntityCondition() const {
    return HoldsACard;
}

VeskChestContentDataObj ArrowAssignScenario::GetFixedChestContent() const {
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateEmpty();
    // With no card node or no such card, nothing is added to the arrow list and the content is
    // still returned.
    AddCard(content.arrows, Cards() ? Cards()->GetArrowByName("Arrow_00") : nullptr, "Arrow_00");
    return content;
}

// ---------------------------------------------------------------- booster

MessageWindow* BoosterAssignScenario::FocusOnEntityPackItem(const std::string& text) {
    return StorySteps::FocusOnBoosterPackItem(text);
}
std::string BoosterAssignScenario::youGotNewMsg() const {
    return StoryText("you_got_new_booster");
}
std::string BoosterAssignScenario::selectEntitySlotMsg() const {
    return StoryText("select_slot");
}
std::string BoosterAssignScenario::selectEntityMsg() const {
    return StoryText("select_booster");
}
std::string BoosterAssignScenario::equipEntityMsg() const {
    return StoryText("equip_booster");
}
std::string BoosterAssignScenario::letsTryMsg() const {
    return StoryText("lets_booster");
}

bool BoosterAssignScenario::assignCondition() const {
    auto save = Persistence::Save();
    // Must come first: at() throws for a missing key, and the dereference below needs a value that
    // is present.
    if (IsEmptyPlace(save->boosterMap, "0")) return true;
    // A slot that names a booster the player has run out of still needs filling: a count of 0
    // gives true, a count of 2 gives false.
    return save->ValueOf(*save->boosterMap.at("0")) == 0;
}

// The booster goes in from its details view; the equip window is never asked for.
std::function<bool()> BoosterAssignScenario::selectEntityCondition() const {
    return HoldsACard;
}

VeskChestContentDataObj BoosterAssignScenario::GetFixedChestContent() const {
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateEmpty();
    // Goes in as a supply with a count of 1, so this content does not depend on the card node.
    content.inventoryItems.push_back(UI::WeaponUI::SupplyPrice::CreateInstance(Json::Supplies::HealPotionBooster, 1));
    return content;
}

MessageWindow* BoosterAssignScenario::FocusOnChangeButtonComponent() {
    return StorySteps::FocusOnButtonComponent<UI::WeaponUI::RemoveBoosterButtonHandler>(StoryText("tap_equip"));
}

// ---------------------------------------------------------------- spell

MessageWindow* SpellAssignScenario::FocusOnEntityPackItem(const std::string& text) {
    return StorySteps::FocusOnSpellPackItem(text);
}
std::string SpellAssignScenario::youGotNewMsg() const {
    return StoryText("you_got_new_spell");
}
std::string SpellAssignScenario::selectEntitySlotMsg() const {
    return StoryText("select_spell_slot");
}
std::string SpellAssignScenario::selectEntityMsg() const {
    return StoryText("select_spell");
}
std::string SpellAssignScenario::equipEntityMsg() const {
    return StoryText("equip_spell");
}
std::string SpellAssignScenario::letsTryMsg() const {
    return StoryText("lets_spell");
}
bool SpellAssignScenario::assignCondition() const {
    // Spell places are keyed by shape name, here "square", while the arrow and booster conditions
    // look under "0".
    return IsEmptyPlace(Persistence::Save()->trinketMap, "square");
}
std::function<bool()> SpellAssignScenario::selectEntityCondition() const {
    return HoldsACard;
}

VeskChestContentDataObj SpellAssignScenario::GetFixedChestContent() const {
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateEmpty();
    AddCard(content.trinkets, Cards() ? Cards()->GetTrinketByName("BombMatch4Health") : nullptr, "BombMatch4Health");
    return content;
}

// ---------------------------------------------------------------- weapon

MessageWindow* WeaponAssignScenario::FocusOnEntityPackItem(const std::string& text) {
    return StorySteps::FocusOnWeaponPackItem(text);
}
std::string WeaponAssignScenario::youGotNewMsg() const {
    return StoryText("you_got_new_weapon");
}
std::string WeaponAssignScenario::selectEntitySlotMsg() const {
    return StoryText("select_weapon_slot");
}
std::string WeaponAssignScenario::selectEntityMsg() const {
    return StoryText("select_weapon");
}
std::string WeaponAssignScenario::equipEntityMsg() const {
    return StoryText("equip_weapon");
}
std::string WeaponAssignScenario::letsTryMsg() const {
    return StoryText("lets_weapon");
}

// Goes from the Rogue's map entry to an id, from the id to the knight record, from its weaponId to
// the weapon, and then compares names. With the default weaponName, a Rogue holding "Spear_16"
// gives false and one holding another weapon gives true. A missing map entry, knight record or
// weapon gives true as well, so the weapon then counts as not yet assigned.
bool WeaponAssignScenario::assignCondition() const {
    auto save = Persistence::Save();
    auto hero = save->knightsMap.find("Rogue");
    if (hero == save->knightsMap.end()) return true;
    for (const auto& knight : save->knights)
        if (knight && knight->id == hero->second) {
            auto weapon = save->GetVeskJson(knight->weaponId);
            return !weapon || weapon->name != weaponName;
        }
    return true;
}

std::function<bool()> WeaponAssignScenario::selectEntityCondition() const {
    // Captures a copy of the name and not this, so the condition does not depend on the scenario's
    // lifetime and keeps the name it was made with. Unlike in the other three scenarios, a picked
    // card is not enough: it must carry a weapon record of this name, the same name the chest
    // content asks for.
    return [name = weaponName] {
        UI::CardUI::CardUITemplateHolder* offered = OfferedCard();
        return offered && offered->weaponJson && offered->weaponJson->name == name;
    };
}

VeskChestContentDataObj WeaponAssignScenario::GetFixedChestContent() const {
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateEmpty();
    AddCard(content.weapons, Cards() ? Cards()->GetWeaponByName(weaponName) : nullptr, weaponName);
    return content;
}

MessageWindow* WeaponAssignScenario::FocusOnChangeButtonComponent() {
    return StorySteps::FocusOnButtonComponent<UI::WeaponUI::ChangeWeaponButtonHandler>(StoryText("tap_change"));
}

void WeaponAssignScenario::Configure(const Platform::Json& description) {
    AbstractAssignmentScenario::Configure(description);
    // The present value serves as the fallback, so a template without the field keeps "Spear_16".
    weaponName = UI::ReadText(description, "weaponName", weaponName);
}

}  // namespace Mirelock::VeskStory
