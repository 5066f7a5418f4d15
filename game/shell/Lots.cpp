/*
 * Holds the chest and price tables and answers questions about them. The tables are function
 * statics built on the first call, so references to their rows stay valid afterwards. Lookups
 * throw for an unknown id, while the star and help texts are worked out from a row's probabilities
 * on each call.
 */
#include "game/shell/Lots.h"

#include <cctype>
#include <stdexcept>

#include "game/shell/Stats.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::Chests {

// Values follow the field order of EpicChestData. GoldenChest gives 2 to 3 items, has no gem
// price, opens in 3600 seconds and drops the first three rarities at 70, 27 and 3 percent. Each
// row has either a gem price or an opening time, with -1 for the other, and its percentages add up
// to 100.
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

WeaponUI::SupplyPrice Lots::GetPrice(const std::string& lotId) {
    const auto& table = dictionary();
    auto it = table.find(lotId);
    if (it == table.end()) throw std::out_of_range("lotId: no price \"" + lotId + "\"");
    return it->second.supplyPrice;
}

std::string Lots::GetNiceNameByKey(const std::string& key) {
    // The regular expression (\B[A-Z]) -> " $1": a capital preceded by a word character gets a space.
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        // Looks at the previous character of the key, not of the output. "DailyChest" gets its
        // space at index 5, because 'C' follows 'y'; "ABC" becomes "A B C", and a capital already
        // after a space gets no second one.
        if (i > 0 && c >= 'A' && c <= 'Z' && isWord(key[i - 1])) out += ' ';
        out += c;
    }
    return out;
}

// For RareChest, {0, 75, 22.5, 2.5, 0}, the first positive entry is at index 1, so this gives 2;
// maxStars finds index 3 and gives 4.
int Lots::EpicChestData::minStars() const {
    for (std::size_t i = 0; i < probabilities.size(); ++i)
        if (probabilities[i] > 0) return static_cast<int>(i) + 1;
    return 0;
}

int Lots::EpicChestData::maxStars() const {
    // The index is unsigned, so it is tested before it is decremented: the body sees 4 down to 0
    // and the loop ends without wrapping.
    for (std::size_t i = probabilities.size(); i-- > 0;)
        if (probabilities[i] > 0) return static_cast<int>(i) + 1;
    return 0;
}

std::string Lots::EpicChestData::GenerateHelpText() const {
    std::string out = "Вероятность выпадения:\n";
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        if (probabilities[i] <= 0) continue;
        // The array index is the rarity itself, so the order of probabilities must match the
        // Rarity enum.
        out += CardUI::Stats::printRarityAsStars(static_cast<CardUI::Rarity>(i)) + " – " +
               Platform::FormatFloat(probabilities[i]) + "%\n";
    }
    return out;
}

const Lots::EpicChestData& Lots::Get(const std::string& lotId) {
    const auto& table = epicChestsDictionary();
    auto it = table.find(lotId);
    if (it == table.end()) throw std::out_of_range("lotId: no chest kind \"" + lotId + "\"");
    return it->second;
}

}  // namespace Mirelock::UI::Chests
