// The enemy part of a battle unit: its strength from the battle's location (health, attack), its colour, and the
// souls it drops. A component on every enemy template, beside its VeskKnight; an enemy's kind parts sit beside it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/TokenColor.h"
#include "engine/goals_ui/SmallHelpers.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Board::Knight::Enemy {

// What the boss part offers the enemy's stats: its health factor (truncated before it multiplies). The boss kind
// implements it.
class BossHealthFactor {
public:
    virtual ~BossHealthFactor() = default;
    virtual float HealthMultiplier() const = 0;
};

class VeskInsect : public Platform::SceneComponent, public Quorvane::Match3::Utils::ExtensionMethods::IHasName {
    PLATFORM_TYPE(VeskInsect, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.Enemy.VeskInsect")

public:
    Platform::Ref<VeskKnight> veskKnight;
    float healthVar = 5;  // 0..10: share of the enemy power as health
    float attackVar = 5;  // 0..10: share of a twelfth of it as attack
    Quorvane::Match3::TokenColor color = Quorvane::Match3::TokenColor::Red;
    int soulsCost = 0;
    int Max_value = 0;  // the enemy power it was made with
    int Attack = 0;     // damage of each of its hits
    bool isEditorMode = false;
    /// Raised when the enemy dies.
    Platform::Event<VeskInsect*> EnemyDiedEvent;

    /// Where the souls fly: the drop of the coin effect; unset, the flight is instant.
    static inline std::function<Platform::TweenHandle(VeskInsect&, int souls)> SoulFlightHook;

    /// SetStats unless it ran already or the enemy is in editor mode; the unit asks for it before it sets its health.
    void EnsureStats();
    /// From the save location's enemy power P: maxHP = trunc(globalHealthMultiplier x trunc(lerp(0, P, health / 10))),
    /// Attack = trunc(lerp(0, P / 12, attack / 10)), souls; a boss multiplies its health, a chest has 1.
    void SetStats();
    /// The enemy power of the save's current location (10 without a save or location).
    static int CurrentEnemyPower();
    void SetStats(int enemyPower, float globalHealthMultiplier);
    /// nearest(nearest((healthVar + attackVar) x P / 800) x 1.3), halves to the even neighbour.
    int GetSoulsCost(int enemyPower) const;
    /// The souls' flight to the counter; the death waits for it.
    Platform::TweenHandle SoulFlight(int souls);
    void InvokeEnemyDiedEvent() { EnemyDiedEvent.Raise(this); }
    std::string Name() const override;

    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    // A progress bar moved out of the unit goes with the enemy part.
    void OnDestroy() override;

private:
    bool _statsSet = false;
};

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
