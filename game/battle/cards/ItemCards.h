// The card faces of the items that are neither weapons nor spells: a resource of the inventory (souls, shards, energy)
// and a food, whose words are those of the booster it carries. Components on the item and food card templates; the
// card views read them.
#pragma once

#include <string>

#include "game/shell/CardHandles.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Cards {

class ResourceItem : public Platform::SceneComponent, public UI::CardUI::IVeskCard {
    PLATFORM_TYPE(ResourceItem, Platform::SceneComponent, "Mirelock.Battlefield.Cards.ResourceItem")

public:
    Platform::Ref<UI::CardUI::Stats> stats;  // the template's own when not set
    std::string title;
    std::string desc;

    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    std::string Title() const override { return title; }
    std::string Desc() const override { return desc; }
    /// Resources are not worn.
    void Equip(UI::CardUI::CardUITemplateHolder&) override {}
    std::string Name() const override { return Object().Name(); }

    /// Reads "title" and "desc".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

class Food : public Platform::SceneComponent, public UI::CardUI::IVeskCard {
    PLATFORM_TYPE(Food, Platform::SceneComponent, "Mirelock.Battlefield.Cards.Food")

public:
    /// The booster card the food carries; the first other card on the template when not set.
    Platform::Ref<Platform::SceneComponent> boosterDragHandler;
    Platform::Ref<UI::CardUI::Stats> stats;  // the template's own when not set

    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    /// The booster's title and description; empty without a booster.
    std::string Title() const override;
    std::string Desc() const override;
    /// Food is not worn.
    void Equip(UI::CardUI::CardUITemplateHolder&) override {}
    std::string Name() const override { return Object().Name(); }

protected:
    void Awake() override;

private:
    UI::CardUI::IVeskCard* Booster() const;
};

}  // namespace Mirelock::Battlefield::Cards
