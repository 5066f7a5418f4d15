/*
 * Rolls what a chest holds. AddRandom first draws a rarity, then one card among all templates of
 * that rarity, and CreateChestContent repeats this for a random number of cards.
 * CreateRegularChestContent puts the story's fixed contents and the extra supplies around that
 * roll. The draws all come from the one generator passed in, so their number and order decide the
 * result for a given generator state.
 */
#include "game/shell/ChestContent.h"

#include <utility>

#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskRandomUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::Chests {

namespace {

using Mirelock::Json::Supplies;
using Filter = Window::LevelUp::Filter;

// Where a drawn card goes: the content list of its family.
std::vector<Platform::Ref<Platform::SceneObject>>& ListOf(VeskChestContentDataObj& content, Filter family) {
    switch (family) {
        case Filter::Weapons:
            return content.weapons;
        case Filter::Trinkets:
            return content.trinkets;
        default:
            return content.arrows;
    }
}

void AddExtra(VeskChestContentDataObj& content, Supplies kind) {
    content.inventoryItems.push_back(WeaponUI::SupplyPrice::CreateInstance(kind, 1));
}

}  // namespace

void VeskChestContentDataObj::AddRandom(VeskChestContentDataObj& content, const Lots::EpicChestData& chestData,
                                        Platform::EngineRandom& random) {
    static constexpr int kRarities[] = {0, 1, 2, 3, 4};
    // The rarity doubles as the index into the probabilities, so the row needs an entry for each
    // of 0 to 4.
    const int rarity = VeskRandomUtils::RandomFloat<int>(
        kRarities, [&](const int& i) { return chestData.probabilities[static_cast<std::size_t>(i)]; }, random);
    Platform::Log::Info("chest item rarity: " + std::to_string(rarity) + " with probability: " +
                        Platform::FormatFloat(chestData.probabilities[static_cast<std::size_t>(rarity)]));

    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    if (!cards) return;
    // The three families share one pool, so the chance goes by number of cards, not by family.
    // With 8 weapons and 2 trinkets of the rarity, a trinket comes up 2 times in 10.
    std::vector<std::pair<Platform::SceneObject*, Filter>> candidates;
    for (Filter family : {Filter::Weapons, Filter::Trinkets, Filter::Arrows})
        for (Platform::SceneObject* card : cards->CardObjects(family)) {
            // A card object without Stats has no rarity to compare and is left out of the draw.
            auto* stats = card->GetComponent<CardUI::Stats>();
            if (stats && static_cast<int>(stats->rarity) == rarity) candidates.emplace_back(card, family);
        }
    if (candidates.empty()) return;  // the chest is simply one card smaller
    // The upper bound of Range is exclusive, so the index stays inside the list. An empty list
    // must have been turned away before this.
    const auto& [card, family] =
        candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    ListOf(content, family).emplace_back(card);
}

VeskChestContentDataObj VeskChestContentDataObj::CreateChestContent(const Lots::EpicChestData& chestData,
                                                                    Platform::EngineRandom& random) {
    VeskChestContentDataObj content = CreateEmpty();
    // The + 1 makes itemsMax reachable: a row with 3 and 5 gives 3, 4 or 5 cards.
    const int count = random.Range(chestData.itemsMin, chestData.itemsMax + 1);
    for (int i = 0; i < count; ++i) AddRandom(content, chestData, random);
    return content;
}

VeskChestContentDataObj VeskChestContentDataObj::CreateRegularChestContent(const std::string& lotId,
                                                                           Platform::EngineRandom& random) {
    const Lots::EpicChestData& chestData = Lots::Get(lotId);
    VeskStory::VeskStoryNode* story = App::Node::Nodes::Story();
    if (story && story->FixedChestByScenario) {
        VeskChestContentDataObj fixed = std::move(*story->FixedChestByScenario);
        // Moving the value out leaves the optional still set, so it has to be reset, or the next
        // chest would take the emptied content as its fixed one.
        story->FixedChestByScenario.reset();
        return fixed;
    }
    // The roll is made even when a fixed entry replaces it below, so the generator advances in
    // both cases.
    VeskChestContentDataObj content = CreateChestContent(chestData, random);
    const int opened = App::Json::Persistence::Save()->analytics.RarityChestOpened(lotId);
    if (story)
        for (auto& entry : story->chestContents)
            if (entry.number == opened) {  // matched by number alone, whatever the chest kind
                // A copy: the extras below go to this chest only, never into the designer's row.
                if (const VeskChestContentDataObj* fixed = entry.GetContent()) content = *fixed;
                break;
            }
    // Two draws: the first decides whether there is a potion, the second which one, so each kind
    // comes in 1 chest out of 4. The second draw is made only when the first gives 0.
    if (random.Range(0, 2) == 0)
        AddExtra(content, random.Range(0, 2) != 0 ? Supplies::FillMPPotion : Supplies::HealPotionBooster);
    if (random.Range(0, 2) == 0) AddExtra(content, Supplies::Meat);
    if (random.Range(0, 20) == 0) AddExtra(content, Supplies::VeskOreShards);
    return content;
}

std::string VeskChestContentDataObj::ToString() const {
    std::string out;
    // A reference whose object is gone still gives an empty line, so the number of lines matches
    // the number of entries.
    for (const auto* list : {&trinkets, &weapons, &arrows})
        for (const auto& card : *list) out += (card ? card->Name() : std::string()) + "\n";
    for (const auto& supply : inventoryItems) out += supply.ToString() + "\n";
    return out;
}

}  // namespace Mirelock::UI::Chests
