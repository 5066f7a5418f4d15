// What the save's card operations need of the card templates and the card handles of the menus: the card interface
// and the handle of one card shown in the interface. The card templates and their views implement these interfaces.
// Owned by the scene objects that carry them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/goals_ui/SmallHelpers.h"
#include "game/shell/Stats.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskWeaponJson.h"
#include "game/shell/XPCalculator.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::CardUI {

class CardUITemplateHolder;

// Every card template: its name (the template's object name), stats, title, description and how it equips itself.
class IVeskCard : public Quorvane::Match3::Utils::ExtensionMethods::IHasName {
public:
    virtual Stats* GetStats() = 0;
    virtual std::string Title() const = 0;
    virtual std::string Desc() const = 0;
    /// Ends in one of the save's equip operations, or does nothing for cards that are not worn.
    virtual void Equip(CardUITemplateHolder& holder) = 0;
};

// A weapon card: the hero who carries it.
class IWeaponCard : public IVeskCard {
public:
    virtual Mirelock::Json::VeskKnightName KnightName() const = 0;
};

// A spell card: the spell slot it belongs to.
class ITrinketCard : public IVeskCard {
public:
    virtual Mirelock::Json::TrinketShape TrinketShape() const = 0;
};

// The handle of one card in the interface: its template object, the player's record of it and, for equipment
// slots, the slot key (a spell shape, an arrow slot "0".."4", a booster slot "0".."2").
class CardUITemplateHolder : public Platform::SceneComponent {
    PLATFORM_TYPE(CardUITemplateHolder, Platform::SceneComponent, "Mirelock.UI.CardUI.CardUITemplateHolder")

public:
    Platform::Ref<Platform::SceneObject> template_;
    std::shared_ptr<App::Json::VeskWeaponJson> weaponJson;

    const std::optional<std::string>& SlotKey() const { return _slotKey; }
    void SetSlotKey(std::optional<std::string> key) { _slotKey = std::move(key); }

    /// The template's card component, none without one.
    IVeskCard* Card() const;
    /// The template's weapon card, none when the template is no weapon.
    IWeaponCard* weaponTemplate() const;
    ITrinketCard* trinketTemplate() const;
    /// The template's object name, empty without a template.
    std::string TemplateName() const;

    /// Copies the other handle's template and record, and its slot key when it has one; none clears both.
    void Load(const CardUITemplateHolder* other);
    /// Sets the template and the record, and the slot key when one is given.
    void Load(Platform::SceneObject* templ, std::shared_ptr<App::Json::VeskWeaponJson> record,
              std::optional<std::string> key);

private:
    std::optional<std::string> _slotKey;
};

}  // namespace Mirelock::UI::CardUI
