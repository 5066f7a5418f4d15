// The flash of a swoosh sprite toward an attack's target, with the boss's three-sprite and the ranged stretched
// variants, and the scene's default swoosh for characters that carry none. A Swoosh is a component on a child of
// the character (its AnimController plays it at the hit moment); SwooshTemplates is one component of the scene.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteDrawer;
}

class Swoosh : public Platform::SceneComponent {
    PLATFORM_TYPE(Swoosh, Platform::SceneComponent, "Swoosh")

public:
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kUpDownThreshold = 50.0f;  // world units of height between the swoosh and the target

    Platform::Ref<Platform::SpriteDrawer> SwooshSprite;
    Platform::Ref<Platform::SpriteDrawer> SwooshUpSprite;    // optional
    Platform::Ref<Platform::SpriteDrawer> SwooshDownSprite;  // optional
    float Time = 0.3f;                                       // the fade time

    /// The sprite to flash toward the target (none: nothing flashes).
    virtual Platform::SpriteDrawer* PickSwoosh(Platform::Vec3 targetPos, int attackNumber);
    /// Fades the picked sprite from opaque white over Time while its node moves and grows for 0.5 s; the node is
    /// back in place when the sequence ends, also after flashes that overlapped. Returns the sequence (none when no
    /// sprite was picked).
    Platform::Sequence PlaySwoosh(Platform::Vec3 targetPos, int attackNumber);

    /// Reads "Time"; the sprites are the children "Swoosh", "SwooshUp" and "SwooshDown" unless set.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

    /// Puts the sprite halfway between the target and this swoosh.
    void PutHalfway(Platform::SpriteDrawer& sprite, Platform::Vec3 targetPos) const;

private:
    // Where a sprite rests, kept while flashes of it run: a flash that starts during another one remembers this,
    // not the moved and grown placement of the first.
    struct Rest {
        const Platform::SpriteDrawer* sprite = nullptr;
        Platform::Vec3 position;
        Platform::Vec3 scale;
        int running = 0;
    };
    Rest& RestOf(Platform::SpriteDrawer& sprite);
    void OnFlashEnded(const Platform::Ref<Platform::SpriteDrawer>& sprite);
    std::vector<Rest> _rests;
};

// The boss's attacks pass 0, 1 or 2: the main, the up and the down sprite, the last laid between boss and target.
class BossSwoosh : public Swoosh {
    PLATFORM_TYPE(BossSwoosh, Swoosh, "BossSwoosh")

public:
    Platform::SpriteDrawer* PickSwoosh(Platform::Vec3 targetPos, int attackNumber) override;
};

// Always the main sprite, stretched from the swoosh toward the target.
class RangedSwoosh : public Swoosh {
    PLATFORM_TYPE(RangedSwoosh, Swoosh, "RangedSwoosh")

public:
    static constexpr float kReachShortening = 200.0f;
    RangedSwoosh() { Time = 0.3f; }
    Platform::SpriteDrawer* PickSwoosh(Platform::Vec3 targetPos, int attackNumber) override;
};

class SwooshTemplates : public Platform::SceneSingleton<SwooshTemplates> {
    PLATFORM_TYPE(SwooshTemplates, Platform::SceneComponent, "SwooshTemplates")

public:
    Platform::ObjectTemplate DefaultSwooshes;  // a template carrying a Swoosh

    /// The scene's default swoosh template; an empty template when the scene has no SwooshTemplates.
    static Platform::ObjectTemplate GetDefaultSwooshes();

    /// Reads "DefaultSwooshes" (a template).
    void Configure(const Platform::Json& description) override;
};
