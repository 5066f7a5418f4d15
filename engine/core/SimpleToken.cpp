/*
 * Implements a coloured token with a "Dirt" level that limits which pops can remove it.
 * GetCollectableTarget looks for an unfinished goal of the token's colour; RemoveByPopTween, given
 * that goal, counts the token and flies it off, and otherwise leaves removal to the base class. A
 * subscription held between OnEnable and OnDisable returns the token to the pool when the core is
 * cleared.
 */
#include "engine/core/SimpleToken.h"

#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/FxUtils.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

// Dirt 0 leaves the answer to the base class. Dirt 1 does too, but first refuses pops hosted by a
// bomb or made by the pickaxe. Dirt 2 or more refuses every pop.
bool SimpleToken::CanBeRemovedByThisPop() const {
    const int dirt = (*this)["Dirt"];
    if (dirt == 0) return AbstractColorToken::CanBeRemovedByThisPop();
    if (dirt == 1) {
        const bool hostIsBomb = popContext && popContext->host && popContext->host->IsBomb();
        const bool byPickaxe = popContext && popContext->byPickaxe;
        return !hostIsBomb && !byPickaxe && AbstractColorToken::CanBeRemovedByThisPop();
    }
    return false;
}

void SimpleToken::InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
    SetStoredOrRandomColor(tokenColor, forceLoadColor);
}

void SimpleToken::OnPop() {
    AbstractColorToken::OnPop();
    // Without this event in the pop, any dirt is wiped in one go, so level 2 drops straight to 0.
    const bool marked = popContext && popContext->events.Contains("dirtMarkedAllMatchedTokens");
    if (!marked && (*this)["Dirt"] > 0) SetLevel("Dirt", 0);
}

std::shared_ptr<PuzzleTargetInst> SimpleToken::GetCollectableTarget() {
    // The response object is reused between calls, so it must be reset or an earlier listener's
    // stop would carry over. A listener that sets success keeps the token from being collected.
    response.success = false;
    StopCollectableEvent.Raise(this, response);
    if (response.success) return nullptr;
    M3Core* core = M3Core::Instance();
    if (!core) return nullptr;
    for (const auto& target : core->targets) {
        if (!target || target->Type() != PuzzleTargetType::CollectTokens || target->tokenColor != Color()) continue;
        const int counted =
            core->PuzzleValues() ? core->PuzzleValues()->GetValue(PuzzleTargetType::CollectTokens, Color()) : 0;
        // Strictly less: with an amount of 10, a count of 9 still collects this token and a count
        // of 10 does not.
        if (counted < target->amount) return target;
    }
    return nullptr;
}

void SimpleToken::RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                   std::shared_ptr<PuzzleTargetInst> collectableTarget) {
    if (!collectableTarget) {
        AbstractColorToken::RemoveByPopTween(isCreatesBomb, tr, baseDuration, collectableTarget);
        return;
    }
    RemoveFromModelByPop(false);
    M3Core* core = M3Core::Instance();
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (core && core->SoundController() && node) core->SoundController()->Play(node->SavedBlackieSound, 1.0f);
    // Counted before the flight starts, so the next token's GetCollectableTarget already sees the
    // new number.
    if (core && core->PuzzleValues()) core->PuzzleValues()->IncTarget(PuzzleTargetType::CollectTokens, Color(), 1);
    // The flight despawns the token when it ends.
    Utils::TweenLibrary::DoSimpleFly(Object(), PuzzleTargetType::CollectTokens, Point, Color());
}

void SimpleToken::UpdateSpriteColor() {
    if (!sprite) return;
    const int id = GetSpriteId(sprite, _color);
    if (id >= 0)
        sprite->SetSprite(id);
    else if (_color != TokenColor::All)
        // Without a control to give the collection's ids, the sprite is named after the colour.
        sprite->SetSprite("NewToken" + std::string(Platform::EnumName(_color)));
}

// The ids are fetched once, with the view of that call, and the fetch is retried until a control
// exists. Colour values 1 to 6 map to slots 0 to 5; others give -1.
int SimpleToken::GetSpriteId(Platform::SpriteView* view, TokenColor color) {
    if (!_spriteIdsFilled) {
        M3Core* core = M3Core::Instance();
        if (auto* control = core ? core->Control() : nullptr) {
            _spriteIds = control->GetSpriteIds(view);
            _spriteIdsFilled = true;
        }
    }
    const int index = static_cast<int>(color) - 1;
    return index >= 0 && index < 6 ? _spriteIds[static_cast<std::size_t>(index)] : -1;
}

bool SimpleToken::FitWith(const PuzzleTargetInst& target) const {
    return target.tokenColor == Color();
}
void SimpleToken::SetUpTarget(PuzzleTargetInst& target) const {
    target.tokenColor = Color();
}

// The handler captures this, so the subscription must not outlive the token; _clearToken is kept
// for OnDisable to end it.
void SimpleToken::OnEnable() {
    if (M3Core* core = Core()) _clearToken = core->ClearEvent.Subscribe([this] { OnClear(); });
}

// Resetting to 0 makes a second OnDisable harmless.
void SimpleToken::OnDisable() {
    if (M3Core* core = _core.Get(); core && _clearToken) core->ClearEvent.Unsubscribe(_clearToken);
    _clearToken = 0;
}

void SimpleToken::OnClear() {
    M3Core* core = M3Core::Instance();
    // The board's moving mark is removed before the token goes back to the pool.
    if (IsMoving())
        if (Board* b = board()) b->ClearMovingMark(this, "On global clear");
    if (core && core->Pool) core->Pool->Despawn(&Object());
}

}  // namespace Quorvane::Match3
