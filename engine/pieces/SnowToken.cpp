/*
 * Runs the snow pieces, which may hide a creature and send it flying to the Blackies goal when
 * they pop. The creature is a pooled child object found by name; _hasBlackie is its flag in the
 * model, so SetHasBlackie and BlackieFlight have to change the flag and the child together. Layers
 * are not a field here: they are the level under SnowKey, which loading clamps and the removal
 * test reads. OnEnable and OnDisable pair the event subscriptions through virtual hooks, and the
 * grass tuft overrides those to count its removals.
 */
#include "engine/pieces/SnowToken.h"

#include <algorithm>
#include <string>

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/PopContext.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Ref.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kCreature = "Blackie";

// Called when a flight's tween is killed, which can be after the creature or the core has gone,
// hence the checks on both.
void DespawnCreature(const Platform::Ref<Platform::SceneObject>& held) {
    M3Core* core = M3Core::Instance();
    if (Platform::SceneObject* creature = held.Get(); creature && core && core->Pool) core->Pool->Despawn(creature);
}

// Looks at the object itself, then at its direct active children, no deeper; null when neither has
// a sprite.
Platform::SpriteView* SpriteOf(Platform::SceneObject& object) {
    if (auto* view = object.GetComponent<Platform::SpriteView>()) return view;
    for (Platform::SceneObject* child : object.ActiveChildren())
        if (auto* view = child->GetComponent<Platform::SpriteView>()) return view;
    return nullptr;
}

}  // namespace

void AbstractSnowToken::OnEnable() {
    AbstractToken::OnEnable();
    _addedToken = OnAddedToModelEvent.Subscribe([this] { OnAdded(); });
    SubscribeOwnEvents();
}

void AbstractSnowToken::OnDisable() {
    UnsubscribeOwnEvents();
    OnAddedToModelEvent.Unsubscribe(_addedToken);
    _addedToken = 0;
    AbstractToken::OnDisable();
}

// _ownToken belongs to whichever event the override picks, so a class that overrides this must
// override UnsubscribeOwnEvents to match.
void AbstractSnowToken::SubscribeOwnEvents() {
    _ownToken = UpdateForToolbarTileViewEvent.Subscribe([this] { UpdateSnowView(); });
}

void AbstractSnowToken::UnsubscribeOwnEvents() {
    UpdateForToolbarTileViewEvent.Unsubscribe(_ownToken);
    _ownToken = 0;
}

void AbstractSnowToken::OnAdded() {
    if ((*this)[SnowKey] <= 0) SetLevel(SnowKey, 1);
}

void AbstractSnowToken::UpdateTarget() {
    if (_hasBlackie) M3Core::UpdateTarget(PuzzleTargetType::Blackies, true, true, false);
}

void AbstractSnowToken::UpdateSnowView() {
    if (auto* overlay = dynamic_cast<ISnowOverlay*>(TryGetMechanic(SnowKey))) overlay->UpdateSnowView();
}

// The flag is set before the scene changes. If no creature can be spawned it stays true, and
// BlackieFlight then stops at its own check for the child.
void AbstractSnowToken::SetHasBlackie(bool value) {
    _hasBlackie = value;
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    if (!value) {
        Platform::SceneObject* creature = Object().FindChild(kCreature);
        if (creature && pool) {
            // Taken off the heap before it is despawned, so a pooled creature does not remain the
            // heap's child.
            creature->SetParent(pool->Transform(), false);
            pool->Despawn(creature);
        }
        return;
    }
    const Platform::ObjectTemplate templ = AbstractMechanicBehaviour::NodeTemplate("SnowMechanicNode", "ItemInSnow");
    Platform::SceneObject* creature = pool && templ ? pool->Spawn(templ) : nullptr;
    if (!creature) return;
    // Clearing and the flight find the creature by this name.
    creature->SetName(kCreature);
    if (Platform::SpriteView* view = SpriteOf(*creature)) {
        PieceUtils::ShowSprite(view, "BlackieInSnow" + std::to_string(Platform::EngineRandom::Global().Range(1, 4)));
        // The flight fades the sprite to 0, so a creature reused from the pool needs its alpha
        // restored.
        view->SetAlpha(1.0f);
    }
    creature->SetParent(&Object(), false);
    creature->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
    creature->Node().SetLocalPosition(Platform::Vec3(0, 0, -0.15f));
}

JsonArgs AbstractSnowToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    // Written when false too: the flags are then not empty, and LoadArgsImpl goes on to remove a
    // creature left from before.
    args.flags.insert_or_assign(BlackieFlag, _hasBlackie);
    return args;
}

void AbstractSnowToken::Clear() {
    AbstractToken::Clear();
    SetHasBlackie(false);
}

// One layer gives true; two or three give true just for a tractor pop.
bool AbstractSnowToken::CanBeRemovedByThisPop() const {
    return (*this)[SnowKey] < 2 || (popContext && popContext->byTractor);
}

void AbstractSnowToken::LoadArgsImpl(const JsonArgs& args) {
    // A level of 0 becomes 1 and a level of 5 becomes 3. This happens even when the arguments
    // carry no flags.
    SetLevel(SnowKey, std::clamp((*this)[SnowKey], 1, 3));
    if (args.flags.empty()) return;
    const bool* flag = args.flags.get(BlackieFlag);
    SetHasBlackie(flag && *flag);
    UpdateSnowView();
}

void AbstractSnowToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void AbstractSnowToken::OnPop() {
    BlackieFlight();
}

void AbstractSnowToken::BlackieFlight() {
    Platform::SceneObject* creature = Object().FindChild(kCreature);
    if (!_hasBlackie || !creature) return;
    PieceUtils::PlaySavedSound();
    PieceUtils::Count(PuzzleTargetType::Blackies);
    M3Core* core = M3Core::Instance();
    if (core) core->UpdateTargetsView();
    // Stretches the flight with the simulation pace: at 0.187 s per cell k is 1 and the three
    // steps take 2 s, at 0.374 s k is 2 and they take 4 s.
    const float k = (core ? core->simulationDurationPerCell : 0.187f) / 0.187f;
    // The creature leaves the heap: the flag goes with it, so the heap's own clear finds nothing to return.
    _hasBlackie = false;
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    // Detached before the tween starts, so the flight does not depend on the heap staying in
    // place.
    creature->SetParent(pool ? pool->Transform() : nullptr, true);
    Platform::SceneNode& node = creature->Node();
    const Platform::Vec3 at = node.LocalPosition();
    node.SetLocalPosition(Platform::Vec3(at.x, at.y, -5.0f));
    const Platform::Ref<Platform::SceneObject> held(creature);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOBlendableLocalMoveBy(node, Platform::Vec3(0, 50, -5), 0.3f * k));
    seq.Append(Platform::DOMove(node, PieceUtils::FlightTarget(PuzzleTargetType::Blackies), 1.5f * k)
                   .SetEase(Platform::EaseKind::InQuad));
    if (Platform::SpriteView* view = SpriteOf(*creature)) seq.Append(Platform::DOFade(*view, 0.0f, 0.2f * k));
    // Hung on the kill, not on completion, so that a flight cut short returns its creature as
    // well.
    seq.OnKill([held] { DespawnCreature(held); });
}

// ---- grass tuft ------------------------------------------------------------------------------------------------

void GrassToken::SubscribeOwnEvents() {
    _ownToken = OnRemovedByPopEvent.Subscribe([] { PieceUtils::Count(PuzzleTargetType::Grass); });
}

void GrassToken::UnsubscribeOwnEvents() {
    OnRemovedByPopEvent.Unsubscribe(_ownToken);
    _ownToken = 0;
}

void GrassToken::UpdateTarget() {
    M3Core::UpdateTarget(PuzzleTargetType::Grass, true, true, false);
}

// Minimum and maximum are the same number: seven tufts give {7, 7}.
std::array<int, 2> GrassToken::GetClampRange() const {
    const int n = PieceUtils::CountOnBoard<GrassToken>();
    return {n, n};
}

}  // namespace Quorvane::Match3
