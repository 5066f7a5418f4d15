/*
 * Runs the idle hint as a chain of timed steps: a short wait, a board scan, a longer wait, then a
 * looping shake of the tokens in the move found. When the scan finds no move, an active bomb is
 * selected instead, and without one the board is reshuffled. The two waits and the shake are
 * separate sequences, so cancelling the waits leaves a running shake alone and the reverse.
 */
#include "engine/control/ClassicM3Control.h"

#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Scanner.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

// ---- hints -----------------------------------------------------------------------------------------------------

void ClassicM3Control::SetUpWaitingForShake() {
    // A first wait already running is kept, not restarted, so repeated calls don't push the hint
    // back.
    if (AnyTokenMoving() || _waitingForShakeSeq1.IsActive()) return;
    _waitingForShakeSeq1 = Platform::Tweens::NewSequence();
    _waitingForShakeSeq1.AppendInterval(_waitingForShakeInterval).AppendCallback([this] { ScanForPossibleMoves(); });
}

void ClassicM3Control::StopWaitingForHint() {
    _waitingForShakeSeq1.Kill();
    _waitingForShakeSeq1.Reset();
    _waitingForShakeSeq2.Kill();
    _waitingForShakeSeq2.Reset();
}

void ClassicM3Control::StopHintAnimation() {
    StopShaking(_shakingSeq, _shakingList);
}

// The list is cleared only along with a live sequence, so tokens must be added to it only for a
// shake that is being started.
void ClassicM3Control::StopShaking(Platform::Sequence& shaking, std::vector<AbstractToken*>& shaken) {
    if (!shaking.IsActive()) return;
    shaking.Kill();
    shaking.Reset();
    for (AbstractToken* token : shaken)
        if (token) token->ResetTokenPosition();
    shaken.clear();
}

void ClassicM3Control::ScanForPossibleMoves() {
    M3Core* core = m3Core.Get();
    // The board may have changed during the wait, so the conditions are tested again here; if one
    // fails, this scan ends without scheduling another.
    if (!core || !core->allowChecks || AnyTokenMoving() || !core->Scanner()) return;
    _set = core->Scanner()->ScanFor2();
    if (_set) {
        // The callback holds its own copy, so a later change to _set can't alter the pending hint.
        // With the default intervals the shake starts about 1 + 4 = 5 seconds after the first wait
        // began.
        const M3Scanner::ScannerResult move = *_set;
        _waitingForShakeSeq2 = Platform::Tweens::NewSequence();
        _waitingForShakeSeq2.AppendInterval(hintDelay).AppendCallback([this, move] {
            // The token is looked up by cell when the delay ends, because a pointer taken at scan
            // time could be stale by then.
            AbstractToken* token = board ? board->GetToken(move.one) : nullptr;
            if (!token || AnyTokenMoving()) return;
            std::vector<AbstractToken*> others;
            // The first entry is skipped; a list of one or none leaves only the main token
            // shaking.
            if (move.list.size() > 1) others.assign(move.list.begin() + 1, move.list.end());
            ShakeInDirection(token, move.direction, others);
        });
        return;
    }
    if (AbstractToken* bomb = FindActiveBomb()) {
        ShakeBomb(bomb);
        return;
    }
    ReshuffleAnimated();
}

void ClassicM3Control::ShakeInDirection(AbstractToken* token, GridPoint direction,
                                        const std::vector<AbstractToken*>& list) {
    if (!token) return;
    // Must come before the rest position is read: a token still in an earlier shake would
    // otherwise give a displaced point as its rest.
    StopHintAnimation();
    Platform::SceneNode& node = token->Node();
    const Vec3 rest = node.LocalPosition();
    const Vec3 step{static_cast<float>(direction.x), static_cast<float>(direction.y), 0.0f};
    // Offset of k units from rest along the direction: from (100, 200) with direction (1, 0),
    // at(25) is (125, 200).
    const auto at = [&](float k) { return Vec3{rest.x + k * step.x, rest.y + k * step.y, rest.z - 1.0f}; };

    _shakingSeq = Platform::Tweens::NewSequence();
    token->StopSelectionTween();
    _shakingList.push_back(token);
    _shakingSeq.AppendCallback([&node] {
        Vec3 p = node.LocalPosition();
        p.z = -1.0f;
        node.SetLocalPosition(p);
    });
    _shakingSeq.Append(Platform::DOScale(node, Vec3{1.1f, 1.1f, 1.0f}, 0.8f));
    _shakingSeq.Join(Platform::DOLocalMove(node, at(25.0f), 0.4f));
    Platform::Sequence wobble = Platform::Tweens::NewSequence();
    for (float k : {50.0f, 25.0f, 50.0f, 25.0f}) wobble.Append(Platform::DOLocalMove(node, at(k), 0.2f));
    _shakingSeq.Append(wobble);
    // The other tokens move alongside the wobble and get the shared list, so that one stop can
    // reset them too.
    for (AbstractToken* other : list)
        if (other) _shakingSeq.Join(other->Shake(_shakingList, -1));
    _shakingSeq.Append(Platform::DOLocalMove(node, rest, 0.4f));
    _shakingSeq.Join(Platform::DOScale(node, Vec3{1.0f, 1.0f, 1.0f}, 0.4f));
    _shakingSeq.AppendCallback([&node] {
        Vec3 p = node.LocalPosition();
        p.z = 0.0f;
        node.SetLocalPosition(p);
    });
    _shakingSeq.AppendInterval(1.5f);
    // Loops without end, so the shake lasts until StopShaking kills it.
    _shakingSeq.SetLoops(-1);
}

void ClassicM3Control::ShakeBomb(AbstractToken* bomb) {
    StopHintAnimation();
    if (bomb && m3Core) m3Core->Select(bomb->Point);
}

}  // namespace Quorvane::Match3::Control
