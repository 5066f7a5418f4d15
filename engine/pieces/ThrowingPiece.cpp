/*
 * Replaces random plain tokens with new ones that fly in from this piece's cell. LaunchTokens
 * changes the model first and animates afterwards: the old token leaves the board, MakeToken
 * supplies the new one, and a tween carries its node to the cell. Derived classes decide which
 * tokens qualify, how many are turned and what they become, and get the end of a flight back
 * through OnLanded and OnFlightEnded.
 */
#include "engine/pieces/ThrowingPiece.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/TextLabel.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

void ThrowingPiece::Awake() {
    AbstractToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        TimerText = text->GetComponent<Platform::TextLabel>();
    // A lamp missing from the scene is skipped, so Lamps can be shorter than TimerInitValue; the
    // view counts by its real size.
    for (int i = 0; i < TimerInitValue; ++i)
        if (Platform::SceneObject* lamp = Object().FindChild("Scaler/Lamps/" + std::to_string(i)))
            Lamps.push_back(lamp);
}

void ThrowingPiece::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    if (IsFree()) victims.Add(this);
}

void ThrowingPiece::UpdateTextView() {
    if (TimerText) TimerText->SetText(std::to_string(_timer));
    // With three lamps, a timer of 3 lights none, 1 lights the first two and 0 lights all three.
    const int lit = static_cast<int>(Lamps.size()) - _timer;
    for (int i = 0; i < static_cast<int>(Lamps.size()); ++i) Lamps[static_cast<std::size_t>(i)]->SetActive(i < lit);
}

// An inactive node is taken as already returned and is left alone.
void ThrowingPiece::DespawnOld(Platform::SceneObject* old) {
    M3Core* core = M3Core::Instance();
    if (old && old->ActiveSelf() && core && core->Pool) core->Pool->Despawn(old);
}

void ThrowingPiece::LaunchTokens() {
    Board* b = board();
    if (!b) return;
    std::vector<AbstractToken*> candidates;
    // Collected in full before the first removal, because the loop below changes the tokens being
    // walked here.
    for (const auto& [p, token] : b->Tokens())
        if (token && token->IsFree() && !token->IsMoving() && IsCandidate(*token)) candidates.push_back(token);
    const int n = std::min(HowMany(), static_cast<int>(candidates.size()));
    // After the shuffle the first n entries are a random choice without repeats.
    Platform::Shuffle(candidates);
    ShowAppearenceFx();
    if (DuplicatorMechanicNode* node = DuplicatorMechanicNode::Instance()) PieceUtils::Play(node->DuplicatorSound);

    const Platform::Vec3 from = b->GetPosition(Point);
    for (int i = 0; i < n; ++i) {
        AbstractToken* old = candidates[static_cast<std::size_t>(i)];
        const GridPoint point = old->Point;
        old->ShopPopFx();
        b->RemoveTokenFromModelByPoint(point);
        AbstractToken* made = MakeToken(point);
        // Without a new token there is no flight to finish the swap, so the old node is returned
        // here.
        if (!made) {
            DespawnOld(&old->Object());
            continue;
        }
        made->Node().SetLocalPosition(Platform::Vec3(from.x, from.y, -5));
        b->MarkAsMoving(made, "");
        // Steps along columns plus rows: a cell two columns and one row away is 3 steps, a flight
        // of 0.75 s after the wait.
        const int distance = std::abs(point.x - Point.x) + std::abs(point.y - Point.y);
        const Platform::Ref<ThrowingPiece> self(this);
        const Platform::Ref<AbstractToken> heldMade(made);
        const Platform::Ref<Platform::SceneObject> heldOld(&old->Object());
        Platform::Sequence seq = Platform::Tweens::NewSequence();
        seq.AppendInterval(0.1f)
            .Append(Platform::DOLocalMove(made->Node(), b->GetPosition(point), FlightSeconds(distance))
                        .SetEase(Platform::EaseKind::InQuad))
            .OnComplete([self, heldMade] {
                if (ThrowingPiece* piece = self.Get()) piece->OnLanded(heldMade.Get());
            })
            .OnKill([self, heldMade, heldOld] {
                if (ThrowingPiece* piece = self.Get()) piece->OnFlightEnded(heldMade.Get(), heldOld.Get());
            });
    }
}

}  // namespace Quorvane::Match3
