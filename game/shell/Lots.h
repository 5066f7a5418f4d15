// The static chest table: every chest kind with its card counts, gem price, opening time and drop chances by rarity,
// and the small price list. Built once on first use, never changed. The chest rolls that read it are the meta game's.
#pragma once

#include <array>
#include <string>

#include "game/shell/SupplyPrice.h"
#include "platform/core/OrderedMap.h"

namespace Mirelock::UI::Chests {

class Lots {
public:
    static inline const std::string DailyChest = "DailyChest";
    static inline const std::string WoodenChest = "WoodenChest";
    static inline const std::string GoldenChest = "GoldenChest";
    static inline const std::string PurpleChest = "PurpleChest";

    struct EpicChestData {
        int itemsMin = 0;
        int itemsMax = 0;
        int gemsPrice = -1;                    // -1: not sold
        int openingTime = -1;                  // seconds in a chest slot; -1: a premium chest, opened at once
        std::array<float, 5> probabilities{};  // drop percentage by rarity, Common to Legendary

        /// 1 + the first rarity with a percentage above 0; 0 when none has one.
        int minStars() const;
        /// 1 + the last rarity with a percentage above 0; 0 when none has one.
        int maxStars() const;
        /// "Вероятность выпадения:\n" and one line of stars, " – ", percentage and "%" per rarity that can drop.
        std::string GenerateHelpText() const;
    };
    struct LotData {
        WeaponUI::SupplyPrice supplyPrice;
    };

    /// The seven chest kinds in table order.
    static const Platform::OrderedMap<std::string, EpicChestData>& epicChestsDictionary();
    /// "one_more_chance": the revive price.
    static const Platform::OrderedMap<std::string, LotData>& dictionary();
    /// The price-list row's price; an id not in the list throws std::out_of_range naming it.
    static WeaponUI::SupplyPrice GetPrice(const std::string& lotId);
    /// A space before every capital that does not begin a word: "RareChest" -> "Rare Chest".
    static std::string GetNiceNameByKey(const std::string& key);
    /// The row of a chest kind; an id not in the table throws std::out_of_range naming it.
    static const EpicChestData& Get(const std::string& lotId);
};

}  // namespace Mirelock::UI::Chests
