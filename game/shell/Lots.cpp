#include "game/shell/Lots.h"

#include <stdexcept>

namespace Mirelock::UI::Chests {

const Platform::OrderedMap<std::string, Lots::EpicChestData>& Lots::epicChestsDictionary() {
    static const Platform::OrderedMap<std::string, EpicChestData> table{
        {DailyChest, {1, 2, -1, 900, {70, 27, 3, 0, 0}}},
        {WoodenChest, {1, 2, -1, 60, {80, 20, 0, 0, 0}}},
        {GoldenChest, {2, 3, -1, 3600, {70, 27, 3, 0, 0}}},
        {PurpleChest, {3, 4, -1, 21600, {65, 30, 5, 0, 0}}},
        {"RareChest", {1, 2, 250, -1, {0, 75, 22.5f, 2.5f, 0}}},
        {"EpicChest", {1, 2, 750, -1, {0, 0, 75, 23.5f, 1.5f}}},
        {"LegendaryChest", {2, 4, 1500, -1, {0, 0, 50, 47, 3}}},
    };
    return table;
}

const Platform::OrderedMap<std::string, Lots::LotData>& Lots::dictionary() {
    static const Platform::OrderedMap<std::string, LotData> table{
        {"one_more_chance", {WeaponUI::SupplyPrice::CreateInstance(Mirelock::Json::Supplies::CrystalShards, 35)}},
    };
    return table;
}

const Lots::EpicChestData& Lots::Get(const std::string& lotId) {
    const auto& table = epicChestsDictionary();
    auto it = table.find(lotId);
    if (it == table.end()) throw std::out_of_range("lotId: no chest kind \"" + lotId + "\"");
    return it->second;
}

}  // namespace Mirelock::UI::Chests
