#include "game/battle/status/UnitStatuses.h"

#include <algorithm>
#include <limits>

#include "game/battle/field/VeskBoard.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics {

namespace {

void ShowOverUnit(const VeskKnight& unit, const std::string& text) {
    App::Utils::TextUtils::ShowTextOverKnight(unit.Object(), text, 1.0f);
}

}  // namespace

// ---- UMUtils --------------------------------------------------------------------------------------------------------

void UMUtils::DestroyStatusObject(Platform::SceneComponent& status) {
    Platform::Engine::Instance().Destroy(&status.Object());
}

void UMUtils::PlayMagicSoundInMainScenes() {
    if (!Platform::Engine::Exists()) return;
    if (Platform::Engine::Instance().ActiveScene().Name().find("Main") == std::string::npos) return;
    auto* vesk = App::Node::Nodes::GetVesk();
    auto* audio = App::Audio::AudioManager::Instance();
    if (vesk && audio) audio->PlayOneShot(vesk->magicSound, 1.0f);
}

// ---- UnitStatus -----------------------------------------------------------------------------------------------------

void UnitStatus::OnEnable() {
    if (!veskKnight)
        if (Platform::SceneObject* parent = Object().Parent()) veskKnight = parent->GetComponent<VeskKnight>();
    VeskKnight* unit = veskKnight.Get();
    if (!unit) return;  // placed without a unit: nothing to act on
    _attachedTo = veskKnight;
    Attach(*unit);
    KeepSingle();
}

void UnitStatus::OnDisable() {
    // A unit destroyed together with its statuses may already be gone.
    if (VeskKnight* unit = _attachedTo.Get()) Detach(*unit);
    _attachedTo = {};
}

void UnitStatus::DestroySelf() {
    Platform::Engine::Instance().Destroy(&Object());
}

void UnitStatus::Leave(std::vector<Platform::Ref<Platform::SceneObject>>& list, const Platform::SceneObject& me) {
    std::erase_if(
        list, [&me](const Platform::Ref<Platform::SceneObject>& entry) { return entry.Get() == &me || !entry.Get(); });
}

// ---- AbsorbingShield ------------------------------------------------------------------------------------------------

int AbsorbingShield::Apply(int incomingDamage) {
    App::Audio::Sounds::Play(stoneImpactSound);
    const long long previous = accumulatedDamage;
    accumulatedDamage += incomingDamage;
    if (VeskKnight* unit = veskKnight.Get()) ShowOverUnit(*unit, "Shielded! " + std::to_string(incomingDamage));
    if (accumulatedDamage >= shieldValue) destroyMark = true;
    const long long passed = previous + incomingDamage - shieldValue;
    return static_cast<int>(std::clamp<long long>(passed, 0, std::numeric_limits<int>::max()));
}

void AbsorbingShield::Update() {
    if (destroyMark) DestroySelf();
}

void AbsorbingShield::Attach(VeskKnight& unit) {
    unit.shields.push_back(Me());
}
void AbsorbingShield::Detach(VeskKnight& unit) {
    Leave(unit.shields, Object());
}
void AbsorbingShield::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

void AbsorbingShield::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "shieldValue", shieldValue);
    ReadSound(d, "stoneImpactSound", stoneImpactSound);
}

// ---- BubbleShield ---------------------------------------------------------------------------------------------------

int BubbleShield::Apply(int) {
    App::Audio::Sounds::Play(stoneImpactSound);
    if (VeskKnight* unit = veskKnight.Get()) ShowOverUnit(*unit, "0");
    return 0;
}

void BubbleShield::Awake() {
    if (!bubble) bubble = Object().FindChild(_bubbleName);
}

void BubbleShield::Start() {
    StartRoutine(GrowBubble());
}

Platform::FrameRoutine BubbleShield::GrowBubble() {
    co_await Platform::WaitSeconds(kGrowDelay);
    if (Platform::SceneObject* b = bubble.Get()) b->Node().SetLocalScale(1.0f);
}

void BubbleShield::Attach(VeskKnight& unit) {
    unit.shields.push_back(Me());
    _projectileToken = unit.TakeDamageByProjectileEvent.Subscribe([this] { DestroySelf(); });
    _beforeDamageToken = unit.BeforeDamageEvent.Subscribe([] {});
}
void BubbleShield::Detach(VeskKnight& unit) {
    Leave(unit.shields, Object());
    unit.TakeDamageByProjectileEvent.Unsubscribe(std::exchange(_projectileToken, 0));
    unit.BeforeDamageEvent.Unsubscribe(std::exchange(_beforeDamageToken, 0));
}
void BubbleShield::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

void BubbleShield::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadSound(d, "stoneImpactSound", stoneImpactSound);
    ReadValue(d, "bubble", _bubbleName);
}

// ---- Poison ---------------------------------------------------------------------------------------------------------

void Poison::Awake() {
    if (!poisonIcon) poisonIcon = Object().FindChild(_iconName);
}

void Poison::Start() {
    if (VeskKnight* unit = veskKnight.Get()) unit->TakeDamageByProjectile(poisonValue);
}

void Poison::OnUnitTurnEnded() {
    VeskKnight* unit = veskKnight.Get();
    if (!unit) return;
    Platform::SceneComponent* runner = unit->board.Get();
    if (!runner) runner = unit;
    runner->StartRoutine(unit->TakeDamage(poisonValue, poisonIcon, {}));
}

void Poison::Attach(VeskKnight& unit) {
    _turnToken = unit.MyNextTurnEvent.Subscribe([this] { OnUnitTurnEnded(); });
}
void Poison::Detach(VeskKnight& unit) {
    unit.MyNextTurnEvent.Unsubscribe(std::exchange(_turnToken, 0));
}
void Poison::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

void Poison::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadValue(d, "poisonValue", poisonValue);
    ReadValue(d, "poisonIcon", _iconName);
}

// ---- Stun, AttackMagnet ---------------------------------------------------------------------------------------------

void Stun::Attach(VeskKnight& unit) {
    unit.stunners.push_back(Me());
}
void Stun::Detach(VeskKnight& unit) {
    Leave(unit.stunners, Object());
}
void Stun::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

void AttackMagnet::Attach(VeskKnight& unit) {
    unit.attackMagnets.push_back(Me());
}
void AttackMagnet::Detach(VeskKnight& unit) {
    Leave(unit.attackMagnets, Object());
}
void AttackMagnet::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

// ---- IncreaseDamage -------------------------------------------------------------------------------------------------

int IncreaseDamage::Apply(int incomingDamage) {
    return static_cast<int>(multiplier * static_cast<float>(incomingDamage));
}

void IncreaseDamage::Attach(VeskKnight& unit) {
    unit.damageBoosters.push_back(Me());
}
void IncreaseDamage::Detach(VeskKnight& unit) {
    Leave(unit.damageBoosters, Object());
}
void IncreaseDamage::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

void IncreaseDamage::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "multiplier", multiplier);
}

// ---- AddHP ----------------------------------------------------------------------------------------------------------

void AddHP::OnGameTurnStart() {
    if (VeskKnight* unit = veskKnight.Get()) unit->Heal(static_cast<int>(unit->maxHP / 10.0));
}

void AddHP::Attach(VeskKnight&) {
    _turnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { OnGameTurnStart(); });
}
void AddHP::Detach(VeskKnight&) {
    PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(std::exchange(_turnToken, 0));
}
void AddHP::KeepSingle() {
    UMUtils::EnforceSingeInstance(this, Object().Parent());
}

// ---- the lifetime counters ------------------------------------------------------------------------------------------

void DestroyInTurns::OnEnable() {
    _turnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { OnGameTurnStart(); });
}
void DestroyInTurns::OnDisable() {
    PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(std::exchange(_turnToken, 0));
}
void DestroyInTurns::OnGameTurnStart() {
    if (--turns <= 0) Platform::Engine::Instance().Destroy(&Object());
}
void DestroyInTurns::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "turns", turns);
}

void DestroyInKnightTurns::Attach(VeskKnight& unit) {
    _turnToken = unit.MyNextTurnEvent.Subscribe([this] { OnUnitTurnEnded(); });
}
void DestroyInKnightTurns::Detach(VeskKnight& unit) {
    unit.MyNextTurnEvent.Unsubscribe(std::exchange(_turnToken, 0));
}
void DestroyInKnightTurns::OnUnitTurnEnded() {
    if (--turns <= 0) DestroySelf();
}
void DestroyInKnightTurns::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "turns", turns);
}

void RegisterStatusComponents() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<AbsorbingShield>();
    ComponentRegistry::Register<BubbleShield>();
    ComponentRegistry::Register<Poison>();
    ComponentRegistry::Register<Stun>();
    ComponentRegistry::Register<IncreaseDamage>();
    ComponentRegistry::Register<AttackMagnet>();
    ComponentRegistry::Register<AddHP>();
    ComponentRegistry::Register<DestroyInTurns>();
    ComponentRegistry::Register<DestroyInKnightTurns>();
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics
