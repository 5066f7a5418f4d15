/*
 * Runs the pinata's hits, the collecting of its candies and the emission that other pieces share.
 * A hit either strips a layer or, at value 0, turns ready plain tokens into candies; with too few
 * ready, the pinata waits in the core's ReadyToActivateTokens and emits from Activate. EmitFrom
 * does the replacing: it swaps each chosen token on the board at once, marks the new piece as
 * moving and animates it from the source, and OnEmittedLanded then frees it for gravity and
 * matching. QueuedEmission holds the cell, colour and count itself, so it does not need its source
 * to survive.
 */
#include "engine/pieces/PinjataNutToken.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

// The moving mark is set and cleared under this one name; the two calls must agree or the piece
// would stay marked as moving.
constexpr const char* kFlight = "CandyFlight";

// The emitted piece rests in its cell, is no longer moving, and its column and match check are due.
void OnEmittedLanded(const Platform::Ref<AbstractToken>& held, Platform::Vec3 rest) {
    // The piece or the core may be gone by the time the flight ends, so both are looked up again
    // here.
    AbstractToken* token = held.Get();
    M3Core* core = M3Core::Instance();
    if (!token || !core) return;
    // The flight ran 10 units off in z; this puts the piece back at its exact resting position.
    token->Node().SetLocalPosition(rest);
    if (Board* board = core->Board()) board->ClearMovingMark(token, kFlight);
    if (auto* gravity = core->Gravity.Get()) gravity->TEST_MarkedForFallDown.insert_or_assign(token->Point.x, true);
    // Only colour pieces can start a match; a candy skips this step.
    if (Is<AbstractColorToken>(token)) core->GoingToPopAttempt.Add(token);
}

constexpr int kCandies = 3;

}  // namespace

void PinjataNutToken::RunOnEditorInsert() {
    AbstractNutToken::RunOnEditorInsert();
    // Equal to Max(), so a pinata placed in the editor starts at its highest value.
    SetIntValue(2);
}

const std::vector<Platform::ObjectTemplate>* PinjataNutToken::Nuts() const {
    return NutsOf<PinjataNutMechanicNode>();
}

const Platform::ObjectTemplate* PinjataNutToken::Nut() const {
    return NutOf<PinjataNutMechanicNode>();
}

Platform::SoundClip* PinjataNutToken::NutCrackSound() const {
    return NutCrackSoundOf<PinjataNutMechanicNode>();
}

void PinjataNutToken::OnPop() {
    // The debris is picked by the value before this hit lowers it, so it must be shown ahead of
    // LoseLayer. A value outside the list shows none.
    if (PinjataNutMechanicNode* node = PinjataNutMechanicNode::Instance())
        if (_intValue >= 0 && _intValue < static_cast<int>(node->Debris.size()))
            ShowDebrisTween(node->Debris[static_cast<std::size_t>(_intValue)]);
    if (_intValue > 0) {
        LoseLayer();
        return;
    }
    // Reached only at value 0, the last hit: the crack sound plays together with the shared
    // full-crack sound.
    PieceUtils::Play(NutCrackSound());
    if (NutMechanicNode* nuts = NutMechanicNode::Instance()) PieceUtils::Play(nuts->NutCrackFullSound);
    // Too few plain tokens now: the candies wait for the settled board.
    if (ListOfReadySimpleTokens().size() <= 2) {
        // With 2 or fewer ready tokens the pinata queues itself; with 3 or more all three candies
        // are placed now.
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
        return;
    }
    EmitToken<PinjataCandyToken>(this, kCandies);
}

void PinjataNutToken::Activate() {
    // Takes what is ready by then: two ready tokens give two candies, and none gives no candy.
    EmitToken<PinjataCandyToken>(this, kCandies);
}

void PinjataCandyToken::OnPop() {
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::PinjataCandy);
}

void PinjataCandyToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    // Adds itself whichever piece popped, so a pop beside the candy is enough to collect it.
    victims.Add(this);
}

void PinjataCandyToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    PieceUtils::TakeOffAndFly(*this, Quorvane::Match3::PuzzleTargetType::PinjataCandy);
}

std::vector<AbstractToken*> PinjataNutToken::ListOfReadySimpleTokens() {
    std::vector<AbstractToken*> ready;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return ready;
    for (const auto& [point, token] : board->Tokens())
        if (Is<SimpleToken>(token) && token->IsFree() && !token->IsMoving()) ready.push_back(token);
    return ready;
}

void PinjataNutToken::EmitToken(const std::string& tokenName, AbstractToken* source, int max,
                                const JsonToken* jsonToken) {
    // Point and colour are read here while the source still exists; from there on the emission
    // works without it.
    if (source) EmitFrom(tokenName, source->Point, source->Color(), max, jsonToken);
}

void PinjataNutToken::EmitFrom(const std::string& tokenName, Platform::GridPoint from, TokenColor sourceColor, int max,
                               const JsonToken* jsonToken) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    std::vector<AbstractToken*> ready = ListOfReadySimpleTokens();
    if (!board || ready.empty()) return;
    // Five ready tokens and a max of 3 give 3, two ready give 2, and a max of 0 still gives 1. The
    // empty list has already returned, so the lower bound of 1 never exceeds what is there.
    const int n = std::clamp(static_cast<int>(ready.size()), 1, std::max(1, max));
    // Shuffling and then cutting to n picks n different tokens at random.
    Platform::Shuffle(ready);
    ready.resize(static_cast<std::size_t>(n));
    for (AbstractToken* chosen : ready) {
        // Copied before the removal, since the chosen token should not be read once it is off the
        // board.
        const Platform::GridPoint cell = chosen->Point;
        board->RemoveByPoint(cell);
        AbstractToken* made = board->AddByPointForceColor(cell, tokenName, jsonToken);
        if (!made) continue;
        // A piece made from jsonToken keeps the colour given there; only one made without it takes
        // the source's.
        if (!jsonToken && Is<AbstractColorToken>(made)) made->SetColor(sourceColor);
        board->MarkAsMoving(made, kFlight);
        // Read before the piece is moved to the start, because this is the place it must come back
        // to.
        const Platform::Vec3 rest = made->Node().LocalPosition();
        Platform::Vec3 start = board->GetPosition(from);
        start.z = rest.z - 10.0f;
        made->Node().SetLocalPosition(start);
        Platform::Vec3 target = rest;
        target.z -= 10.0f;
        const float distance = std::hypot(rest.x - start.x, rest.y - start.y);
        const float side = static_cast<float>(std::max(1, core->Side()));
        // Time grows with distance: at a cell side of 100, a flight of 300 units lasts three times
        // simulationDurationPerCell. The side is at least 1, so the division is never by zero.
        const float duration = core->simulationDurationPerCell * distance / side;
        Platform::Ref<AbstractToken> held(made);
        Platform::DOLocalMove(made->Node(), target, duration).OnKill([held, rest] { OnEmittedLanded(held, rest); });
    }
}

void QueuedEmission::Activate() {
    done = true;
    PinjataNutToken::EmitFrom(tokenName, from, color, count, nullptr);
}

QueuedEmission* QueuedEmission::Queue(const std::string& tokenName, Platform::GridPoint from, TokenColor color) {
    M3Core* core = M3Core::Instance();
    if (!core) return nullptr;
    // The core keeps pointers to these entries, so they sit in a std::list, where adding or
    // removing one leaves the addresses of the others unchanged.
    static std::list<QueuedEmission> queued;
    // Drops entries that have run and those the current core no longer holds, such as ones left
    // from an earlier core, so that no new piece is added to them.
    queued.remove_if([core](QueuedEmission& e) { return e.done || !core->ReadyToActivateTokens.Contains(&e); });
    // A second piece of the same name from the same cell raises count to 2 and keeps the first
    // one's colour; EmitFrom later gets that count as its max.
    for (QueuedEmission& e : queued)
        if (e.tokenName == tokenName && e.from == from) {
            ++e.count;
            return &e;
        }
    QueuedEmission& made = queued.emplace_back();
    made.tokenName = tokenName;
    made.from = from;
    made.color = color;
    made.count = 1;
    core->ReadyToActivateTokens.Add(&made);
    return &made;
}

}  // namespace Quorvane::Match3
