/*
 * Keeps a token's chain count and its chain pictures in step. OnPop spends a hit on the chains
 * before the token itself can be popped, and the view update then removes pictures above the count
 * and adds those missing below it. The cell under the token decides whether ordinary or ivy
 * templates are used, and breaking a chain on ivy also notifies the ivy node and the cell's parts.
 */
#include "engine/mechanics/FixatorIntMechanic.h"

#include <any>
#include <cstddef>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/TemplateNodes.h"
#include "engine/mechanics/IvyMechanicNode.h"
#include "engine/mechanics/OverlayParts.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

// Keys count from 1 while templates count from 0: "fixator3" is drawn from templates[2].
std::string ChainKey(int n) {
    return "fixator" + std::to_string(n);
}

// Null when the token, the core or a board with cells is lacking, so callers test the result.
CellController* CellOf(const AbstractToken* token) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    return token && board && board->HasCells() ? board->GetCell(token->Point) : nullptr;
}

void PlayChainHit() {
    M3Core* core = M3Core::Instance();
    FixatorMechanicNode* node = FixatorMechanicNode::Instance();
    if (core && core->SoundController() && node) core->SoundController()->Play(node->ChainHit, 1.0f);
}

}  // namespace

FixatorIntMechanic::FixatorIntMechanic(AbstractToken* token) : AbstractTokenIntMechanic(token) {
    if (!token) return;
    _tokenEvents.Add(token->NonInteractiveShakeEvent, [this] { NonInteractiveShake(); });
    _tokenEvents.Add(token->OnRemovedFromModelEvent, [this] { OnRemovedFromModel(); });
}

// True lets the pop go on to the token, false means the chains took it. Even the pop that breaks
// the last chain returns false for an ordinary token.
bool FixatorIntMechanic::OnPop() {
    if (_intValue <= 0) return true;
    PlayChainHit();
    Hit();
    FixatorMechanicNode* node = FixatorMechanicNode::Instance();
    if (Token && node) Token->ShowDebrisTween(node->ChainDebris);
    M3Core* core = M3Core::Instance();
    // The pop that freed the token was spent on the chain, so the token is queued for an attempt
    // of its own.
    if (_intValue == 0 && core && Token) core->GoingToPopAttempt.Add(Token);
    if (CellController* cell = CellOf(Token); cell && cell->GetLevel("Ivy") > 0) {
        IvyMechanicNode::KilledIvy = true;
        // The loop walks a separate list, so a part that changes cell->parts while handling the
        // message does not disturb it.
        const std::vector<Platform::SceneObject*> parts = cell->parts.values();
        for (Platform::SceneObject* part : parts)
            if (part) part->SendMessage("UpdateMechanicView", std::any(cell->Point));
    }
    // A chained snow heap hands the pop on to its snow; no other token gets past its chains.
    return Token && Token->Type().IsNamed("SnowToken");
}

void FixatorIntMechanic::UpdateFixatorView(bool animated) {
    if (!Token) return;
    CellController* cell = CellOf(Token);
    const bool onIvy = cell && cell->GetLevel("Ivy") > 0;
    // Stands in when the node is absent: with no templates, both loops of UpdateSeparatePartsView
    // have nothing to do. An ivy cell does not fall back to the ordinary chains.
    static const std::vector<Platform::ObjectTemplate> none;
    const std::vector<Platform::ObjectTemplate>* templates = &none;
    if (onIvy) {
        if (IvyMechanicNode* ivy = IvyMechanicNode::Instance()) templates = &ivy->Fixators;
    } else if (FixatorMechanicNode* node = FixatorMechanicNode::Instance()) {
        templates = &node->Fixators;
    }
    UpdateSeparatePartsView(*templates, animated);
    // Applies on any redraw that finds no chains on an ivy cell, animated or not, and so puts the
    // level back to 1 each time.
    if (onIvy && _intValue == 0) cell->SetLevel("Ivy", 1);
}

void FixatorIntMechanic::UpdateSeparatePartsView(const std::vector<Platform::ObjectTemplate>& templates,
                                                 bool animated) {
    const int count = static_cast<int>(templates.size());
    // With 3 templates and a count of 1, this loop removes chains 3 and 2, and the next one makes
    // sure chain 1 is there.
    for (int n = count; n >= _intValue + 1; --n) {
        Platform::SceneObject* part = OverlayParts::Find(*Token, ChainKey(n));
        if (!part) continue;
        // Taken off the list before the despawn, so a chain still shrinking is no longer
        // registered under its key.
        Token->parts.erase(ChainKey(n));
        if (animated)
            Token->DespawnPartWithScaleTween(part);
        else
            Token->DespawnPartNow(part);
    }
    // The smaller of the two numbers keeps the index inside the list when the count exceeds the
    // templates.
    for (int n = std::min(_intValue, count); n >= 1; --n) {
        if (OverlayParts::Find(*Token, ChainKey(n))) continue;
        // Each chain gets its own depth, from -0.31 for the first to -0.33 for the third, so they
        // do not share a plane.
        const float z = -0.3f - 0.01f * static_cast<float>(n);
        Platform::SceneObject* part =
            OverlayParts::Show(*Token, ChainKey(n), templates[static_cast<std::size_t>(n - 1)], z);
        if (part) AbstractToken::ResetSpriteAlpha(part->FindChild("Sprite"));
    }
}

void FixatorIntMechanic::NonInteractiveShake() {
    if (!Token || !Platform::Engine::Exists()) return;
    // Only the highest chain shakes. At a count of 0 the key is "fixator0", which is never drawn,
    // so nothing happens.
    Platform::SceneObject* part = OverlayParts::Find(*Token, ChainKey(_intValue));
    auto& tweens = Platform::Engine::Instance().Tweens();
    // The sequence below has the token as its target, so a second attempt during the 0.45 seconds
    // of a shake is ignored and shakes do not pile up.
    if (!part || tweens.IsTweening(Token)) return;
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.SetTarget(Token)
        .Append(
            Platform::DOScale(part->Node(), Platform::Vec3(0.9f, 0.9f, 1), 0.1f).SetEase(Platform::EaseKind::Linear))
        .Append(
            Platform::DOScale(part->Node(), Platform::Vec3(1, 1, 1), 0.35f).SetEase(Platform::EaseKind::OutElastic));
    PlayChainHit();
}

// A token that has left the model no longer answers shake events.
void FixatorIntMechanic::OnRemovedFromModel() {
    _tokenEvents.Clear();
}

void FixatorIntMechanic::Clear() {
    AbstractTokenIntMechanic::Clear();
    _tokenEvents.Clear();
}

void FixatorIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    // ValuesLimit() is 4, so the range is 0 to 3: a level that asks for 5 chains gets 3.
    _intValue = OverlayArgs::Clamp(_intValue, 0, ValuesLimit() - 1, MechanicKey(), Token);
}

}  // namespace Quorvane::Match3
