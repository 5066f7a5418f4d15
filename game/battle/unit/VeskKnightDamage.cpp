// Taking damage and dying: shields, health, the damage number and the hit reaction, then the death (rewards, removal
// from the grid and the roster, the next wave, victory or defeat).
#include "engine/core/FxUtils.h"
#include "game/battle/effects/Glows.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/battle/enemy/VeskInsect.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/unit/CombatTexts.h"
#include "game/battle/unit/StatusInterfaces.h"
#include "game/battle/unit/VeskKnight.h"

#include "game/battle/effects/Glows.h"
#include "game/battle/unit/VeskKnightDamageDisplay.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/shell/AudioManager.h"
#include "game/shell/KnightAndWeaponNodes.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield::Board::Knight {

namespace {

// Seconds the dying unit takes to fade; Die waits this long before it runs the death handlers and
// destroys the object.
constexpr float kDeathFade = 0.3f;
constexpr float kPlayerDeathSoundDelay = 0.45f;

// Prefers the animator held by the AnimController and otherwise searches the children, inactive
// ones included. The result can be null, so callers test it before setting a trigger.
Platform::AnimationPlayer* AnimationOf(const VeskKnight& unit) {
    if (AnimController* controller = unit.animController.Get())
        if (Platform::AnimationPlayer* player = controller->Animator.Get()) return player;
    return unit.Object().GetComponentInChildren<Platform::AnimationPlayer>(true);
}

// Every drawing under the object, inactive ones included, fades to the alpha over the duration.
Platform::FrameRoutine FadeTransform(Platform::SceneObject& root, float duration, float targetAlpha) {
    using Quorvane::Match3::Utils::FadeUtils;
    // The fades of the four kinds of drawing are all started first and run side by side; the
    // single wait at the end lasts as long as one fade, not their sum.
    for (auto* view : root.GetComponentsInChildren<Platform::SpriteView>(true))
        FadeUtils::Fade(view, targetAlpha, duration, 0);
    for (auto* text : root.GetComponentsInChildren<Platform::TextSprite>(true))
        FadeUtils::Fade(text, targetAlpha, duration, 0);
    for (auto* label : root.GetComponentsInChildren<Platform::TextLabel>(true))
        FadeUtils::Fade(label, targetAlpha, duration, 0);
    for (auto* drawer : root.GetComponentsInChildren<Platform::SpriteDrawer>(true))
        FadeUtils::Fade(drawer, targetAlpha, duration, 0);
    co_await Platform::WaitSeconds(duration);
}

}  // namespace

// One hit from start to finish: shields reduce it, listeners are told, health drops, the hit is
// shown, and then either the death or the flinch plays. The caller's wait includes the whole death
// when the hit kills.
Platform::FrameRoutine VeskKnight::TakeDamage(int damage, Platform::Ref<Platform::SceneObject> icon,
                                              Platform::Ref<Platform::SceneObject> attacker) {
    // The sound comes before the checks below, so a hit that is fully absorbed or lands on a dead
    // unit is still heard.
    if (auto* vesk = App::Node::Nodes::GetVesk())
        if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayOneShot(vesk->hitSound, 1.0f);
    // A dying unit stays in the scene while it fades, and further hits can arrive then. Leaving
    // here keeps Die from running a second time and giving its rewards twice.
    if (hp <= 0) {
        Platform::Log::Info("already dead");
        co_return;
    }
    // Each shield receives what the previous one let through, so their order in the list can
    // matter. Entries whose object is gone are skipped.
    for (const auto& shield : shields)
        if (Platform::SceneObject* obj = shield.Get())
            if (auto* s = obj->GetComponent<IShield>()) damage = s->Apply(damage);
    // Raised after the shields but before health changes, so listeners still see the old hp, and
    // they are called even for a hit absorbed to 0.
    BeforeDamageEvent.Raise();
    if (damage == 0) co_return;
    // Health is set before the branch below, which decides by the new value: with 30 hp, a hit of
    // 50 cut to 20 by shields leaves 10 and plays the flinch.
    SetHP(hp - damage);
    ShowTakeDamageAnimations(damage, icon.Get(), attacker.Get());
    Platform::AnimationPlayer* animation = AnimationOf(*this);
    if (hp <= 0) {
        if (animation) animation->SetTrigger("Death");
        // Die destroys this unit's object at its end, so nothing after this wait may use the unit.
        co_await Die();
    } else {
        Platform::Log::Info(knightName + " takes damage: " + std::to_string(damage));
        if (animation) animation->SetTrigger("Damage");
    }
}

void VeskKnight::ShowTakeDamageAnimations(int damage, Platform::SceneObject* icon, Platform::SceneObject* attacker) {
    // The flag picks one of two number displays. When it is set but there is no TextsNode, no
    // number appears; the unit's own display is not used instead. Only that second display makes
    // use of the icon.
    if (Texts::TextsNode::useNewDamageNumbers) {
        if (auto* texts = Texts::TextsNode::Instance()) texts->ShowNewNumber(*this, attacker, damage);
    } else if (VeskKnightDamageDisplay* display = damageDisplay.Get()) {
        display->PlayTakeDamageAnimations(damage, icon, attacker);
    }
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->ShowSwingHit(Object());
}

// The order matters: input and collision go first, then running tweens and the board entry, and
// the object itself last, because the fade and the death handlers still need it.
Platform::FrameRoutine VeskKnight::Die() {
    if (Platform::TouchItem* item = uiItem.Get()) item->SetEnabled(false);
    // A dead unit stops no shot.
    if (Platform::Collider2D* area = hitArea.Get()) area->SetEnabled(false);
    auto& tweens = Platform::Engine::Instance().Tweens();
    // Tweens are looked up by the pointer they were registered with: the bar's node in one case,
    // the glow controller itself in the other. A different pointer to the same thing would stop
    // nothing.
    if (VeskKnightProgressBar* bar = progressBar.Get()) tweens.Kill(&bar->Node());
    if (GlowChargeController* glow = glowChargeController.Get()) tweens.Kill(static_cast<const void*>(glow));
    if (board) board->RemoveFromModel(this);
    // The rewards' flights run on their own; the death goes on meanwhile.
    StartRoutine(DropsRoutine());
    co_await FadeTransform(Object(), kDeathFade, 0.0f);
    // The handlers are components of this object, so they must finish before it is destroyed.
    co_await DeathEventRoutine();
    Platform::Engine::Instance().Destroy(&Object());
}

// Two independent parts: the death sound for a player's unit, and the death notice with the soul
// flight for a unit that has an insect component. A unit without one stops after the first part.
Platform::FrameRoutine VeskKnight::DropsRoutine() {
    if (isPlayer)
        if (auto* node = App::Node::Nodes::Knight())
            if (auto* audio = App::Audio::AudioManager::Instance())
                audio->PlayOneShot(&node->playerDeathSound, 1.0f, kPlayerDeathSoundDelay);
    Enemy::VeskInsect* enemy = insect.Get();
    if (!enemy) co_return;
    // Sent before the chest test, so a chest's death is reported too, though it releases no souls.
    enemy->InvokeEnemyDiedEvent();
    if (Object().GetComponent<Enemy::VeskChest>()) co_return;
    if (auto* vesk = App::Node::Nodes::GetVesk()) App::Audio::Sounds::Play(vesk->soulAbsorbSound);
    co_await Platform::WaitForTween(enemy->SoulFlight(enemy->soulsCost));
}

Platform::FrameRoutine VeskKnight::DeathEventRoutine() {
    // Rewards are given one after another, each waited for, and all of them before the final
    // handlers, so a wave or battle cannot be ended from OnDieFinal while a reward is still being
    // given.
    for (auto* reward : Object().GetComponents<IRewardContainerOnDieEventHandler>()) {
        Platform::Log::Info("rewardContainerHandler Give Reward");
        co_await reward->GiveReward();
    }
    for (auto* final : Object().GetComponents<IOnDieFinalEventHandler>()) co_await final->OnDieFinal();
}

Platform::FrameRoutine VeskKnight::OnDieFinal() {
    if (isPlayer) {
        co_await OnDieFinalAsPlayer();
    } else {
        co_await OnDieFinalAsEnemy();
    }
}

Platform::FrameRoutine VeskKnight::OnDieFinalAsPlayer() {
    VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (waves) {
        // The roster is tested after MarkDead, so the defeat is declared once no hero is left in
        // it.
        waves->MarkDead(this);
        if (waves->knights.empty()) waves->Defeat();
    }
    co_await Platform::WaitNextFrame();
}

Platform::FrameRoutine VeskKnight::OnDieFinalAsEnemy() {
    // The puddle is created with a position and no parent, so it remains when the unit is
    // destroyed. Its depth is then fixed at local z -0.7, replacing the one from the spawn
    // position.
    if (auto* vesk = App::Node::Nodes::GetVesk(); vesk && vesk->bloodPuddle) {
        Platform::SceneObject* puddle = Platform::Engine::Instance().Instantiate(
            vesk->bloodPuddle, Node().Position() + Platform::Vec3(0.0f, 0.0f, -1.0f));
        puddle->Node().SetLocalZ(-0.7f);
        if (auto* particles = puddle->GetComponentInChildren<Platform::ParticleEffect>()) particles->Play();
    }
    VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (!waves) co_return;
    // The unit leaves the list before OnInsectDied and IsAllClear are called, so neither finds it
    // among the living enemies. Its name is kept as a string, which outlives the object.
    std::erase_if(waves->enemies, [this](const Platform::Ref<VeskKnight>& e) { return e.Unchecked() == this; });
    waves->deadEnemies.push_back(knightName);
    waves->OnInsectDied();
    if (waves->IsAllClear()) Victory();
}

void VeskKnight::Victory() {
    if (VeskKnightsWaveHandler* waves = knightsWaveHandler.Get()) waves->Victory();
}

}  // namespace Mirelock::Battlefield::Board::Knight
