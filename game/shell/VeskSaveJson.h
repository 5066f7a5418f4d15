// The whole state of one player: map position, analytics counters, settings, supplies, cards, equipment, named
// timers, chest slots and versus rank, with the operations every menu, battle and story uses on it. Owned by
// Persistence (one current document); records inside are shared, so a looked-up record is the stored one.
// None of the operations commits; the code that changes the document commits it (Persistence::Commit).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/AppSettingsJson.h"
#include "game/shell/MapIndex.h"
#include "game/shell/Supplies.h"
#include "game/shell/SupplyPrice.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskAnalyticsJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskWeaponJson.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
class IVeskCard;
}  // namespace Mirelock::UI::CardUI
namespace Mirelock::UI::Window::LevelUp::XP {
class XPCalculator;
}
namespace Quorvane::Match3 {
enum class TokenColor;
}

namespace Mirelock::Json {

class VeskSaveJson {
public:
    using VeskKnightLocation = App::Json::VeskKnightLocation;
    using VeskWeaponJson = App::Json::VeskWeaponJson;
    using VeskKnightJson = App::Json::VeskKnightJson;
    using CardHolder = UI::CardUI::CardUITemplateHolder;
    using SupplyPrice = UI::WeaponUI::SupplyPrice;
    template <class T>
    using Map = Platform::OrderedMap<std::string, T>;

    // ---- the document, in writing order
    std::shared_ptr<VeskKnightLocation> location;  // none in a bare document
    App::Analytics::VeskAnalyticsJson analytics;
    App::Json::AppSettingsJson appSettings;
    Map<int> resources;  // supply name (or booster and food template name) to amount
    std::vector<std::shared_ptr<VeskKnightJson>> knights;
    std::vector<std::shared_ptr<VeskWeaponJson>> weapons;
    std::vector<std::shared_ptr<VeskWeaponJson>> arrows;
    std::vector<std::shared_ptr<VeskWeaponJson>> trinkets;
    Map<std::string> knightsMap;                 // hero name to hero record id
    Map<std::optional<std::string>> trinketMap;  // spell shape name to spell record id
    Map<std::optional<std::string>> boosterMap;  // booster slot "0".."2" to booster name
    Map<std::optional<std::string>> arrowsMap;   // arrow slot "0".."4" (token colour - 1) to arrow record id
    Map<std::shared_ptr<TimerJson>> timers;
    std::vector<std::shared_ptr<ChestJson>> chests{nullptr, nullptr, nullptr, nullptr};
    int pvpRank = 0;

    static inline const std::array<std::string_view, 3> shapes{"square", "match4", "match5"};
    static constexpr int kEnergyCap = 10;
    static constexpr int kChestSlots = 4;

    // ---- change events; each is raised only when it has listeners (Event does nothing otherwise)
    static inline Platform::Event<Supplies, int> SuppliesAmountChanged;
    static inline Platform::Event<const std::string&, const std::shared_ptr<VeskWeaponJson>&> WeaponLevelUpEvent;
    static inline Platform::Event<const std::string&, const CardHolder&> WeaponEquippedEvent;
    static inline Platform::Event<const std::string&, const CardHolder&> TrinketEquippedEvent;
    static inline Platform::Event<const std::string&, const CardHolder*> BoosterEquippedEvent;

    /// Fills a freshly created document for a new game: five default arrows in the arrow slots, the three default
    /// spells in their shapes, default weapon 0 with hero 0, empty booster slots, 10 energy, map 0 level 1 and a
    /// daily chest ready at once. Adding a key that exists already throws std::logic_error.
    void Init();

    // ---- supplies
    /// The member's name; creates the key with 0.
    std::string ConvertToStringId(Supplies kind);
    /// The amount; creates the key with 0.
    int ValueOf(Supplies kind);
    /// The amount, 0 when the key is missing (none is created).
    int ValueOf(std::string_view textId) const;
    bool HasAny(std::string_view textId) const;
    /// The stored amount is at least `amount`; the key must exist (std::out_of_range otherwise).
    bool HasEnough(std::string_view textId, int amount) const;
    /// Creates the key of the price's kind.
    bool HasEnough(const SupplyPrice& price);
    void Add(Supplies kind, int n);
    void Add(const SupplyPrice& price) { Add(price.supplyType, price.amount); }
    /// Creates the key with 0 when missing, then adds; raises no event.
    void Add(std::string_view textId, int n);
    /// Subtracts when enough is held (success action first, then the event); else shows the "not enough" toast and
    /// runs the failure action. Nothing is subtracted on failure.
    void Spend(Supplies kind, int n, const std::function<void()>& onSuccess = {},
               const std::function<void()>& onFailure = {});
    void Spend(const SupplyPrice& price, const std::function<void()>& onSuccess = {},
               const std::function<void()>& onFailure = {}) {
        Spend(price.supplyType, price.amount, onSuccess, onFailure);
    }
    /// By text id: subtracts when enough, the event only for a supply's name; on failure only logs.
    void Spend(std::string_view textId, int n, const std::function<void()>& onSuccess = {});
    /// 10 for energy, 0 (no cap) for every other kind.
    static int GetMaxOf(Supplies kind) { return kind == Supplies::VeskEnergy ? kEnergyCap : 0; }
    bool HasMaxVeskEnergy() { return ValueOf(Supplies::VeskEnergy) >= kEnergyCap; }
    /// 10 minus the energy held; negative above the cap.
    int VeskEnergyMissingCount() { return kEnergyCap - ValueOf(Supplies::VeskEnergy); }
    /// Adds 0 to souls, gems and energy, so every resource label hears the current amount.
    void UpdateResourcesUI();

    // ---- cards
    std::shared_ptr<VeskWeaponJson> AddWeapon(const std::string& name);
    std::shared_ptr<VeskWeaponJson> AddArrow(const std::string& name);
    void AddTrinket(const std::string& name);
    std::shared_ptr<VeskWeaponJson> AddDefaultWeapon(int index);
    /// A new hero (default hero name `index`) carrying `weapon`; a hero name already mapped throws std::logic_error.
    std::shared_ptr<VeskKnightJson> AddKnightWithWeapon(int index, const VeskWeaponJson& weapon);
    std::shared_ptr<VeskKnightJson> AddDefaultWeaponAndKnightByIndex(int index);
    /// The first record with the id in trinkets, weapons, arrows, then knights; none when there is none.
    std::shared_ptr<VeskWeaponJson> GetVeskJson(std::string_view id) const;
    /// These expect the record to exist and throw std::out_of_range naming what is missing.
    std::shared_ptr<VeskWeaponJson> GetWeaponJsonById(std::string_view id) const;
    std::shared_ptr<VeskKnightJson> GetKnightJson(std::string_view heroName) const;
    /// None when the shape's entry is null or empty.
    std::shared_ptr<VeskWeaponJson> GetTrinketJson(std::string_view shape) const;
    std::shared_ptr<VeskWeaponJson> GetTrinketByName(std::string_view name) const;
    std::shared_ptr<VeskWeaponJson> GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor color) const;
    /// Removes the record from that list only; equipment entries pointing at it stay.
    void RemoveWeapon(std::string_view id);
    void RemoveArrow(std::string_view id);
    void RemoveTrinket(std::string_view id);
    /// Level back to 1, tempering + 1; raises WeaponLevelUpEvent.
    void TemperWeapon(std::string_view id);
    /// The new level is old + gained, clamped to old..the card's cap; experience left over, 0 at the cap.
    void LevelUpTrinketOrWeaponAt(std::string_view id, UI::CardUI::IVeskCard& card,
                                  const UI::Window::LevelUp::XP::XPCalculator& calculator);

    // ---- equipment
    void EquipCard(CardHolder& holder);
    void EquipWeapon(const CardHolder& holder);
    void EquipWeaponSilently(const std::string& heroName, const VeskWeaponJson& weapon);
    void EquipTrinket(const CardHolder& holder);
    void EquipArrow(const CardHolder& holder);
    /// Into the first empty booster slot; with all three full the pack page asks for a slot (nothing changes here).
    void EquipBooster(CardHolder& holder);
    void SetBooster(const CardHolder* holder, const std::string& slotKey, std::optional<std::string> boosterName);
    void UnequipBooster(const CardHolder& holder);
    void EquipBoostersToEmptySlots() {}
    bool IsWeaponEquipped(std::string_view id) const;
    bool IsTrinketEquipped(std::string_view id) const;
    bool IsArrowEquipped(std::string_view id) const;
    bool IsBoosterEquipped(std::string_view id) const;
    bool IsEquipped(std::string_view id) const;

    // ---- chest slots, maps, pass
    /// Into the first empty slot (false when all four are taken); with customSeconds > 0 the opening starts at
    /// once with that time. A lot id not in the chest table throws std::out_of_range.
    bool AddChest(const std::string& lotId, int customSeconds);
    void ClearChest(int slot);
    /// Cancels the timer's notification and removes it; nothing for an empty or unknown id.
    void RemoveTimerById(const std::optional<std::string>& timerId);
    std::string NextChestLotId() const;
    void OpenMap(int map);
    /// The entries of the story node's map list whose position is an opened map, in list order.
    std::vector<VeskStory::MapData> GetOpenedMaps() const;
    bool IsVeskPassActive() const;

    // ---- analytics (the events go to Analytics with the current location's label)
    void IncAttempt();
    int GetAttempts();
    /// (a x 1000 - 1000) / a in single precision, truncated; 0 before any counted attempt.
    int CalcDifficulty();
    void LogEvent(const std::string& eventName, std::int64_t value) const;
    void LogStartEvent();
    void LogFailEvent();
    void LogDifficultyEvent();
    void LogFirstOpenEvent() const;
    void LogOpenEvent() const;

    /// Brings a document read from outside to a usable state: a missing location, no hero, a chest row that is not
    /// four long, null records, negative amounts and missing booster slots. Returns one line per repair.
    std::vector<std::string> Repair();

    static void Fields(Platform::FieldTable<VeskSaveJson>& t);

private:
    std::string CurrentLabel() const;
    void RaiseIfSupply(std::string_view textId, int amount) const;
};

}  // namespace Mirelock::Json
