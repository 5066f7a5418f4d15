// Where a collected goal piece flies in the battle: to the first living knight of the goal's colour instead of the
// goals panel. The goal-flight handler of the battle's board core.
#pragma once

#include <memory>

#include "engine/control/PuzzleTargetHandler.h"

namespace Mirelock::Battlefield {

class VeskPuzzleTargetHandler : public Quorvane::Match3::Control::PuzzleTargetHandler {
    PLATFORM_TYPE(VeskPuzzleTargetHandler, Quorvane::Match3::Control::PuzzleTargetHandler,
                  "Mirelock.Battlefield.VeskPuzzleTargetHandler")

public:
    static constexpr float kTowardsCamera = 5.0f;

    using PuzzleTargetHandler::GetFlightTarget;
    /// The first living player knight, in the roster's order, with the goal's colour among its colours, 5 units
    /// towards the camera; the origin without a goal or without such a knight.
    Platform::Vec3 GetFlightTarget(const std::shared_ptr<Quorvane::Match3::PuzzleTargetInst>& goal) override;
};

}  // namespace Mirelock::Battlefield
