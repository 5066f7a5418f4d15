// Where a collected piece flies to, and the lookup of a live goal by kind and colour.
// Owned by the controls subsystem; the lookup is final, the flight target is the origin until the goals panel lands.
#pragma once

#include <memory>

#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

class PuzzleTargetHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(PuzzleTargetHandler, Platform::SceneComponent, "Quorvane.Match3.Control.PuzzleTargetHandler")

public:
    Platform::Ref<M3Core> m3Core;

    // The first live goal of the type whose colour matches; All matches any colour.
    std::shared_ptr<PuzzleTargetInst> GetPuzzleTargetInstByType(PuzzleTargetType type, TokenColor color) {
        M3Core* core = m3Core ? m3Core.Get() : M3Core::Instance();
        if (!core) return nullptr;
        for (const auto& target : core->targets) {
            if (!target || target->Type() != type) continue;
            if (color == TokenColor::All || target->tokenColor == color) return target;
        }
        return nullptr;
    }

    Platform::Vec3 GetFlightTarget(PuzzleTargetType type, TokenColor color) {
        return GetFlightTarget(GetPuzzleTargetInstByType(type, color));
    }

    // The origin until the goals panel can name the goal's item.
    virtual Platform::Vec3 GetFlightTarget(const std::shared_ptr<PuzzleTargetInst>& goal) {
        (void)goal;
        return Platform::Vec3{0.0f, 0.0f, 0.0f};
    }

protected:
    void Awake() override {
        if (!m3Core) m3Core = Object().GetComponent<M3Core>();
    }
};

}  // namespace Quorvane::Match3::Control
