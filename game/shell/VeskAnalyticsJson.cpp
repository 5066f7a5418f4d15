/*
 * Makes the random player id, counts opened chests per lot, and binds the record's members to
 * their stored names; a new record already has an id from its member initializer.
 */
#include "game/shell/VeskAnalyticsJson.h"

#include <algorithm>
#include <utility>

#include "platform/core/Guid.h"

namespace Mirelock::App::Analytics {

std::string VeskAnalyticsJson::NewUserId() {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::pair<std::string, char>> keyed;
    keyed.reserve(kAlphabet.size());
    for (char c : kAlphabet) keyed.emplace_back(Platform::NewGuid(), c);
    // Pairs compare by GUID first, so the random keys shuffle the characters; a character would
    // decide only between equal GUIDs.
    std::sort(keyed.begin(), keyed.end());
    std::string id;
    for (std::size_t i = 0; i < 11; ++i) id.push_back(keyed[i].second);
    return id;
}

void VeskAnalyticsJson::IncChest(const std::string& lotId) {
    ++rarityChestsOpened[lotId];
}

int VeskAnalyticsJson::RarityChestOpened(const std::string& lotId) const {
    // Uses find rather than operator[], so asking about an unopened lot adds no entry to the saved
    // map.
    auto it = rarityChestsOpened.find(lotId);
    return it == rarityChestsOpened.end() ? 0 : it->second;
}

void VeskAnalyticsJson::Fields(Platform::FieldTable<VeskAnalyticsJson>& t) {
    // The quoted names are the record's stored keys; changing one cuts the member off from values
    // saved earlier.
    t.Field("userId", &VeskAnalyticsJson::userId);
    t.Field("attempts", &VeskAnalyticsJson::attempts);
    t.Field("chestsOpened", &VeskAnalyticsJson::chestsOpened);
    t.Field("chestsReceived", &VeskAnalyticsJson::chestsReceived);
    t.Field("rarityChestsOpened", &VeskAnalyticsJson::rarityChestsOpened);
    t.Field("dailyChestsOpened", &VeskAnalyticsJson::dailyChestsOpened);
    t.Field("completedScenarios", &VeskAnalyticsJson::completedScenarios);
}

}  // namespace Mirelock::App::Analytics
