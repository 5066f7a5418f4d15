// The save document's operations on supplies, cards, equipment and chest slots.
#include <algorithm>
#include <stdexcept>

#include "engine/core/TokenColor.h"
#include "game/shell/CardHandles.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Lots.h"
#include "game/shell/Nodes.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/XPCalculator.h"
#include "platform/core/Log.h"

namespace Mirelock::Json {

namespace {

using VeskWeaponJson = App::Json::VeskWeaponJson;

// Linear search that skips null records and returns the stored record itself, so changes made
// through the result change the document. It also serves the hero list, whose records convert to
// the weapon record type.
template <class List>
std::shared_ptr<VeskWeaponJson> FindById(const List& list, std::string_view id) {
    for (const auto& record : list)
        if (record && record->id == id) return record;
    return nullptr;
}

// Compares pointers, not ids: only the very record that was looked up leaves the list, and a
// record that lives in another list removes nothing.
template <class List>
void RemoveById(List& list, const std::shared_ptr<VeskWeaponJson>& record) {
    if (!record) return;
    std::erase_if(list, [&](const auto& r) { return r == record; });
}

// Null entries, meaning empty slots, match no id, not even an empty one.
bool HasValue(const Platform::OrderedMap<std::string, std::optional<std::string>>& map, std::string_view id) {
    return std::any_of(map.begin(), map.end(), [&](const auto& kv) { return kv.second && *kv.second == id; });
}

// The card's title for the "not enough" toast: the inventory item's card title, else the supply's own name.
std::string TitleOf(Supplies kind) {
    const std::string name(NameOf(kind));
    // Each step may come up empty (no card node, no inventory item, no card component), and each
    // of these falls back to the supply's name.
    if (auto* cards = App::Node::Nodes::Cards())
        if (Platform::SceneObject* item = cards->GetInventoryItemByName(name))
            if (auto* card = item->GetComponent<UI::CardUI::IVeskCard>()) return card->Title();
    return name;
}

}  // namespace

// ---------------------------------------------------------------- supplies

std::string VeskSaveJson::ConvertToStringId(Supplies kind) {
    std::string id(NameOf(kind));
    // Creating the key here is why the lookups by kind are not const and can use [] afterwards.
    if (!resources.contains(id)) resources.insert_or_assign(id, 0);
    return id;
}

int VeskSaveJson::ValueOf(Supplies kind) {
    return resources[ConvertToStringId(kind)];
}

// Takes any resource key, so it also answers for boosters and food, which have no Supplies member.
int VeskSaveJson::ValueOf(std::string_view textId) const {
    auto it = resources.find(std::string(textId));
    return it == resources.end() ? 0 : it->second;
}

bool VeskSaveJson::HasAny(std::string_view textId) const {
    return ValueOf(textId) > 0;
}

bool VeskSaveJson::HasEnough(std::string_view textId, int amount) const {
    auto it = resources.find(std::string(textId));
    // Unlike ValueOf, an unknown name is treated as a caller's mistake here and not as an amount
    // of 0.
    if (it == resources.end()) throw std::out_of_range("textId: no supply \"" + std::string(textId) + "\"");
    return it->second >= amount;
}

bool VeskSaveJson::HasEnough(const SupplyPrice& price) {
    return ValueOf(price.supplyType) >= price.amount;
}

// The event carries the new total, not the change. No cap is applied: 10 energy plus 5 gives 15,
// and VeskEnergyMissingCount then returns -5. A negative n lowers the amount without a check.
void VeskSaveJson::Add(Supplies kind, int n) {
    int& amount = resources[ConvertToStringId(kind)];
    amount += n;
    SuppliesAmountChanged.Raise(kind, amount);
}

// Stays silent even when the text names a supply; code that needs the labels to follow must use
// the overload by kind.
void VeskSaveJson::Add(std::string_view textId, int n) {
    resources[std::string(textId)] += n;
}

// The amount is looked up anew at each step, because the success action may itself change the
// resources.
void VeskSaveJson::Spend(Supplies kind, int n, const std::function<void()>& onSuccess,
                         const std::function<void()>& onFailure) {
    const std::string id = ConvertToStringId(kind);
    if (resources[id] >= n) {
        resources[id] -= n;
        if (onSuccess) onSuccess();
        // Reads the amount after the success action. Spending 30 of 100 souls with an action that
        // adds 5 back reports 75, not 70.
        SuppliesAmountChanged.Raise(kind, resources[id]);
        return;
    }
    Platform::Log::Info("no money for that!");
    // The toast names the full price n, not the part that is lacking.
    App::Utils::TextUtils::ShowInfo("Не хватает: " + TitleOf(kind) + "!\nНужно " +
                                    App::Utils::TextUtils::GenerateNicePriceText(SupplyPrice{kind, n}));
    if (onFailure) onFailure();
}

void VeskSaveJson::Spend(std::string_view textId, int n, const std::function<void()>& onSuccess) {
    // Creates the key with 0 when it is missing, even if the spending then fails.
    int& amount = resources[std::string(textId)];
    if (amount < n) {
        Platform::Log::Info("no money for that!");
        return;
    }
    amount -= n;
    if (onSuccess) onSuccess();
    // Looked up again instead of using the reference, since the success action may have changed
    // the amount or added entries to the map.
    RaiseIfSupply(textId, resources[std::string(textId)]);
}

void VeskSaveJson::RaiseIfSupply(std::string_view textId, int amount) const {
    // Booster and food names do not parse as a supply, so no event is raised for them.
    if (auto kind = Platform::TryParseEnum<Supplies>(textId)) SuppliesAmountChanged.Raise(*kind, amount);
}

void VeskSaveJson::UpdateResourcesUI() {
    // Adding 0 leaves the amount alone but still raises the event; a missing key is created on the
    // way.
    Add(Supplies::Souls, 0);
    Add(Supplies::CrystalShards, 0);
    Add(Supplies::VeskEnergy, 0);
}

// ---------------------------------------------------------------- cards

std::shared_ptr<VeskWeaponJson> VeskSaveJson::AddWeapon(const std::string& name) {
    // Equal names are allowed: each call appends a separate record. The returned pointer shares
    // the stored record.
    weapons.push_back(std::make_shared<VeskWeaponJson>(name));
    return weapons.back();
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::AddArrow(const std::string& name) {
    arrows.push_back(std::make_shared<VeskWeaponJson>(name));
    return arrows.back();
}

void VeskSaveJson::AddTrinket(const std::string& name) {
    trinkets.push_back(std::make_shared<VeskWeaponJson>(name));
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::AddDefaultWeapon(int index) {
    auto* weaponUi = App::Node::Nodes::GetWeaponUINode();
    if (!weaponUi) throw std::logic_error("AddDefaultWeapon: no WeaponUINode");
    return AddWeapon(weaponUi->DefaultWeaponName(index));
}

// The checks come before any change to heroes, so a throw adds no hero. A weapon created for the
// call, as in AddDefaultWeaponAndKnightByIndex, has already been added by then and stays.
std::shared_ptr<App::Json::VeskKnightJson> VeskSaveJson::AddKnightWithWeapon(int index, const VeskWeaponJson& weapon) {
    auto* weaponUi = App::Node::Nodes::GetWeaponUINode();
    if (!weaponUi) throw std::logic_error("AddKnightWithWeapon: no WeaponUINode");
    const std::string& heroName = weaponUi->DefaultHeroName(index);
    if (knightsMap.contains(heroName))
        throw std::logic_error("knightsMap: the hero \"" + heroName + "\" exists already");
    // Only the weapon's id is kept; the caller must see to it that the weapon is in the weapons
    // list.
    auto hero = std::make_shared<VeskKnightJson>(heroName, weapon.id);
    knights.push_back(hero);
    knightsMap.insert_or_assign(heroName, hero->id);
    return hero;
}

std::shared_ptr<App::Json::VeskKnightJson> VeskSaveJson::AddDefaultWeaponAndKnightByIndex(int index) {
    return AddKnightWithWeapon(index, *AddDefaultWeapon(index));
}

// The search order decides if an id occurs in more than one list: the first hit wins and later
// lists are not looked at.
std::shared_ptr<VeskWeaponJson> VeskSaveJson::GetVeskJson(std::string_view id) const {
    if (auto r = FindById(trinkets, id)) return r;
    if (auto r = FindById(weapons, id)) return r;
    if (auto r = FindById(arrows, id)) return r;
    return FindById(knights, id);
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::GetWeaponJsonById(std::string_view id) const {
    if (auto r = FindById(weapons, id)) return r;
    throw std::out_of_range("id: no weapon record \"" + std::string(id) + "\"");
}

// Two steps: the map gives the hero's record id, then the list gives the record. Each step has its
// own message, so the log tells an unknown hero from a mapping without a record.
std::shared_ptr<App::Json::VeskKnightJson> VeskSaveJson::GetKnightJson(std::string_view heroName) const {
    auto it = knightsMap.find(std::string(heroName));
    if (it == knightsMap.end()) throw std::out_of_range("heroName: no hero \"" + std::string(heroName) + "\"");
    for (const auto& k : knights)
        if (k && k->id == it->second) return k;
    throw std::out_of_range("heroName: no record of the hero \"" + std::string(heroName) + "\"");
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::GetTrinketJson(std::string_view shape) const {
    auto it = trinketMap.find(std::string(shape));
    // An empty shape is a normal state and gives null, whereas an id without a record below means
    // an inconsistent document and throws.
    if (it == trinketMap.end() || !it->second || it->second->empty()) return nullptr;
    if (auto r = FindById(trinkets, *it->second)) return r;
    throw std::out_of_range("shape: no spell record \"" + *it->second + "\"");
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::GetTrinketByName(std::string_view name) const {
    // Several spells may share a name; the earliest in the list is returned.
    for (const auto& r : trinkets)
        if (r && r->name == name) return r;
    throw std::out_of_range("name: no spell \"" + std::string(name) + "\"");
}

std::shared_ptr<VeskWeaponJson> VeskSaveJson::GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor color) const {
    // Colour values start one above the slots: value 1 reads slot "0" and value 5 slot "4". Value
    // 0 asks for "-1", which is not one of the arrow slots.
    auto it = arrowsMap.find(std::to_string(static_cast<int>(color) - 1));
    if (it == arrowsMap.end() || !it->second) return nullptr;
    // An id without a record gives null here, where GetTrinketJson would throw.
    return GetVeskJson(*it->second);
}

void VeskSaveJson::RemoveWeapon(std::string_view id) {
    // An unknown id gives a null record, which RemoveById ignores, so removing twice does no harm.
    RemoveById(weapons, GetVeskJson(id));
}
void VeskSaveJson::RemoveArrow(std::string_view id) {
    RemoveById(arrows, GetVeskJson(id));
}
void VeskSaveJson::RemoveTrinket(std::string_view id) {
    RemoveById(trinkets, GetVeskJson(id));
}

// Works on a record from any list; an unknown id does nothing and raises no event. The experience
// is left as it was.
void VeskSaveJson::TemperWeapon(std::string_view id) {
    auto record = GetVeskJson(id);
    if (!record) return;
    record->level = 1;
    record->tempering += 1;
    WeaponLevelUpEvent.Raise(record->id, record);
}

void VeskSaveJson::LevelUpTrinketOrWeaponAt(std::string_view id, UI::CardUI::IVeskCard& card,
                                            const UI::Window::LevelUp::XP::XPCalculator& calculator) {
    auto record = GetVeskJson(id);
    if (!record) return;
    UI::CardUI::Stats* stats = card.GetStats();
    // Without stats the cap is the present level, so the level cannot rise.
    const int cap = stats ? stats->GetMaxLevel(*record) : record->level;
    // The upper bound is raised to the present level because std::clamp needs low <= high, and a
    // card already above its cap must not drop. Level 8 with 5 gained and a cap of 10 becomes 10;
    // with 1 gained it becomes 9.
    const int newLevel = std::clamp(record->level + calculator.newLevels, record->level, std::max(cap, record->level));
    record->level = newLevel;
    // At level 10 of 10 the leftover is discarded; at 9 of 10 the calculator's remainder is
    // stored.
    record->experience = newLevel == cap ? 0 : calculator.xp;
    WeaponLevelUpEvent.Raise(record->id, record);
}

// ---------------------------------------------------------------- equipment

void VeskSaveJson::EquipCard(CardHolder& holder) {
    // The card decides what equipping means for its kind; a handle without a card does nothing.
    if (auto* card = holder.Card()) card->Equip(holder);
}

void VeskSaveJson::EquipWeapon(const CardHolder& holder) {
    auto* weapon = holder.weaponTemplate();
    if (!weapon || !holder.weaponJson) {
        Platform::Log::Error("EquipWeapon: the card handle holds no weapon");
        return;
    }
    // The hero follows from the weapon, not from the caller. The enum name must be a key of
    // knightsMap, or GetKnightJson throws before the event is raised.
    const std::string heroName(Platform::EnumName(weapon->KnightName()));
    EquipWeaponSilently(heroName, *holder.weaponJson);
    WeaponEquippedEvent.Raise(heroName, holder);
}

void VeskSaveJson::EquipWeaponSilently(const std::string& heroName, const VeskWeaponJson& weapon) {
    // Writes into the shared hero record and overwrites the previous weapon id; the old weapon
    // stays in its list.
    GetKnightJson(heroName)->weaponId = weapon.id;
}

void VeskSaveJson::EquipTrinket(const CardHolder& holder) {
    auto* spell = holder.trinketTemplate();
    if (!spell || !holder.weaponJson) {
        Platform::Log::Error("EquipTrinket: the card handle holds no spell");
        return;
    }
    // Init fills trinketMap from "shapes", so the enum name must be spelled the same way to
    // replace that entry instead of adding another.
    const std::string key(Platform::EnumName(spell->TrinketShape()));
    trinketMap.insert_or_assign(key, holder.weaponJson->id);
    TrinketEquippedEvent.Raise(key, holder);
}

void VeskSaveJson::EquipArrow(const CardHolder& holder) {
    if (!holder.SlotKey() || !holder.weaponJson) {
        Platform::Log::Error("EquipArrow: the card handle has no slot or no record");
        return;
    }
    arrowsMap.insert_or_assign(*holder.SlotKey(), holder.weaponJson->id);
    // Arrows have no event of their own, so listeners of TrinketEquippedEvent receive slot keys
    // "0" to "4" besides shape names.
    TrinketEquippedEvent.Raise(*holder.SlotKey(), holder);
}

void VeskSaveJson::EquipBooster(CardHolder& holder) {
    const std::string booster = holder.TemplateName();
    for (const char* slot : {"0", "1", "2"}) {
        auto it = boosterMap.find(slot);
        // A missing key, a null and an empty name all count as free. With "0" taken and "1" null,
        // the booster goes to "1".
        if (it != boosterMap.end() && it->second && !it->second->empty()) continue;
        SetBooster(&holder, slot, booster);
        return;
    }
    // The hook is optional; without it the request is only logged.
    if (App::ShellHooks::SelectBoosterSlot)
        App::ShellHooks::SelectBoosterSlot(holder);
    else
        Platform::Log::Info("all booster slots are taken: " + booster + " waits for a slot choice");
}

void VeskSaveJson::SetBooster(const CardHolder* holder, const std::string& slotKey,
                              std::optional<std::string> boosterName) {
    Platform::Log::Info("hello booster");
    boosterMap.insert_or_assign(slotKey, std::move(boosterName));
    // The holder may be null, as it is when UnequipBooster clears a slot, so listeners must test
    // it before use.
    BoosterEquippedEvent.Raise(slotKey, holder);
}

void VeskSaveJson::UnequipBooster(const CardHolder& holder) {
    if (!holder.SlotKey()) return;
    SetBooster(nullptr, *holder.SlotKey(), std::nullopt);
}

bool VeskSaveJson::IsWeaponEquipped(std::string_view id) const {
    // Goes through knightsMap, so a weapon carried by a hero record that no name maps to does not
    // count as equipped.
    for (const auto& [hero, heroId] : knightsMap)
        for (const auto& k : knights)
            if (k && k->id == heroId && k->weaponId == id) return true;
    return false;
}

bool VeskSaveJson::IsTrinketEquipped(std::string_view id) const {
    return HasValue(trinketMap, id);
}
bool VeskSaveJson::IsArrowEquipped(std::string_view id) const {
    return HasValue(arrowsMap, id);
}
bool VeskSaveJson::IsBoosterEquipped(std::string_view id) const {
    return HasValue(boosterMap, id);
}
bool VeskSaveJson::IsEquipped(std::string_view id) const {
    return IsWeaponEquipped(id) || IsTrinketEquipped(id) || IsArrowEquipped(id) || IsBoosterEquipped(id);
}

// ---------------------------------------------------------------- chest slots, maps, pass

bool VeskSaveJson::AddChest(const std::string& lotId, int customSeconds) {
    // Fetched before the slot search, so an unknown lot id throws even when all slots are taken.
    const auto& lot = UI::Chests::Lots::Get(lotId);
    // The search ends after the fourth slot or at the end of a shorter list; a null entry is a
    // free slot.
    auto slot = std::find(chests.begin(), chests.begin() + std::min<std::size_t>(chests.size(), kChestSlots), nullptr);
    if (slot == chests.begin() + std::min<std::size_t>(chests.size(), kChestSlots)) return false;
    auto chest = std::make_shared<ChestJson>();
    chest->lotId = lotId;
    chest->timerSeconds = lot.openingTime;
    // Otherwise the chest keeps the lot's own opening time and no timer is started here.
    if (customSeconds > 0) {
        chest->timerSeconds = customSeconds;
        chest->InitTimer(TimerJson::NotificationType::LockedChest);
    }
    *slot = std::move(chest);
    return true;
}

void VeskSaveJson::ClearChest(int slot) {
    if (slot < 0 || slot >= static_cast<int>(chests.size())) return;
    auto& chest = chests[static_cast<std::size_t>(slot)];
    // Must come before the reset, since the chest holds the only id by which its timer is found
    // here.
    if (chest) RemoveTimerById(chest->timerId);
    chest.reset();
}

void VeskSaveJson::RemoveTimerById(const std::optional<std::string>& timerId) {
    if (!timerId || timerId->empty()) return;
    auto it = timers.find(*timerId);
    if (it == timers.end()) return;
    // The notification is cancelled while its id can still be read; after the erase it could no
    // longer be withdrawn.
    if (it->second && it->second->notificationId != -1)
        App::NotificationMaster::CancelNotification(it->second->notificationId);
    timers.erase(it);
}

std::string VeskSaveJson::NextChestLotId() const {
    // On map 0 the story node decides, regardless of how many chests were received.
    if (location && location->mapIndex == 0) return VeskStory::VeskStoryNode::GetChestOnMap_0(*location);
    const int r = analytics.chestsReceived;
    // Tested before 21, so a count divisible by both, such as 105, gives the golden chest. Counts
    // 5, 10 and 15 are golden, 21 and 42 purple, and 0 falls through to wooden.
    if (r > 0 && r % 5 == 0) return UI::Chests::Lots::GoldenChest;
    if (r > 0 && r % 21 == 0) return UI::Chests::Lots::PurpleChest;
    return UI::Chests::Lots::WoodenChest;
}

void VeskSaveJson::OpenMap(int map) {
    if (location) location->OpenMap(map);
}

std::vector<VeskStory::MapData> VeskSaveJson::GetOpenedMaps() const {
    std::vector<VeskStory::MapData> opened;
    auto* story = App::Node::Nodes::Story();
    if (!story || !location) return opened;
    const auto& maps = story->GetMapIndex().maps;
    // A map counts as opened by its position in the story's list, so reordering that list changes
    // which maps a saved location opens.
    for (std::size_t i = 0; i < maps.size(); ++i)
        if (location->IsOpen(static_cast<int>(i))) opened.push_back(maps[i]);
    return opened;
}

bool VeskSaveJson::IsVeskPassActive() const {
    auto it = timers.find("VeskPass");
    // The pass lasts as long as its timer is still running; a missing or null timer means no pass.
    return it != timers.end() && it->second && !it->second->IsReady();
}

}  // namespace Mirelock::Json
