/*
 * Enters the menu's component types in the platform's registry and installs the shell hook that
 * loads a scene through the map's play button. RegisterMetaComponentTypes is the way in: every
 * call sets the hook, and the first one also registers the battle's types, then those of the menu,
 * with most shop types in a helper of their own. A static flag keeps the registrations to a single
 * run.
 */
#include "game/meta/MetaComponents.h"

#include "engine/goals_ui/DropMaster.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/CardComponents.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/map/ChangeZoneButtonHandler.h"
#include "game/meta/map/DragScroll.h"
#include "game/meta/map/MapLevelButtons.h"
#include "game/meta/map/MapViewport.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/meta/map/VeskCloudWall.h"
#include "game/meta/map/ZonesUIHandler.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/EpicChestTile.h"
#include "game/meta/shop/GemsDrop.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/shop/SeasonPass.h"
#include "game/meta/shop/ShopPage.h"
#include "game/meta/versus/FindMatchWindow.h"
#include "game/meta/versus/VersusButtons.h"
#include "game/meta/versus/VeskAPIUIWizard.h"
#include "game/shell/ShellHooks.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::UI {

namespace {

// Has no guard of its own and relies on the one in its caller. It also takes the chest handler,
// the locked chest window and the drop master, while some shop types are registered by the caller,
// so look through both lists before adding a type.
void RegisterShopComponentTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<Chests::ChestHandler>();
    ComponentRegistry::Register<Chests::LockedChestWindow>();
    ComponentRegistry::Register<Drops::DropMaster>();
    ComponentRegistry::Register<Shop::ShopPageItem>();
    ComponentRegistry::Register<Shop::ShopTitleItem>();
    ComponentRegistry::Register<Shop::ShopLotItem>();
    ComponentRegistry::Register<Shop::ShopPageItems>();
    ComponentRegistry::Register<Shop::UIWizardShop>();
    ComponentRegistry::Register<Shop::EpicChestsLotsGroupWizard>();
    ComponentRegistry::Register<Shop::EpicChestButtonHandler>();
    ComponentRegistry::Register<Shop::PriceColorHandler>();
    ComponentRegistry::Register<Shop::SupplyIconAlignmentHelper>();
    ComponentRegistry::Register<Shop::GemsDropMaster>();
    ComponentRegistry::Register<Shop::VeskPassBuyButton>();
    ComponentRegistry::Register<Shop::VeskPassUIButton>();
    ComponentRegistry::Register<Shop::VeskPassBadge>();
    ComponentRegistry::Register<Shop::VeskPassChestCounter>();
}

}  // namespace

namespace {

// The menu scene's play button (the map page's, which may be hidden) loads what the story's start-up hands over to.
bool LoadWithPlayButton(Platform::SceneComponent& owner, const std::string& scene) {
    // The argument true takes inactive objects into the search. Without a button the function
    // returns false and starts nothing, which leaves the caller to act on it.
    auto* button = Platform::Engine::Instance().FindObjectOfType<Map::PlayButtonHandler>(true);
    if (!button) return false;
    // The button supplies the routine but the owner runs it, so the load does not depend on a
    // button that may be inactive. The true returned below means that the routine was started, not
    // that the scene is ready.
    owner.StartRoutine(button->LoadYourAsyncScene(scene));
    return true;
}

}  // namespace

// Must run before a template or scene naming one of these types is loaded.
void RegisterMetaComponentTypes() {
    // A test's hook reset clears it; the types stay registered.
    App::ShellHooks::LoadWithPlayButton = LoadWithPlayButton;
    static bool registered = false;
    // A repeated call gets as far as the hook and returns here. Were the hook set below this
    // check, it would stay empty after a reset.
    if (registered) return;
    registered = true;
    // Runs under the same guard, so a caller that needs the menu's types gets the battle's with
    // them.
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
    // These four shop types are registered here; the helper called after them adds the rest.
    Platform::ComponentRegistry::Register<Shop::GemsPriceHandler>();
    Platform::ComponentRegistry::Register<Shop::GemsButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::PurchaseDailyChestButtonHandler>();
    Platform::ComponentRegistry::Register<Shop::DailyChestGemsButton>();
    RegisterShopComponentTypes();
    // The leading :: starts the lookup at the global namespace, so a namespace nested in
    // Mirelock::UI cannot capture the name. The types from here to the end are empty markers, yet
    // they need registering like the others, since templates name them and a focus step finds a
    // button by its marker's type.
    Platform::ComponentRegistry::Register<::Mirelock::VeskStory::PlayButtonStoryMarker>();
    Platform::ComponentRegistry::Register<::Mirelock::VeskStory::Helpers::LevelUpButtonStoryHelper>();
    // Despite the names, this type and the next handle no touch; the button's own handler sits
    // beside them.
    Platform::ComponentRegistry::Register<Window::LevelUp::LevelUpButtonHandler>();
    Platform::ComponentRegistry::Register<Window::LevelUp::EquipButtonHandler>();
    Platform::ComponentRegistry::Register<Chests::LockedChestStartButton>();
    Platform::ComponentRegistry::Register<Chests::LockedChestGemsButton>();
}

}  // namespace Mirelock::UI
