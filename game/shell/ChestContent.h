// The content of one chest about to be granted: card templates by family and supplies, and the rolls that make it
// from a chest kind of the chest table. A plain object owned by whoever asked for it until Persistence::CollectLoot
// grants it.
#pragma once

#include <string>
#include <vector>

#include "game/shell/Lots.h"
#include "game/shell/SupplyPrice.h"
#include "platform/core/Ref.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Chests {

struct VeskChestContentDataObj {
    std::vector<Platform::Ref<Platform::SceneObject>> trinkets;  // spell card templates
    std::vector<Platform::Ref<Platform::SceneObject>> weapons;   // weapon card templates
    std::vector<Platform::Ref<Platform::SceneObject>> arrows;    // arrow card templates
    std::vector<WeaponUI::SupplyPrice> inventoryItems;

    static VeskChestContentDataObj CreateEmpty() { return {}; }
    /// A pure roll: itemsMin..itemsMax cards (both included), each of a rarity drawn by the row's percentages.
    /// Never any supplies; duplicates allowed; a rarity without any card template adds nothing.
    static VeskChestContentDataObj CreateChestContent(
        const Lots::EpicChestData& chestData, Platform::EngineRandom& random = Platform::EngineRandom::Global());
    /// A slot chest or the daily chest: the scenario's one-shot content when set (taken, no extras); else the roll,
    /// replaced by the story node's fixed entry whose number is the count of this kind opened so far; then the
    /// extras (a potion 1/2, Meat 1/2, an ore shard 1/20). An id not in the chest table throws std::out_of_range
    /// before the one-shot content is looked at.
    static VeskChestContentDataObj CreateRegularChestContent(
        const std::string& lotId, Platform::EngineRandom& random = Platform::EngineRandom::Global());
    /// Draws one card of a rarity picked by the row's percentages into the content.
    static void AddRandom(VeskChestContentDataObj& content, const Lots::EpicChestData& chestData,
                          Platform::EngineRandom& random = Platform::EngineRandom::Global());

    /// One line per entry, each ended by "\n": spells, weapons, arrows by object name, then each supply's text.
    std::string ToString() const;
    bool IsEmpty() const { return trinkets.empty() && weapons.empty() && arrows.empty() && inventoryItems.empty(); }
};

}  // namespace Mirelock::UI::Chests
