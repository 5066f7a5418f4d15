#include "game/meta/MetaComponents.h"

#include "game/battle/launcher/BattleScene.h"
#include "game/meta/cards/CardComponents.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/map/ChangeZoneButtonHandler.h"
#include "game/meta/map/DragScroll.h"
#include "game/meta/map/MapLevelButtons.h"
#include "game/meta/map/MapViewport.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/meta/map/VeskCloudWall.h"
#include "game/meta/map/ZonesUIHandler.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/versus/FindMatchWindow.h"
#include "game/meta/versus/VersusButtons.h"
#include "game/meta/versus/VeskAPIUIWizard.h"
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
    Platform::ComponentRegistry::Register<Map::ZonesUIHandler>();
    Platform::ComponentRegistry::Register<Map::ZoneHandler>();
    Platform::ComponentRegistry::Register<Map::ChangeZoneButtonHandler>();
    Platform::ComponentRegistry::Register<Map::HighlightZoneButtonHandler>();
    Platform::ComponentRegistry::Register<Map::VeskCloudWall>();
    Platform::ComponentRegistry::Register<Map::MapLevelButton>();
    Platform::ComponentRegistry::Register<Map::MapLevelPath>();
    Platform::ComponentRegistry::Register<Map::MapViewport>();
    Platform::ComponentRegistry::Register<Versus::VeskAPIUIWizard>();
    Platform::ComponentRegistry::Register<Versus::VeskAPIVisibilityHandler>();
    Platform::ComponentRegistry::Register<Versus::FindMatchWindow>();
    Platform::ComponentRegistry::Register<Versus::FindMatchButtonHandler>();
    Platform::ComponentRegistry::Register<Versus::SearchPVPMatchButtonHandler>();
    Platform::ComponentRegistry::Register<Versus::StartPVPMatchButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::GemsPriceHandler>();
    Platform::ComponentRegistry::Register<Shop::GemsButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::PurchaseDailyChestButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::DailyChestGemsButton>();
}

}  // namespace Mirelock::UI
