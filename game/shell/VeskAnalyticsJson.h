// The analytics record of the save: the player's id and the counters of battles started, chests and scenarios.
// Owned by the save document ("analytics").
#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Analytics {

struct VeskAnalyticsJson {
    std::string userId = NewUserId();
    Platform::OrderedMap<std::string, int> attempts;  // location label to battles started there
    int chestsOpened = 0;
    int chestsReceived = 0;
    Platform::OrderedMap<std::string, int> rarityChestsOpened;  // chest lot id to the number opened
    int dailyChestsOpened = 0;
    std::vector<std::string> completedScenarios;  // class names of finished story scenarios

    /// 11 distinct characters of A-Z, a-z and 0-9 in random order (the alphabet sorted by fresh GUIDs).
    static std::string NewUserId();
    /// rarityChestsOpened[lotId] + 1, created with 0 first.
    void IncChest(const std::string& lotId);
    /// That count, 0 when absent.
    int RarityChestOpened(const std::string& lotId) const;

    static void Fields(Platform::FieldTable<VeskAnalyticsJson>& t);
};

}  // namespace Mirelock::App::Analytics
