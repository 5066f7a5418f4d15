// The wide bar block of a boss, which flies to the top of the battlefield when it starts and halves with a tween,
// and the unit part that names a bar block template of its own. BossProgressBar is a component of the boss's bar
// block beside its VeskKnightProgressBar; SpecialProgressBar sits on the unit template.
#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteDrawer;
}

namespace Mirelock::Battlefield::Board::Knight {

class DrawOrderGroup;
class VeskKnight;

class BossProgressBar : public Platform::SceneComponent {
    PLATFORM_TYPE(BossProgressBar, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.BossProgressBar")

public:
    static constexpr float kScaleTime = 1.0f;
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kStartBackWidth = 11.52f;
    static constexpr float kStartBarWidth = 1.162f;
    static inline const Platform::Vec3 kTopPosition{0.0f, 837.0f, -1.0f};
    static inline const char* const kUnitsRoot = "KnightsRoot";

    Platform::Ref<Platform::SpriteDrawer> bg, bg2, fg;  // sliced sprites whose drawn widths tween
    Platform::Ref<DrawOrderGroup> sortingGroup;

    /// Three 1 s tweens of the drawn widths of bg, bg2 and fg; the answer is fg's.
    Platform::Tween ScaleTo(float backWidth, float secondBackWidth, float frontWidth);
    /// ScaleTo with half of each sprite's current width.
    Platform::Tween Half();

    // The template names its sprites "Back" (anywhere below), "Health/BG" and "Health/BG/FG" unless set.
    void Awake() override;

protected:
    /// Grows to its start widths, moves under the units' root and flies to the top; there its order becomes 1.
    void Start() override;
    /// Away from its unit the bar would outlive it: it goes once the unit is destroyed.
    void Update() override;

private:
    Platform::Ref<VeskKnight> _unit;
    bool _hasUnit = false;
};

class SpecialProgressBar : public Platform::SceneComponent {
    PLATFORM_TYPE(SpecialProgressBar, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.SpecialProgressBar")

public:
    Platform::ObjectTemplate progressBarTemplate;

    /// Reads "progressBarTemplate".
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Board::Knight
