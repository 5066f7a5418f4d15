// The part of a battle unit that makes it one of the player's heroes: its colours come from its weapon, and its hits
// follow the colour wheel (each colour beats one other: double damage one way, about two thirds the other way). A
// component on the hero templates, beside their VeskKnight.
#pragma once

#include "engine/core/TokenColor.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {

class VeskKnight;
namespace Weapon {
class VeskWeapon;
}

class VeskKnightPlayer : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskKnightPlayer, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.VeskKnightPlayer")

public:
    using TokenColor = Quorvane::Match3::TokenColor;

    // The search for the best colour of a hit.
    struct DamageData {
        int damage = 0;
        bool isStrong = false;
        bool isWeak = false;
    };

    VeskKnightPlayer();

    Platform::Ref<VeskKnight> veskKnight;
    /// Each key beats its value: Green > Blue > Red > Green, Yellow > Purple > Yellow. Orange and All take no part.
    Platform::OrderedMap<TokenColor, TokenColor> colorRochambeau;

    /// The unit's colours become the weapon's colours, in order.
    void SetKnightColor(const Weapon::VeskWeapon& weaponInstance);
    /// Whether `a` beats `b` on the wheel.
    bool Beats(TokenColor a, TokenColor b) const;
    /// The best of the unit's colours against the target's first colour: double when it beats it, the nearest
    /// integer to 0.66 x damage (a half to the even neighbour) when beaten, else the damage; strictly larger wins,
    /// so the first colour keeps ties. Shows "STRONG" or "WEAK" over the target.
    int ApplyRochambeauBonus(int damage, VeskKnight& target);
    /// The same without showing anything.
    DamageData BestAgainst(int damage, TokenColor targetColor) const;

protected:
    void Awake() override;
};

}  // namespace Mirelock::Battlefield::Board::Knight
