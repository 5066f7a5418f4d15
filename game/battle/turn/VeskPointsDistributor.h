// Turns what pops on the match-3 board into battle points: every living player knight earns points (and a mana share)
// for the popped tokens that suit its weapon, spent in its next action, and the first popped token fires the arrow of
// its colour. Also the two "in flight" sets the turn waits for: colour dust and projectiles. Scene components of the
// battle scene.
#pragma once

#include <memory>
#include <unordered_set>

#include "engine/control/PopTokensHandler.h"
#include "game/battle/turn/KnightValues.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
}
namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Mirelock::Battlefield {

class VeskKnightsWaveHandler;

class VeskPointsDistributor : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskPointsDistributor, Platform::SceneComponent, "Mirelock.Battlefield.VeskPointsDistributor")

public:
    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    KnightValues pointsMap;  // points earned since the last units' turn
    KnightValues mpMap;      // mana share earned since then (not applied)
    bool disableArrows = false;
    int totalTokens = 0;
    float avgTokens = 0;
    int count = 1;  // 1 at start, + 1 per game turn

    void Clear();
    /// Every living player knight gets an entry 0 in both maps where it has none.
    void Init();
    /// One pop of the board: the arrow of its first token, then each living knight's weapon scores every token.
    void OnPopTokens(Quorvane::Match3::Control::PopContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The arrow equipped for the first token's colour flies north from its cell; none when no arrow is equipped.
    void FireArrowOf(const Quorvane::Match3::AbstractToken& first);

    Platform::EventToken _popToken = 0;
    Platform::EventToken _turnToken = 0;
};

// Colour dust in flight from popped tokens to the knights: one sphere per popped coloured token and living knight of
// that colour (a larger white one for a neutral weapon's knight otherwise); the turn waits while any flies.
class ColorDustHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ColorDustHandler, Platform::SceneComponent, "Mirelock.Battlefield.ColorDustHandler")

public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kNeutralSphereSize = 15.0f;
    static constexpr float kTowardsCamera = 5.0f;

    Platform::Ref<VeskKnightsWaveHandler> knightsWaveHandler;
    std::unordered_set<Platform::SceneObject*> colorDust;  // the spheres in flight

    bool ShouldWait() const { return !colorDust.empty(); }
    /// Empties the set without destroying the spheres.
    void Clear() { colorDust.clear(); }
    /// Nothing for a token without colour.
    void OnTokenPopped(Quorvane::Match3::AbstractToken* token);
    /// Sends the token's spheres off to the knights.
    void CheckColor(const Quorvane::Match3::AbstractToken& token);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The flight of one sphere ended or was killed: it leaves the set (the handler may be gone) and is destroyed.
    static void OnSphereLanded(const Platform::Ref<ColorDustHandler>& handler, Platform::SceneObject* sphere,
                               const Platform::Ref<Platform::SceneObject>& alive);

    Platform::EventToken _clearToken = 0;
    Platform::EventToken _poppedToken = 0;
};

// The projectiles in flight (arrows, trinket shots); the turn waits while any flies.
class ProjectilesHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ProjectilesHandler, Platform::SceneComponent, "Mirelock.Battlefield.ProjectilesHandler")

public:
    std::unordered_set<Platform::SceneObject*> activeBombs;

    bool ShouldWait() const { return !activeBombs.empty(); }
};

}  // namespace Mirelock::Battlefield
