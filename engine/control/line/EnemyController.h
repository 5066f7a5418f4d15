// An enemy of the line mode: health that grows with the puzzle's level phase, a points value for the queue
// generator, and the damage of popped tokens while it stands on the enemy spot. Made from the mode's templates;
// the line control keeps the live ones in its queue.
#pragma once

#include <array>
#include <vector>

#include "engine/core/PuzzleTarget.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3::Control {

class EnemyController : public Platform::SceneComponent {
    PLATFORM_TYPE(EnemyController, Platform::SceneComponent, "Quorvane.Match3.Control.EnemyController")

public:
    /// Health added by each phase from the second on (entry 0 is not used).
    static const std::array<int, 9> BaseMaxHealthIncrements;

    // ---- fields, in declared order ----
    int _points = 0;
    /// Shows the health; "HealthText" in the template.
    Platform::TextLabel* HealthText = nullptr;
    int MaxHealth = 0;
    int _health = 0;

    /// Raised with the new health whenever it is written.
    Platform::Event<EnemyController*, int> HealthChanged;
    /// Raised once when a hit takes the health to 0 or below, before the queue moves on.
    Platform::Event<EnemyController*> Died;

    // ---- kinds override these, in slot order ----
    virtual float EstimateValueMultiplier() const { return 1.0f; }
    virtual int GetMaxHealth(int level) const { return BaseMaxHealth(level); }
    virtual void Init(int level);
    /// Damage factor of lines of the colour against this enemy.
    virtual float GetColorMultiplier(TokenColor) const { return 1.0f; }
    virtual void LoadArgs(const JsonTargetArgs& args);
    /// "type" the kind's class name, "points" when above 0.
    virtual JsonTargetArgs GetArgs() const;
    virtual void OnClickInUI() {}

    /// 1500 plus the increments of the phases before the level's phase; phases past the table add nothing more.
    static int BaseMaxHealth(int level);
    float GetEstimatedPointsValue(int level) const;

    int Health() const { return _health; }
    void SetHealth(int value);
    int Points() const { return _points; }
    void SetPoints(int points);
    /// Takes the hit; at 0 or below the enemy leaves the queue and the damage past its health goes on to the next.
    void Damage(int dmg);
    /// Full health, hidden.
    void Clear();

    /// The enemy spot's rule: the first enemy of the queue is shown (activated) under `spot` (when given) and takes
    /// the damage left over from the one before it. Children of the spot that are not in the queue are removed.
    static void PutFirstOnSpot(const std::vector<EnemyController*>& enemies, int leftDmg, Platform::SceneObject* spot);

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3::Control
