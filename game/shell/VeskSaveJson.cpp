/*
 * Creates a new game's document, mends one that was read in, and turns its progress into analytics
 * events. Init and Repair are two separate ways to a usable document: Init expects an empty one
 * and throws on keys that exist, while Repair changes only what is absent or broken and reports
 * each change. Both build on the card operations and need the WeaponUINode for default cards. The
 * Log methods share the current location's label, which is also the key that attempts are counted
 * under.
 */
#include "game/shell/VeskSaveJson.h"

#include <algorithm>
#include <stdexcept>

#include "game/shell/Analytics.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/math/MathUtil.h"

namespace Mirelock::Json {

namespace {

// Guards against silent replacement: insert_or_assign alone would overwrite an existing entry.
template <class Map, class Value>
void AddNew(Map& map, const std::string& key, Value value, const char* what) {
    if (map.contains(key)) throw std::logic_error(std::string(what) + ": the key \"" + key + "\" exists already");
    map.insert_or_assign(key, std::move(value));
}

}  // namespace

// The strings are the keys the document is stored under, so renaming one would leave the values in
// existing saves unread.
void VeskSaveJson::Fields(Platform::FieldTable<VeskSaveJson>& t) {
    t.Field("location", &VeskSaveJson::location);
    t.Field("analytics", &VeskSaveJson::analytics);
    t.Field("appSettings", &VeskSaveJson::appSettings);
    t.Field("resources", &VeskSaveJson::resources);
    t.Field("knights", &VeskSaveJson::knights);
    t.Field("weapons", &VeskSaveJson::weapons);
    t.Field("arrows", &VeskSaveJson::arrows);
    t.Field("trinkets", &VeskSaveJson::trinkets);
    t.Field("knightsMap", &VeskSaveJson::knightsMap);
    t.Field("trinketMap", &VeskSaveJson::trinketMap);
    t.Field("boosterMap", &VeskSaveJson::boosterMap);
    t.Field("arrowsMap", &VeskSaveJson::arrowsMap);
    t.Field("timers", &VeskSaveJson::timers);
    t.Field("chests", &VeskSaveJson::chests);
    t.Field("pvpRank", &VeskSaveJson::pvpRank);
}

// Meant to run once per document. If a key turns out to exist, the exception leaves the steps done
// before it in place.
void VeskSaveJson::Init() {
    auto* weaponUi = App::Node::Nodes::GetWeaponUINode();
    if (weaponUi) {
        // Each slot gets a record of its own, although all five share one name, so the arrows can
        // level separately.
        for (int slot = 0; slot < 5; ++slot)
            arrowsMap.insert_or_assign(std::to_string(slot), AddArrow(weaponUi->defaultArrow.Name())->id);
        // The order of these three calls must follow "shapes": the loop below pairs by position,
        // so the square spell goes to "square", the line spell to "match4" and the T spell to
        // "match5".
        AddTrinket(weaponUi->defaultSquareTrinket.Name());
        AddTrinket(weaponUi->defaultLineTrinket.Name());
        AddTrinket(weaponUi->defaultTShapeTrinket.Name());
        // The weapon is added first because the hero record stores its id.
        AddKnightWithWeapon(0, *AddDefaultWeapon(0));
        for (std::size_t i = 0; i < shapes.size() && i < trinkets.size(); ++i)
            AddNew(trinketMap, std::string(shapes[i]), std::optional<std::string>(trinkets[i]->id), "trinketMap");
    } else {
        Platform::Log::Error("VeskSaveJson.Init: no WeaponUINode, so the new document has no cards");
    }
    for (const char* slot : {"0", "1", "2"})
        if (!boosterMap.contains(slot)) boosterMap.insert_or_assign(slot, std::nullopt);
    // Goes through the event-raising Add, so listeners already attached hear the energy amount at
    // this point.
    Add(Supplies::VeskEnergy, 10);
    location = std::make_shared<VeskKnightLocation>(VeskKnightLocation::FromLevelNumber(1, 0));

    auto* vesk = App::Node::Nodes::GetVesk();
    auto daily = std::make_shared<TimerJson>();
    // Starting one day back means that the default 24-hour interval has already run out.
    daily->startDate = TimerJson::GetDateTimeNow() - Platform::Duration::FromDays(1);
    daily->interval = vesk ? vesk->dailyChestRechargeTime : App::Node::VeskMechanicNode::kDailyChestRechargeTime;
    // -1 marks a timer without a notification; RemoveTimerById cancels nothing for it.
    daily->notificationId = -1;
    AddNew(timers, "DailyChest", std::move(daily), "timers");
}

std::string VeskSaveJson::CurrentLabel() const {
    return location ? location->ToEventLabel() : std::string();
}

void VeskSaveJson::IncAttempt() {
    const std::string label = CurrentLabel();
    const int count = ++analytics.attempts[label];
    Platform::Log::Info("attempts on " + label + ": " + std::to_string(count));
}

// Counts belong to one level of one map, so moving on to another level starts from that level's
// own count.
int VeskSaveJson::GetAttempts() {
    return analytics.attempts[CurrentLabel()];
}

int VeskSaveJson::CalcDifficulty() {
    const int a = GetAttempts();
    // Without a counted attempt (the intro boss battle starts without the play button) the formula has no value.
    if (a <= 0) return 0;
    // The figure is 0 for the first attempt and climbs towards 1000: 2 attempts give 500, 3 give
    // 666 (666.67 truncated), 4 give 750.
    const float figure = (static_cast<float>(a) * 1000.0f - 1000.0f) / static_cast<float>(a);
    return Platform::TruncToInt(figure);
}

void VeskSaveJson::LogEvent(const std::string& eventName, std::int64_t value) const {
    App::Analytics::Analytics::LogEvent(analytics.userId, eventName, CurrentLabel(), value);
}

void VeskSaveJson::LogStartEvent() {
    LogEvent("start", GetAttempts());
    // The label is part of this second event's name, for instance "start_00000001" on map 0 level
    // 1, so starts can be counted per level by name alone.
    App::Analytics::Analytics::LogEvent(analytics.userId, "start_" + CurrentLabel());
}

void VeskSaveJson::LogFailEvent() {
    LogEvent("fail", GetAttempts());
}

void VeskSaveJson::LogDifficultyEvent() {
    LogEvent("difficulty", CalcDifficulty());
}

void VeskSaveJson::LogFirstOpenEvent() const {
    // Sent with an empty label, since opening the app belongs to no level.
    App::Analytics::Analytics::LogEvent(analytics.userId, "first_open", "", 1);
}

void VeskSaveJson::LogOpenEvent() const {
    App::Analytics::Analytics::LogEvent(analytics.userId, "open", "", 1);
}

// The order of steps matters: null records go first because the hero checks below dereference
// every record, and the map is cleaned before a default hero is added.
std::vector<std::string> VeskSaveJson::Repair() {
    std::vector<std::string> repairs;
    if (!location) {
        location = std::make_shared<VeskKnightLocation>(VeskKnightLocation::FromLevelNumber(1, 0));
        repairs.push_back("no location: map 0, level 1");
    }
    auto dropNulls = [&repairs](auto& list, const char* key) {
        const auto before = list.size();
        std::erase(list, nullptr);
        if (list.size() != before) repairs.push_back(std::string("null records dropped from \"") + key + "\"");
    };
    dropNulls(knights, "knights");
    dropNulls(weapons, "weapons");
    dropNulls(arrows, "arrows");
    dropNulls(trinkets, "trinkets");
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->second) {
            ++it;
            continue;
        }
        // The message is built before the erase, which invalidates the iterator and its key.
        repairs.push_back("null timer \"" + it->first + "\" dropped");
        it = timers.erase(it);
    }
    // Heroes the map names must exist; a map without heroes is rebuilt from the records.
    for (auto it = knightsMap.begin(); it != knightsMap.end();) {
        const std::string& id = it->second;
        const bool known = std::any_of(knights.begin(), knights.end(), [&](const auto& k) { return k->id == id; });
        if (known) {
            ++it;
            continue;
        }
        repairs.push_back("hero \"" + it->first + "\" without a record dropped from \"knightsMap\"");
        it = knightsMap.erase(it);
    }
    // Runs only when no mapping is left; a map with at least one valid hero is kept as it is. Of
    // several records with the same name, the first gets the entry.
    if (knightsMap.empty())
        for (const auto& k : knights)
            if (!knightsMap.contains(k->name)) {
                knightsMap.insert_or_assign(k->name, k->id);
                repairs.push_back("hero \"" + k->name + "\" mapped from its record");
            }
    // Without hero records the loop above has emptied knightsMap, so AddKnightWithWeapon cannot
    // meet an existing name here. With no node or no default hero names, the document stays
    // without a hero.
    if (knights.empty()) {
        if (auto* weaponUi = App::Node::Nodes::GetWeaponUINode(); weaponUi && !weaponUi->defaultHeroNames.empty()) {
            AddKnightWithWeapon(0, *AddDefaultWeapon(0));
            repairs.push_back("no hero: default hero 0 with default weapon 0");
        }
    }
    for (auto& [name, amount] : resources) {
        if (amount >= 0) continue;
        repairs.push_back("negative amount of \"" + name + "\" (" + std::to_string(amount) + ") set to 0");
        amount = 0;
    }
    if (chests.size() < kChestSlots) {
        repairs.push_back("chest slots filled up to " + std::to_string(kChestSlots));
        // The added slots are null, which AddChest takes as free.
        chests.resize(kChestSlots);
    }
    // Only a missing key is repaired; a slot that is present but null is a normal empty slot.
    for (const char* slot : {"0", "1", "2"})
        if (!boosterMap.contains(slot)) {
            boosterMap.insert_or_assign(slot, std::nullopt);
            repairs.push_back(std::string("booster slot ") + slot + " added empty");
        }
    return repairs;
}

}  // namespace Mirelock::Json
