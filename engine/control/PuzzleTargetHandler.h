// Where a collected piece flies to, and the lookup of a live goal by kind and colour.
// Owned by the controls subsystem; the flight target is the goal's icon in the core's goals panel.
#pragma once

#include <memory>

#include "engine/core/IGoalsPanel.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

class PuzzleTargetHandler : public Platform::SceneComponent, public IPuzzleTargetHandler {
    PLATFORM_TYPE(PuzzleTargetHandler, Platform::SceneComponent, "Quorvane.Match3.Control.PuzzleTargetHandler")

public:
    Platform::Ref<M3Core> m3Core;

    // The first live goal of the type whose colour matches; All matches any colour.
    std::shared_ptr<PuzzleTargetInst> GetPuzzleTargetInstByType(PuzzleTargetType type, TokenColor color) override {
        M3Core* core = m3Core ? m3Core.Get() : M3Core::Instance();
        if (!core) return nullptr;
        for (const auto& target : core->targets) {
            if (!target || target->Type() != type) continue;
            if (color == TokenColor::All || target->tokenColor == color) return target;
        }
        return nullptr;
    }

    Platform::Vec3 GetFlightTarget(PuzzleTargetType type, TokenColor color) override {
        return GetFlightTarget(GetPuzzleTargetInstByType(type, color));
    }

    // The goal's icon in the goals panel, lifted 5 toward the viewer; the world origin when it has none.
    virtual Platform::Vec3 GetFlightTarget(const std::shared_ptr<PuzzleTargetInst>& goal) {
        M3Core* core = m3Core ? m3Core.Get() : M3Core::Instance();
        IGoalsPanel* panel = core ? core->UITargets() : nullptr;
        Platform::SceneObject* icon = panel && goal ? panel->GetGOByPuzzleTargetType(goal.get()) : nullptr;
        if (!icon) return Platform::Vec3{0.0f, 0.0f, 0.0f};
        return icon->Node().Position() - Platform::Vec3{0.0f, 0.0f, 5.0f};
    }

protected:
    void Awake() override {
        if (!m3Core) m3Core = Object().GetComponent<M3Core>();
    }
};

}  // namespace Quorvane::Match3::Control
