/*
 * Builds the battle's reward once when the window starts, shows it and passes it on to be
 * collected. The souls come from the scene's soul counter, the chest from a static that names the
 * last chest won. The shown list stays whole in content, while a copy without chests is what gets
 * collected.
 */
#include "game/battle/end/VictoryWindow.h"

#include <algorithm>

#include "game/battle/end/VeskSoulKeeper.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/shell/Lots.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"

namespace Mirelock::Battlefield::Final {

using Mirelock::Json::Supplies;
using UI::WeaponUI::SupplyPrice;

void VictoryWindow::Configure(const Platform::Json& d) {
    _rewardPath = Mirelock::UI::ReadText(d, "rewardText");
}

void VictoryWindow::Awake() {
    Mirelock::UI::ResolveRef(rewardText, Object(), _rewardPath);
}

UI::Chests::VeskChestContentDataObj VictoryWindow::MakeReward(int souls) {
    UI::Chests::VeskChestContentDataObj reward;
    if (const auto& lot = Board::Knight::Enemy::VeskChest::gotChestLotId; lot) {
        // A name that matches no supply costs only the chest entry; the rest of the reward is
        // still built.
        if (auto kind = Platform::TryParseEnum<Supplies>(*lot))
            reward.inventoryItems.push_back(SupplyPrice::CreateInstance(*kind, 1));
        else
            Platform::Log::Error("The last chest's kind is no supply: " + *lot);
    }
    reward.inventoryItems.push_back(SupplyPrice::CreateInstance(Supplies::Souls, souls));
    // The upper bound of Range is exclusive: 0, 1 and 2 out of 0 to 3 pass, three chances in four,
    // and the + 1 makes 4 shards possible.
    if (Platform::Random::Range(0, 4) <= kShardsChanceOf4 - 1)
        reward.inventoryItems.push_back(
            SupplyPrice::CreateInstance(Supplies::CrystalShards, Platform::Random::Range(kShardsMin, kShardsMax + 1)));
    return reward;
}

std::string VictoryWindow::RewardLines(const UI::Chests::VeskChestContentDataObj& reward) {
    std::string lines;
    for (const SupplyPrice& item : reward.inventoryItems) {
        const std::string id(Mirelock::Json::NameOf(item.supplyType));
        if (!lines.empty()) lines += '\n';
        // A supply without a text in the Windows table appears under its own id.
        lines += App::Utils::VeskText::Get(App::Utils::VeskText::Windows, id).value_or(id) + ": " +
                 std::to_string(item.amount);
    }
    return lines;
}

void VictoryWindow::Start() {
    const auto* keeper = Platform::Engine::Instance().FindObjectOfType<VeskSoulKeeper>(true);
    // Drawn a single time and kept: a second MakeReward could roll other shards than the ones
    // shown.
    content = MakeReward(keeper ? keeper->Souls() : 0);
    if (Platform::TextLabel* label = rewardText.Get()) label->SetText(RewardLines(content));
    // The chest has gone into a chest slot already: the first of each chest kind is not granted again.
    UI::Chests::VeskChestContentDataObj granted = content;
    // A shown list of golden chest 1, souls 12 and shards 3 thus becomes a grant of souls 12 and
    // shards 3.
    for (Supplies chest : {Supplies::WoodenChest, Supplies::GoldenChest, Supplies::PurpleChest}) {
        auto& items = granted.inventoryItems;
        auto it = std::find_if(items.begin(), items.end(),
                               [chest](const SupplyPrice& item) { return item.supplyType == chest; });
        if (it != items.end()) items.erase(it);
    }
    App::Json::Persistence::CollectLoot(granted);
}

}  // namespace Mirelock::Battlefield::Final
