// The least of the card catalogue node that the shell needs: the card collections and tuning assets, and the
// inventory item lookup by name. The meta game adds the card lookups and the enemy power rule. A game node of the
// scene, reached through Nodes::Cards.
#pragma once

#include <string>
#include <string_view>

#include "game/shell/AssetsCollections.h"
#include "game/shell/GameNode.h"
#include "platform/core/OrderedMap.h"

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

    /// The inventory item template object of that name (made once, inactive, under the node), none when the
    /// collection has none.
    Platform::SceneObject* GetInventoryItemByName(std::string_view name);

    void Configure(const Platform::Json& description) override;

protected:
    /// The template object of a template resource, made on first request.
    Platform::SceneObject* TemplateObject(const std::string& resource);

private:
    Platform::OrderedMap<std::string, Platform::Ref<Platform::SceneObject>> _templateObjects;
};

}  // namespace Mirelock::UI::CardUI
