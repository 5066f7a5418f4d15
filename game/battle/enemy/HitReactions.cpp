/*
 * Ties an enemy's reaction to its unit's hit event. The shared base finds the unit in Awake,
 * subscribes in OnEnable and unsubscribes in OnDisable; each kind supplies only OnHitComplete. The
 * reactions then act on the unit itself, on its target or on the match-3 board.
 */
#include "game/battle/enemy/HitReactions.h"

#include <algorithm>
#include <vector>

#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/GameNodeFields.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void HitCompleteListener::Awake() {
    if (!veskKnight) veskKnight = Object().GetComponent<VeskKnight>();
}

void HitCompleteListener::OnEnable() {
    VeskKnight* unit = veskKnight.Get();
    if (!unit) return;
    // Remembers the unit subscribed to, so that OnDisable unsubscribes from that one even if
    // veskKnight is set to another in between.
    _listened = unit;
    _token = unit->HitCompleteEvent.Subscribe(
        [this](VeskKnight* actor, VeskKnight* victim) { OnHitComplete(actor, victim); });
}

void HitCompleteListener::OnDisable() {
    if (VeskKnight* unit = _listened.Get()) unit->HitCompleteEvent.Unsubscribe(_token);
    _listened = {};
    _token = 0;
}

void VeskSlimeInsect::OnHitComplete(VeskKnight*, VeskKnight*) {
    VeskKnight* unit = veskKnight.Get();
    if (unit && unit->IsAlive()) unit->StepBack();
}

void VeskRamInsect::OnHitComplete(VeskKnight* actor, VeskKnight*) {
    VeskKnight* unit = veskKnight.Get();
    // The one pushed is the unit's current target, not the event's victim; without a target or a
    // weapon on the actor nothing moves.
    VeskKnight* target = unit ? unit->targetInstance.Get() : nullptr;
    Weapon::VeskWeapon* weapon = actor ? actor->weaponInst.Get() : nullptr;
    if (target && weapon) target->StepInDirection(weapon->CurrentDamageAreaDirection());
}

void DropCrateOnHitComplete::Drop() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    std::vector<Quorvane::Match3::AbstractToken*> candidates;
    for (const auto& [p, token] : core->Tokens())
        if (dynamic_cast<Quorvane::Match3::SimpleToken*>(token) && token->IsFree()) candidates.push_back(token);
    if (candidates.empty()) return;
    // The count follows from the number of candidates, only the choice of tokens is random: with
    // 1..3, two candidates give 2 and ten give 3. minAmount must not exceed maxAmount, as
    // std::clamp requires.
    const int n = std::clamp(static_cast<int>(candidates.size()), minAmount, maxAmount);
    Platform::Shuffle(candidates);
    // The second bound matters when minAmount is above the number of candidates: a minimum of 2
    // with one candidate gives n = 2.
    for (int i = 0; i < n && i < static_cast<int>(candidates.size()); ++i) candidates[i]->SetLevel("Crate", 1);
    if (auto* control = core->Control()) {
        // The hint was worked out on the board before the crates, so both the running one and the
        // pending one are stopped.
        control->StopHintAnimation();
        control->StopWaitingForHint();
    }
}

void DropCrateOnHitComplete::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadValue(d, "minAmount", minAmount);
    App::Node::NodeFields::ReadValue(d, "maxAmount", maxAmount);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy
