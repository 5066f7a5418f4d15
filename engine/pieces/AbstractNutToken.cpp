/*
 * Runs a nut from its stored level down to its last hit. The level picks the view that
 * UpdateNutView attaches as a part, and SetIntValue keeps the two in step. OnPop lowers the level
 * while it is above 0; at 0 it counts the goal and launches a pooled nut toward the counter. That
 * flight is decoration with its own lifetime, ending in a despawn that does not need the token.
 */
#include "engine/pieces/AbstractNutToken.h"

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {
constexpr const char* kNutPart = "nut";
constexpr const char* kNutChild = "Nut";
constexpr const char* kLevelKey = "NutLevel";

// Runs when the flight's tween ends, by which time the nut, the core or the pool may be gone, so
// each is looked up and checked at that moment.
void DespawnFlyingNut(const Platform::Ref<Platform::SceneObject>& held) {
    M3Core* core = M3Core::Instance();
    if (Platform::SceneObject* nut = held.Get(); nut && core && core->Pool) core->Pool->Despawn(nut);
}
}  // namespace

void AbstractNutToken::OnEnable() {
    AbstractToken::OnEnable();
    // The toolbar event redraws the view without changing the level.
    _tileToken = UpdateForToolbarTileViewEvent.Subscribe([this] { UpdateNutView(); });
}

void AbstractNutToken::OnDisable() {
    UpdateForToolbarTileViewEvent.Unsubscribe(_tileToken);
    _tileToken = 0;
    AbstractToken::OnDisable();
}

void AbstractNutToken::UpdateTarget() {
    M3Core::UpdateTarget(PuzzleTargetType(), true, true, false);
}

void AbstractNutToken::SetIntValue(int value) {
    // The value is not limited here; a level with no matching view simply shows none.
    _intValue = value;
    UpdateNutView();
}

JsonArgs AbstractNutToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kLevelKey, _intValue);
    return args;
}

void AbstractNutToken::Clear() {
    AbstractToken::Clear();
    SetIntValue(0);
    // SendNutFlying hides this child on the last hit, so a token used again has to show it once
    // more.
    if (Platform::SceneObject* child = Object().FindChild(kNutChild)) child->SetActive(true);
}

bool AbstractNutToken::CanBeRemovedByThisPop() const {
    return _intValue <= 0 && AbstractToken::CanBeRemovedByThisPop();
}

void AbstractNutToken::LoadArgsImpl(const JsonArgs& args) {
    // Covers arguments without a level: a nut just cleared to 0 becomes 1 and so starts with a
    // layer to lose. A stored level, read next, replaces this value and may be 0.
    SetIntValue(std::clamp(_intValue, 1, Max() + 1));
    if (const int* level = args.ints.get(kLevelKey))
        SetIntValue(PieceUtils::ClampLoaded(*level, 0, Max(), TypeName(), kLevelKey));
}

void AbstractNutToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void AbstractNutToken::UpdateNutView() {
    M3Core* core = Core();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    // The old view goes before any of the early returns below, so a level without a view does not
    // keep the previous one on show.
    SimplyRemovePart(parts, kNutPart, pool);
    const auto* views = Nuts();
    if (!pool || !views || _intValue < 0 || _intValue >= static_cast<int>(views->size())) return;
    const Platform::ObjectTemplate& view = (*views)[static_cast<std::size_t>(_intValue)];
    if (!view) return;
    Platform::SceneObject* part = pool->Spawn(view);
    if (!part) return;
    part->SetParent(&Object(), false);
    // Scale and position are set after parenting, so they are relative to the nut, and values left
    // from an earlier use of a pooled part do not carry over.
    part->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
    part->Node().SetLocalPosition(Platform::Vec3(0, 0, -0.3f));
    parts.insert_or_assign(kNutPart, part);
}

void AbstractNutToken::LoseLayer() {
    SetIntValue(_intValue - 1);
    PieceUtils::Play(NutCrackSound());
}

void AbstractNutToken::OnPop() {
    NutMechanicNode* node = NutMechanicNode::Instance();
    if (node) ShowDebrisTween(node->WoodDebris);
    // A nut at level 2 goes to 1, then 0, and the third pop passes this branch to finish it.
    if (_intValue > 0) {
        LoseLayer();
        return;
    }
    if (node) PieceUtils::Play(node->NutCrackFullSound);
    // The goal is counted at once and not when the flying nut lands, so the count does not depend
    // on the animation.
    PieceUtils::Count(PuzzleTargetType());
    PieceUtils::PlaySavedSound();
    SendNutFlying();
}

void AbstractNutToken::SendNutFlying() {
    Platform::SceneObject* child = Object().FindChild(kNutChild);
    // The starting point is the nut child if there is one, otherwise the token itself.
    const Platform::Vec3 from = child ? child->Node().Position() : Node().Position();
    if (child) child->SetActive(false);
    M3Core* core = Core();
    const Platform::ObjectTemplate* templ = Nut();
    // Without a pool or template there is no flight, but the child is already hidden and the goal
    // counted.
    if (!core || !core->Pool || !templ || !*templ) return;
    Platform::SceneObject* nut = core->Pool->Spawn(*templ);
    if (!nut) return;
    nut->Node().SetPosition(from);
    // The callback keeps a Ref instead of the raw pointer, as the tween outlasts this call and the
    // object could be destroyed meanwhile.
    Platform::Ref<Platform::SceneObject> held(nut);
    Platform::DOMove(nut->Node(), PieceUtils::FlightTarget(PuzzleTargetType()), 1.5f).OnKill([held] {
        DespawnFlyingNut(held);
    });
}

}  // namespace Quorvane::Match3
