/*
 * Turns the enemy power of the save's location into a unit's health, attack and souls. Start and
 * the unit both go through EnsureStats, so whichever comes first does the work and the other
 * changes nothing. The health goes to the VeskKnight beside this part, while the attack and souls
 * stay here. Names, soul flight and the death event are small services for the rest of the battle.
 */
#include "game/battle/enemy/VeskInsect.h"

#include "game/battle/enemy/VeskChest.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

namespace {

constexpr float kVarScale = 10.0f;
constexpr int kAttackShare = 12;
constexpr float kSoulsDivider = 800.0f;
constexpr float kSoulsFactor = 1.3f;

}  // namespace

void VeskInsect::Awake() {
    if (!veskKnight) veskKnight = Object().GetComponent<VeskKnight>();
}

void VeskInsect::Start() {
    EnsureStats();
}

void VeskInsect::OnDestroy() {
    VeskKnight* unit = veskKnight.Get();
    VeskKnightProgressBar* bar = unit ? unit->progressBar.Get() : nullptr;
    // Only a bar without a parent is destroyed here; one still under a parent is left to that
    // parent.
    if (bar && !bar->Object().Parent()) Platform::Engine::Instance().Destroy(&bar->Object());
}

void VeskInsect::EnsureStats() {
    if (_statsSet || isEditorMode) return;
    SetStats();
}

std::string VeskInsect::Name() const {
    return Object().Name();
}

int VeskInsect::CurrentEnemyPower() {
    auto* cards = App::Node::Nodes::Cards();
    auto save = App::Json::Persistence::Save();
    // Default settings stand in when there is no cards node; the object must live as long as the
    // reference below.
    const App::AssetsCollections::StatsSettings fresh;
    const auto& settings = cards ? cards->statsSettings : fresh;
    if (save && save->location) return UI::CardUI::VeskCardNode::GetEnemyPowerAtLocation(*save->location, settings);
    return 10;
}

void VeskInsect::SetStats() {
    auto* cards = App::Node::Nodes::Cards();
    const App::AssetsCollections::StatsSettings fresh;
    SetStats(CurrentEnemyPower(), (cards ? cards->statsSettings : fresh).globalHealthMultiplier);
}

void VeskInsect::SetStats(int enemyPower, float globalHealthMultiplier) {
    // Set here rather than in EnsureStats, so stats given directly with a chosen power are not
    // overwritten when Start runs.
    _statsSet = true;
    Max_value = enemyPower;
    const float p = static_cast<float>(enemyPower);
    // Truncated once here and again after the multiplier: power 75 with healthVar 5 gives 37.5, so
    // 37, and a multiplier of 1.5 makes 55.5, so 55.
    const int health = Platform::TruncToInt(Platform::Lerp(0.0f, p, healthVar / kVarScale));
    int maxHP = Platform::TruncToInt(globalHealthMultiplier * static_cast<float>(health));
    soulsCost = GetSoulsCost(enemyPower);
    // Power 100 with attackVar 5 gives half of 8.33, so an attack of 4.
    Attack = Platform::TruncToInt(Platform::Lerp(0.0f, p / static_cast<float>(kAttackShare), attackVar / kVarScale));
    // The boss multiplies its health with its kind's factor; the chest of the last wave falls at one hit.
    if (auto* boss = Object().GetComponent<BossHealthFactor>()) maxHP *= Platform::TruncToInt(boss->HealthMultiplier());
    // Has to follow the boss factor, so that a chest ends at 1 whatever was multiplied before.
    if (Object().GetComponent<VeskChest>()) maxHP = 1;
    // Looks the unit up itself when the reference is unset, since stats can be asked for before
    // Awake has filled it.
    if (VeskKnight* unit = veskKnight ? veskKnight.Get() : Object().GetComponent<VeskKnight>()) unit->maxHP = maxHP;
}

int VeskInsect::GetSoulsCost(int enemyPower) const {
    const float raw = (healthVar + attackVar) * static_cast<float>(enemyPower) / kSoulsDivider;
    // Both roundings count: vars of 5 and 5 at power 200 give 2.5, which goes to the even 2, and 2
    // x 1.3 = 2.6 gives 3 souls.
    return Platform::RoundHalfEven(static_cast<float>(Platform::RoundHalfEven(raw)) * kSoulsFactor);
}

Platform::TweenHandle VeskInsect::SoulFlight(int souls) {
    if (SoulFlightHook) return SoulFlightHook(*this, souls);
    // A call with no delay still returns a handle, so the caller can wait on it just as on a real
    // flight.
    return Platform::Tweens::DelayedCall(0.0f, {});
}

void VeskInsect::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "healthVar", healthVar);
    ReadValue(d, "attackVar", attackVar);
    ReadValue(d, "color", color);
    ReadValue(d, "isEditorMode", isEditorMode);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
