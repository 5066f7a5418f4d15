// A trinket card: the player equips it for the 2 x 2 square, four in a row or five, and a match of that shape makes
// this card's board token. The card object is the token's template too; its shots carry a share of its damage.
// A component of the trinket card object (and of every token made from it).
#pragma once

#include <string>

#include "game/battle/spell/FlyingShot.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Supplies.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteView;
}

namespace Mirelock::Battlefield::Board::Spell {

using SkillType = App::AssetsCollections::SkillType;

class TrinketHandler : public Platform::SceneComponent,
                       public UI::CardUI::ITrinketCard,
                       public Projectile::IProjectileValueSource {
    PLATFORM_TYPE(TrinketHandler, Platform::SceneComponent, "Mirelock.Battlefield.Board.Spell.TrinketHandler")

public:
    Json::TrinketShape trinketShape = Json::TrinketShape::square;
    std::string title, desc;
    int projectiles = 1;                     // shots the damage is shared among; it does not decide how many fly
    Platform::Ref<UI::CardUI::Stats> stats;  // the object's Stats
    Platform::ObjectTemplate specialSkill;   // the card's skill, for the card views
    Platform::Ref<Platform::SpriteView> bg;  // the child "Bg": the rarity's frame

    // ---- the card
    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    std::string Title() const override { return title; }
    std::string Desc() const override { return desc; }
    /// Into the save's trinket slot of its shape.
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    std::string Name() const override;
    Json::TrinketShape TrinketShape() const override { return trinketShape; }

    /// A new record of this card in the save, committed.
    void AddWeaponToSave();
    int GetMaxLevel(const App::Json::VeskWeaponJson& record) const;
    /// The stat of that kind at the record's level when the card has it, else its first stat.
    int GetValueAtLevel(const App::Json::VeskWeaponJson& record, SkillType skillType) const;
    /// One shot's share: the value at the equipped record's level (a new level-1 record when the control has none
    /// under the card's name) divided by projectiles (at least 1), truncated.
    int GetProjectileValue(SkillType skillType) const override;
    /// The card's name without the "(Clone)" its board tokens carry.
    std::string CardName() const;

    /// Reads "trinketShape", "title", "desc", "projectiles", "specialSkill" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
};

/// Registers the trinket card, its three shot behaviours and its token with the scene's component registry.
void RegisterTrinketComponents();

}  // namespace Mirelock::Battlefield::Board::Spell
