/*
 * Computes attack damage from the points spent and the weapon's attack. The short overload picks
 * the curve and passes it to the other one, which does the arithmetic.
 */
#include "game/battle/weapon/Formulas.h"

#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/resources/ValueCurve.h"

namespace Mirelock::Battlefield::Board::Knight::Weapon {

namespace {

constexpr int kFreePoints = 3;     // points that buy no bonus
constexpr float kPointsSpan = 37;  // from 3 to 40 points the bonus grows to its full value

}  // namespace

int Formulas::CalculateDamageNew(int points, int attack, const Platform::ValueCurve& damageOverPoints) {
    // With an attack of 10 and a straight curve, 3 points or fewer give 10, 22 points give t =
    // 19/37, about 0.51, and so 15 after truncation, and 40 or more give 20.
    const float t = Platform::Clamp01(static_cast<float>(points - kFreePoints) / kPointsSpan);
    const float c = damageOverPoints.Evaluate(t);
    return Platform::TruncToInt(Platform::Lerp(static_cast<float>(attack), 2.0f * static_cast<float>(attack), c));
}

int Formulas::CalculateDamageNew(int points, int attack) {
    // The engine is checked first because the nodes are looked up only while one exists; otherwise
    // the straight line is used.
    if (Platform::Engine::Exists())
        if (auto* cards = App::Node::Nodes::Cards())
            return CalculateDamageNew(points, attack, cards->damageSettings.damageOverPoints);
    static const Platform::ValueCurve linear = Platform::ValueCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    return CalculateDamageNew(points, attack, linear);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Weapon
