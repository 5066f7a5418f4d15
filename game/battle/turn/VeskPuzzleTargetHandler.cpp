/*
 * Picks the knight a collected goal piece flies to by walking the roster's living knights and
 * stopping at the first match.
 */
#include "game/battle/turn/VeskPuzzleTargetHandler.h"

#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"

namespace Mirelock::Battlefield {

Platform::Vec3 VeskPuzzleTargetHandler::GetFlightTarget(
    const std::shared_ptr<Quorvane::Match3::PuzzleTargetInst>& goal) {
    const Platform::Vec3 origin{0.0f, 0.0f, 0.0f};
    // A null goal leaves references null and so waves null, which returns the origin before the
    // loop reads the goal's colour.
    VeskReferences* references = goal ? VeskReferences::Instance() : nullptr;
    const VeskKnightsWaveHandler* waves = references ? references->veskKnightsWaveHandler.Get() : nullptr;
    if (!waves) return origin;
    for (Board::Knight::VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights))
        if (knight->ContainsColor(goal->tokenColor))
            return knight->Object().Node().Position() - Platform::Vec3{0.0f, 0.0f, kTowardsCamera};
    return origin;
}

}  // namespace Mirelock::Battlefield
