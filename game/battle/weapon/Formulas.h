// The battle's damage formula: points spent on one attack scale the weapon's attack between once and twice, along the
// designer's damage curve. Static.
#pragma once

namespace Platform {
class ValueCurve;
}

namespace Mirelock::Battlefield::Board::Knight::Weapon {

class Formulas {
public:
    /// lerp(attack, 2 x attack, curve(clamp01((points - 3) / 37))), truncated; the curve is the card node's
    /// damageOverPoints (a straight 0..1 line without a node).
    static int CalculateDamageNew(int points, int attack);
    static int CalculateDamageNew(int points, int attack, const Platform::ValueCurve& damageOverPoints);
};

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
