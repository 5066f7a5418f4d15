#include "game/meta/MetaComponents.h"

#include "game/battle/launcher/BattleScene.h"
#include "game/meta/cards/CardComponents.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/map/DragScroll.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::UI {

void RegisterMetaComponentTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Battlefield::RegisterBattleComponentTypes();
    Platform::ComponentRegistry::Register<Map::PlayButtonHandler>();
    CardUI::RegisterCardComponentTypes();
    Platform::ComponentRegistry::Register<Chests::ChestSlotsHandler>();
    Platform::ComponentRegistry::Register<Map::DragScroll>();
    Platform::ComponentRegistry::Register<Map::SmoothBounds>();
    Platform::ComponentRegistry::Register<Map::SmoothScroll>();
    Platform::ComponentRegistry::Register<Shop::GemsPriceHandler>();
    Platform::ComponentRegistry::Register<Shop::GemsButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::PurchaseDailyChestButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::DailyChestGemsButton>();
}

}  // namespace Mirelock::UI
