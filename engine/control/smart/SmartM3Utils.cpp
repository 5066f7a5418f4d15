/*
 * Turns sets of cells into pops for the smart bombs. Blast sets off rainbows, gathers and locks
 * the tokens that can be popped, hands one context to the pop handler, and then passes the busy
 * tokens it could not take to the active smart control's queue. PopAgainAt builds the matching
 * one-cell pop for such a token. The area helpers only add points to the caller's set, while the
 * rest are small look-ups and the landing squash. Nothing is stored here: core and board are
 * fetched anew on each call.
 */
#include "engine/control/smart/SmartM3Utils.h"

#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "engine/control/smart/RocketBomb.h"
#include "engine/control/smart/SmartM3Control.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/M3Core.h"
#include "platform/app/AppHost.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

std::string SmartM3Utils::RocketSpriteName(TokenColor color) {
    return "Rocket_" + std::string(Platform::EnumName(color)) + "_One";
}

// A board without a root has no transform to apply, so the local position is returned unchanged.
Platform::Vec3 SmartM3Utils::CellWorldPosition(const Board& board, GridPoint point) {
    const Platform::Vec3 local = board.GetPosition(point);
    return board.root ? board.root->Node().TransformPoint(local) : local;
}

void SmartM3Utils::PopAgainAt(AbstractToken* host, GridPoint point) {
    M3Core* core = M3Core::Instance();
    Board* brd = core ? core->Board() : nullptr;
    PopTokensHandler* pop = core ? core->popTokensHandler.Get() : nullptr;
    if (!brd || !pop) return;
    auto context = std::make_shared<PopContext>();
    context->points.Add(point);
    // The pop is sent even when no bomb-ready token stands here; the context then still carries
    // the point added above.
    context->tokens = brd->Lock(core->GetBombReadyTokensByPoints({point}), "Lock");
    context->host = host;
    context->affectNeighbours = false;
    context->byPlayer = true;
    context->delay = 0.0f;
    context->events.Add("no_delay");
    pop->PopTokens(context);
}

void SmartM3Utils::SquashJump(Platform::SceneNode& node, Platform::Sequence& jump) {
    Platform::SceneObject* first = node.Object().Child(0);
    if (!first) return;
    Platform::SceneNode& picture = first->Node();
    M3Core* core = M3Core::Instance();
    const float perCell = core ? core->simulationDurationPerCell : 0.187f;
    // At 0.187 per cell d is 0.1 and s is 0.02; at 0.374 both double, so the squash keeps pace
    // with the fall.
    const float d = perCell * 0.1f / 0.187f;
    const float s = d / 5.0f;
    // The squash is only seen; with nothing drawn the sequence keeps its length, which the fixators wait on.
    if (Platform::AppHost::NothingDrawn()) {
        // Same length as the drawn version: the first squash lasts s and the group after it lasts
        // d, 0.02 + 0.1 = 0.12 at the default speed.
        jump.AppendInterval(s + d);
        return;
    }
    using Platform::EaseKind;
    using Platform::Vec3;
    jump.Append(Platform::DOScale(picture, Vec3(1.15f, 0.9f, 0.0f), s).SetEase(EaseKind::OutCirc));
    // This step and the three joined ones start together. They last s, s, d / 1.4 and d, so the
    // longest one decides the end and leaves the picture at scale 1 in x and y.
    jump.Append(Platform::DOScale(picture, Vec3(1.05f, 0.97f, 0.0f), s).SetEase(EaseKind::OutCirc));
    jump.Join(Platform::DOScale(node, Vec3(1.0f, 1.0f, 1.0f), s).SetEase(EaseKind::OutCirc));
    jump.Join(Platform::DOScale(picture, Vec3(0.95f, 1.09f, 0.0f), d / 1.4f).SetEase(EaseKind::InCirc));
    jump.Join(Platform::DOScale(picture, Vec3(1.0f, 1.0f, 0.0f), d).SetEase(EaseKind::InCirc));
}

// A missing core, board or cell counts as no carpet.
bool SmartM3Utils::HasCarpet(GridPoint point) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    CellController* cell = board ? board->GetCell(point) : nullptr;
    return cell && cell->GetLevel("Carpet") > 0;
}

std::shared_ptr<PopContext> SmartM3Utils::Blast(const SmartBlast& blast) {
    // Must come before the tokens are gathered, so that the set below already reflects what the
    // rainbows did.
    AbstractSmartM3Bomb::CheckRainbowPop(blast.area);
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!core || !board) return nullptr;
    TokenSet tokens = core->GetBombReadyTokensByPoints({blast.area.begin(), blast.area.end()});
    // Extra tokens join the set whether or not they lie in the area or count as bomb-ready; null
    // entries are skipped.
    for (AbstractToken* extra : blast.extraTokens)
        if (extra) tokens.Add(extra);

    auto context = std::make_shared<PopContext>();
    context->host = blast.host;
    context->points = blast.area;
    context->tokens = board->Lock(tokens, blast.lockMessage);
    context->affectNeighbours = false;
    context->byPlayer = true;
    context->delay = blast.delay;
    if (blast.hasCarpet) context->events.Add("has_carpet");
    if (blast.targetPoint) {
        context->useTargetPoint = true;
        context->targetPoint = *blast.targetPoint;
    }
    if (PopTokensHandler* pop = core->popTokensHandler.Get()) pop->PopTokens(context);
    // Passing the context's tokens keeps the blast from queueing what it has just locked itself.
    AddTokenToPopQueue(blast.bomb ? blast.bomb : blast.host, blast.area, context->tokens);
    return context;
}

SmartM3Utils::TokenSet SmartM3Utils::GetLockedTokensByPoints(const PointSet& points) {
    TokenSet result;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return result;
    for (const GridPoint& p : points) {
        AbstractToken* token = board->GetToken(p);
        if (!token || dynamic_cast<EmptyToken*>(token) || dynamic_cast<IBombLockable*>(token)) continue;
        // A token that is not moving is held by nobody, so there is no pop to wait for.
        if (!token->IsMoving()) continue;
        // A token whose picture is on another cell is falling, not held where it stands.
        const Platform::Vec3 at = token->Node().LocalPosition();
        // A token assigned to (3,2) whose picture is still over (3,4) maps to another cell and is
        // skipped as falling.
        if (board->map.WorldToGrid(Platform::Vec2(at.x, at.y)) != token->Point) continue;
        // Immunity alone does not exclude a token: an immune one that is not free is still
        // returned.
        if (token->IsFree() && token->IsImmuneToBombs()) continue;
        result.Add(token);
    }
    return result;
}

void SmartM3Utils::AddTokenToPopQueue(AbstractToken* bomb, const PointSet& bombPoints,
                                      const TokenSet& bombReadyTokens) {
    SmartM3Control* control = SmartM3Control::Active();
    if (!control) return;
    for (AbstractToken* token : GetLockedTokensByPoints(bombPoints)) {
        if (bombReadyTokens.Contains(token)) continue;
        // The entry records the token's cell as it is now, next to the bomb that hit it.
        control->AddTokenToPopQueue(SmartM3Control::LockedTokenAndHost(bomb, token, token->Point));
    }
}

void SmartM3Utils::AddBombAndRocketArea(GridPoint point, PointSet& bombPoints) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    // On an 8 x 8 board the point (3,4) gives rows 3 to 5 and columns 2 to 4: 24 + 24 - 9 shared =
    // 39 cells. At y = 0 the row -1 is added too, so callers must accept points off the board.
    for (int x = 0; x < board->Width(); ++x)
        for (int dy : {-1, 0, 1}) bombPoints.Add(GridPoint(x, point.y + dy));
    for (int y = 0; y < board->Height(); ++y)
        for (int dx : {-1, 0, 1}) bombPoints.Add(GridPoint(point.x + dx, y));
}

void SmartM3Utils::BombAndRocketPoints(GridPoint point, PointSet& bombPoints) {
    AddBombAndRocketArea(point, bombPoints);
    const TokenColor color = TokenColor::Green;
    // One launch for each of the three rows, then below one for each of the three columns; the
    // flag tells the two directions apart.
    for (GridPoint d : {GridPoint(0, 0), GridPoint::N, GridPoint::S})
        RocketBomb::RocketBombAnimator(point + d, true, color).LaunchSmallRocketsAnimation();
    for (GridPoint d : {GridPoint(0, 0), GridPoint::W, GridPoint::E})
        RocketBomb::RocketBombAnimator(point + d, false, color).LaunchSmallRocketsAnimation();
}

}  // namespace Quorvane::Match3::Control
