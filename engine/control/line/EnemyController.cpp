/*
 * Tracks one enemy's health from its level-based start to its death and hands damage past zero to
 * the line control. Health changes go through SetHealth, which updates the label and tells
 * listeners, so a hit, a reset and leftover damage look alike to them. Init has to set MaxHealth
 * before Clear can fill the health. PutFirstOnSpot moves the queue's front enemy to the spot and
 * feeds the leftover back into Damage.
 */
#include "engine/control/line/EnemyController.h"

#include <algorithm>
#include <cstddef>

#include "engine/control/line/GameBalance.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/FxUtils.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

namespace {

constexpr int kFirstPhaseHealth = 1500;

}  // namespace

const std::array<int, 9> EnemyController::BaseMaxHealthIncrements{6, 10, 40, 30, 30, 25, 25, 40, 40};

void EnemyController::Awake() {
    if (!HealthText)
        if (Platform::SceneObject* text = Object().FindChild("HealthText"))
            HealthText = text->GetComponent<Platform::TextLabel>();
}

// Level 60 is in phase 3, so entries 1 and 2 are added: 1500 + 10 + 40 = 1550. Phase 1 adds
// nothing, and the sum stops growing at 1740 in phase 9.
int EnemyController::BaseMaxHealth(int level) {
    const int phase = GameBalance::GetPhase(level);
    int health = kFirstPhaseHealth;
    // Phases past the table (levels from 410 on) keep the last phase's health.
    const int last = std::min(phase - 1, static_cast<int>(BaseMaxHealthIncrements.size()) - 1);
    for (int k = 1; k <= last; ++k) health += BaseMaxHealthIncrements[static_cast<std::size_t>(k)];
    return health;
}

void EnemyController::Init(int level) {
    MaxHealth = GetMaxHealth(level);
}

float EnemyController::GetEstimatedPointsValue(int level) const {
    return EstimateValueMultiplier() * static_cast<float>(GetMaxHealth(level));
}

// The value is not clamped: a killing hit can store, show and raise a number below zero. The field
// is written first, so a listener that reads Health() gets the new value.
void EnemyController::SetHealth(int value) {
    _health = value;
    if (HealthText) HealthText->SetText(std::to_string(value));
    HealthChanged.Raise(this, value);
}

void EnemyController::SetPoints(int points) {
    _points = points;
    Platform::Log::Info("points = " + std::to_string(points));
}

void EnemyController::Damage(int dmg) {
    const int before = _health;
    SetHealth(before - dmg);
    if (_health > 0) return;
    Utils::FxUtils::ShowFloatingText("Monster dead", Object().Node().Position());
    Died.Raise(this);
    // With 30 health, a hit of 100 leaves -70 and passes 70 on; an exact kill passes 0.
    const int leftover = before < dmg ? dmg - before : 0;
    if (LineControl* line = LineControl::Instance()) line->KillEnemy(this, leftover);
}

void EnemyController::Clear() {
    SetHealth(MaxHealth);
    Object().SetActive(false);
}

void EnemyController::LoadArgs(const JsonTargetArgs& args) {
    // A missing, zero or negative entry keeps the points already set, which matches GetArgs
    // leaving such points out.
    if (const int* points = args.ints.get("points"); points && *points > 0) _points = *points;
}

JsonTargetArgs EnemyController::GetArgs() const {
    JsonTargetArgs args;
    args.strings["type"] = std::string(Type().name);
    if (_points > 0) {
        args.ints["points"] = _points;
        Platform::Log::Info("ADD points");
    }
    return args;
}

void EnemyController::PutFirstOnSpot(const std::vector<EnemyController*>& enemies, int leftDmg,
                                     Platform::SceneObject* spot) {
    if (spot) {
        // The spot's old occupants go, but never an enemy still in the queue.
        std::vector<Platform::SceneObject*> doomed;
        // Children are gathered first and destroyed after the walk, so the list is not changed
        // while it is being read.
        for (const auto& child : spot->Children()) {
            auto* enemy = child->GetComponent<EnemyController>();
            if (!enemy || std::find(enemies.begin(), enemies.end(), enemy) == enemies.end())
                doomed.push_back(child.get());
        }
        for (Platform::SceneObject* child : doomed) Platform::Engine::Instance().Destroy(child);
    }
    if (enemies.empty()) return;
    EnemyController* first = enemies.front();
    first->Object().SetActive(true);
    if (spot) {
        first->Object().SetParent(spot, false);
        first->Node().SetLocalPosition(Platform::Vec3{});
    }
    // Also runs with 0 left over; for a living enemy that just rewrites the health and raises
    // HealthChanged.
    first->Damage(leftDmg);
}

}  // namespace Quorvane::Match3::Control
