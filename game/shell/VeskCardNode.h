// The game's card catalogue: every card template by family (weapons, spells, arrows, food, boosters, inventory items),
// the card and damage tuning assets, the lookups that turn a save record's name back into its template, and the
// enemy power of a battle location. A game node of the scene, reached through Nodes::Cards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/shell/AssetsCollections.h"
#include "game/shell/GameNode.h"
#include "platform/core/OrderedMap.h"

namespace Mirelock::App::Json {
struct VeskKnightLocation;
}

namespace Mirelock::UI::Window::LevelUp {

// The card family of the card menus (the level-up window's filter).
enum class Filter { Trinkets = 0, Weapons = 1, Arrows = 2, Food = 3, Knight = 4, Boosters = 5 };
PLATFORM_ENUM_NAMES(Filter, Trinkets, Weapons, Arrows, Food, Knight, Boosters)

}  // namespace Mirelock::UI::Window::LevelUp

namespace Mirelock::UI::CardUI {

class VeskCardNode : public App::Node::GMNode<VeskCardNode> {
    PLATFORM_TYPE(VeskCardNode, App::Node::MY_CUSTOM_AbstractMechanicBehaviour, "Mirelock.UI.CardUI.VeskCardNode")

public:
    App::AssetsCollections::WeaponsCollection weaponsCollection;
    App::AssetsCollections::TrinketsCollection trinketsCollection;
    App::AssetsCollections::ArrowsCollection arrowsCollection;
    App::AssetsCollections::BoostersCollection boostersCollection;
    App::AssetsCollections::FoodCollection foodCollection;
    App::AssetsCollections::InventoryItemsCollection inventoryItemsCollection;
    App::AssetsCollections::StatsSettings statsSettings;
    App::AssetsCollections::DamageSettings damageSettings;

    // Lookups by name (the template's object name, compared exactly); the first match in list order, none when no
    // template of the list has the name. The objects are the card templates themselves (made once, inactive, under
    // the node): read them, instantiate the matching ...Template to use one.
    Platform::SceneObject* GetWeaponByName(std::string_view name);
    Platform::SceneObject* GetTrinketByName(std::string_view name);
    Platform::SceneObject* GetArrowByName(std::string_view name);
    Platform::SceneObject* GetFoodByName(std::string_view name);
    /// The booster template of the name; else the food template of the name (which carries the booster part).
    Platform::SceneObject* GetBoosterByName(std::string_view name);
    Platform::ObjectTemplate GetWeaponTemplateByName(std::string_view name) const;
    Platform::ObjectTemplate GetTrinketTemplateByName(std::string_view name) const;
    Platform::ObjectTemplate GetArrowTemplateByName(std::string_view name) const;
    /// Every spell template, in list order.
    std::vector<Platform::ObjectTemplate> TrinketTemplates() const;
    /// The card objects of a family's list (Weapons, Trinkets or Arrows), in list order; empty for another family.
    std::vector<Platform::SceneObject*> CardObjects(Window::LevelUp::Filter family);

    /// Any card or item of the name, searched in this order: inventory items, weapons, spells, arrows, heroes, food,
    /// boosters.
    Platform::SceneObject* GetInventoryItemByName(std::string_view name);
    /// The template of the name in the filter's family; a missing one is logged and the hero of that name tried.
    /// A filter outside the enumeration is std::out_of_range naming "filter".
    Platform::SceneObject* GetEntityByName(std::string_view name, Window::LevelUp::Filter filter);
    const std::vector<std::string>& inventoryItemTemplates() const { return inventoryItemsCollection.items; }

    /// The number every enemy of a location derives its health, attack and souls from: map 0 `map0Init`; map 1
    /// trunc(powf(growthQ, level / growthStepLevels) x map1Init) with integer division (step 0 when the step is 0);
    /// map -1 (the intro boss) `introBoss`; any other map 10.
    int GetEnemyPowerAtLocation(const App::Json::VeskKnightLocation& location) const;
    static int GetEnemyPowerAtLocation(const App::Json::VeskKnightLocation& location,
                                       const App::AssetsCollections::StatsSettings& settings);

    void Configure(const Platform::Json& description) override;

protected:
    /// The template object of a template resource, made on first request.
    Platform::SceneObject* TemplateObject(const std::string& resource);

private:
    Platform::SceneObject* FindIn(const std::vector<std::string>& resources, std::string_view name);
    static Platform::ObjectTemplate TemplateIn(const std::vector<std::string>& resources, std::string_view name);
    Platform::SceneObject* HeroObject(std::string_view name);

    Platform::OrderedMap<std::string, Platform::Ref<Platform::SceneObject>> _templateObjects;
};

}  // namespace Mirelock::UI::CardUI
