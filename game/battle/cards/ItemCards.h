// The card faces of the cards that are not weapons or arrows: a spell of the spell book (with the slot shape it goes
// into), a booster taken into battle, a resource of the inventory (souls, shards, energy) and a food, whose words
// are those of the booster it carries. Components on the card templates; the card views read them.
#pragma once

#include <string>

#include "game/shell/CardHandles.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Cards {

class SpellCard : public Platform::SceneComponent, public UI::CardUI::ITrinketCard {
    PLATFORM_TYPE(SpellCard, Platform::SceneComponent, "Mirelock.Battlefield.Cards.SpellCard")

public:
    Platform::Ref<UI::CardUI::Stats> stats;  // the template's own when not set
    std::string title;
    std::string desc;
    Mirelock::Json::TrinketShape trinketShape = Mirelock::Json::TrinketShape::square;

    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    /// The designer title, the object name without one.
    std::string Title() const override { return title.empty() ? Object().Name() : title; }
    std::string Desc() const override { return desc; }
    /// Into the spell slot of its shape.
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    std::string Name() const override { return Object().Name(); }
    Mirelock::Json::TrinketShape TrinketShape() const override { return trinketShape; }

    /// Reads "title", "desc" and "trinketShape".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

class BoosterCard : public Platform::SceneComponent, public UI::CardUI::IVeskCard {
    PLATFORM_TYPE(BoosterCard, Platform::SceneComponent, "Mirelock.Battlefield.Cards.BoosterCard")

public:
    Platform::Ref<UI::CardUI::Stats> stats;  // the template's own when not set
    std::string desc;

    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    /// The object name.
    std::string Title() const override { return Object().Name(); }
    std::string Desc() const override { return desc; }
    /// Into the first free booster slot (or, with all three taken, the slot the player picks).
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    std::string Name() const override { return Object().Name(); }

    /// Reads "desc".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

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
