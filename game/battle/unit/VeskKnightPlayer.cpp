/*
 * Gives a hero its weapon's colours and scales its hits by how those colours fare against the
 * target's. SetKnightColor fills the unit's colour list, BestAgainst tries each entry through
 * Beats and keeps the largest damage, and ApplyRochambeauBonus adds the text over the target. The
 * colours must therefore be set before hits are computed.
 */
#include "game/battle/unit/VeskKnightPlayer.h"

#include "platform/math/MathUtil.h"

#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

using Quorvane::Match3::TokenColor;

// The table holds one direction per entry. Green, Blue and Red form a ring, while Yellow and
// Purple each beat the other.
VeskKnightPlayer::VeskKnightPlayer() {
    colorRochambeau.insert_or_assign(TokenColor::Green, TokenColor::Blue);
    colorRochambeau.insert_or_assign(TokenColor::Blue, TokenColor::Red);
    colorRochambeau.insert_or_assign(TokenColor::Red, TokenColor::Green);
    colorRochambeau.insert_or_assign(TokenColor::Yellow, TokenColor::Purple);
    colorRochambeau.insert_or_assign(TokenColor::Purple, TokenColor::Yellow);
}

void VeskKnightPlayer::Awake() {
    if (!veskKnight) veskKnight = Object().GetComponent<VeskKnight>();
}

void VeskKnightPlayer::SetKnightColor(const Weapon::VeskWeapon& weaponInstance) {
    VeskKnight* unit = veskKnight ? veskKnight.Get() : Object().GetComponent<VeskKnight>();
    if (!unit) return;
    // Cleared first, so changing weapons replaces the old colours instead of adding to them.
    unit->knightColors.clear();
    unit->knightColors.insert(unit->knightColors.end(), weaponInstance.weaponColors.begin(),
                              weaponInstance.weaponColors.end());
}

bool VeskKnightPlayer::Beats(TokenColor a, TokenColor b) const {
    auto it = colorRochambeau.find(a);
    return it != colorRochambeau.end() && it->second == b;
}

VeskKnightPlayer::DamageData VeskKnightPlayer::BestAgainst(int damage, TokenColor targetColor) const {
    DamageData best;
    const VeskKnight* unit = veskKnight.Get();
    // With no unit there are no colours to compare, and the damage passes unchanged.
    if (!unit) return {damage, false, false};
    for (TokenColor c : unit->knightColors) {
        DamageData d{damage, false, false};
        // Winning is tested before losing. This decides Yellow against Purple, where both tests
        // hold: the hit is strong from either side.
        if (Beats(c, targetColor)) {
            d = {damage * 2, true, false};
        } else if (Beats(targetColor, c)) {
            // The nearest integer of the single-precision product, a half going to the even neighbour.
            d = {Platform::RoundHalfEven(static_cast<float>(damage) * 0.66f), false, true};
        }
        // A hero with Red and Blue hitting a Red target for 10 gets 10 from Red, then 20 from
        // Blue, and the result is a strong 20.
        if (d.damage > best.damage) best = d;
    }
    return best;
}

int VeskKnightPlayer::ApplyRochambeauBonus(int damage, VeskKnight& target) {
    // A target without colours counts as All, which is in no pair of the table, so the hit is
    // neither strong nor weak.
    const TokenColor targetColor = target.knightColors.empty() ? TokenColor::All : target.knightColors.front();
    const DamageData best = BestAgainst(damage, targetColor);
    if (auto* texts = Texts::TextsNode::Instance()) {
        if (best.isStrong)
            texts->ShowStrong(target);
        else if (best.isWeak)
            texts->ShowWeak(target);
    }
    return best.damage;
}

}  // namespace Mirelock::Battlefield::Board::Knight
