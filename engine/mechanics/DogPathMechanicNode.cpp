/*
 * Works off the dog's owed steps one at a time. A popped treat adds a step and queues the node;
 * Activate finds the next path cell and walks, swaps or breaks a crate there, and the end of that
 * action calls NextStep, which starts another while steps remain. When Activate returns early the
 * count is unchanged, so the step is still owed. The completions hold refs, because the node or a
 * token may be gone when a tween ends.
 */
#include "engine/mechanics/DogPathMechanicNode.h"

#include <algorithm>
#include <memory>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/PopContext.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridAlgorithms.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

AbstractToken* FirstOfKind(const Board& board, std::string_view kind) {
    for (const auto& [point, token] : board.Tokens())
        if (token && token->Type().IsNamed(kind)) return token;
    return nullptr;
}

float Manhattan(GridPoint a, GridPoint b) {
    return static_cast<float>(Platform::ManhattanDistance(a, b));
}

}  // namespace

std::vector<NodeField> DogPathMechanicNode::Fields() {
    return {
        {"Covers", nullptr, &Covers, PoolIt{}},
        {"DogToken", &DogToken, nullptr, PoolIt{}},
        {"DogBoneToken", &DogBoneToken, nullptr, PoolIt{}},
        {"DogTreatToken", &DogTreatToken, nullptr, PoolIt{}},
    };
}

void DogPathMechanicNode::OnTreatPopped() {
    Inc();
    if (M3Core* core = M3Core::Instance()) core->ReadyToActivateTokens.Add(this);
}

const std::vector<GridPoint>& DogPathMechanicNode::Path() {
    // Returned when the board, its cells, the dog or the bone is missing. Nothing is stored then,
    // so a later call searches again.
    static const std::vector<GridPoint> none;
    if (_path) return *_path;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return none;
    AbstractToken* dog = FirstOfKind(*board, "DogToken");
    AbstractToken* bone = FirstOfKind(*board, "DogBoneToken");
    if (!dog || !bone) return none;
    const auto passable = [board](GridPoint p) {
        const CellController* cell = board->GetCell(p);
        return cell && (*cell)["PathCell"] > 0;
    };
    // A failed search is stored as an empty path, so it is not repeated and the dog stays where it
    // is from then on, even if path cells appear later.
    _path = Platform::FindPath(board->Width(), board->Height(), dog->Point, bone->Point, passable, Manhattan, Manhattan)
                .value_or(std::vector<GridPoint>{});
    return *_path;
}

void DogPathMechanicNode::NextStep() {
    // Lowered before the check: with 3 steps owed, the first leaves 2 and goes on, and the third
    // leaves 0 and stops. This also ends the chain when BreakCrate calls back directly.
    --_count;
    if (_count > 0) Activate();
}

void DogPathMechanicNode::Activate() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    AbstractToken* dog = FirstOfKind(*board, "DogToken");
    if (!dog) return;
    const std::vector<GridPoint>& path = Path();
    if (path.empty()) return;
    const auto at = std::find(path.begin(), path.end(), dog->Point);
    // A dog not on the path gets -1 and so heads for path[0]. On a path of 5 cells, index 2 leads
    // to path[3], and index 4 is the end, where no step is made.
    const long i = at == path.end() ? -1 : static_cast<long>(at - path.begin());
    if (i >= static_cast<long>(path.size()) - 1) return;
    const GridPoint next = path[static_cast<std::size_t>(i + 1)];
    AbstractToken* other = board->GetToken(next);
    if (!other) {
        Walk(dog, next);
    } else if ((*other)["Crate"] == 0) {
        // A moving token in the way: the steps stay owed.
        if (other->IsMoving()) return;
        SwapWith(dog, other);
    } else {
        BreakCrate(other);
    }
}

void DogPathMechanicNode::Walk(AbstractToken* dog, GridPoint next) {
    M3Core* core = M3Core::Instance();
    Board* board = core->Board();
    const GridPoint from = dog->Point;
    // The model changes before the animation, so the new cell is taken while the dog is still
    // sliding. The old point is kept because its column must be refilled afterwards.
    board->RemoveTokenFromModelByPoint(from);
    board->AddTokenToModel(next, dog);
    board->MarkAsMoving(dog, "dog walk");
    const Platform::Ref<DogPathMechanicNode> self(this);
    const Platform::Ref<AbstractToken> dogRef(dog);
    Platform::DOLocalMove(dog->Node(), board->GetPosition(next), core->simulationDurationPerCell)
        .OnComplete([self, dogRef, from] {
            M3Core* c = M3Core::Instance();
            if (AbstractToken* d = dogRef.Get(); d && c && c->Board()) c->Board()->ClearMovingMark(d, "dog stop");
            // The cell the dog left fills from above.
            if (M3Gravity* gravity = c ? c->Gravity.Get() : nullptr) gravity->MarkColumnForFallDown(from.x);
            if (DogPathMechanicNode* node = self.Get()) node->NextStep();
        });
}

void DogPathMechanicNode::SwapWith(AbstractToken* dog, AbstractToken* other) {
    M3Core* core = M3Core::Instance();
    Board* board = core->Board();
    if (auto* control = core->Control()) control->StopHintAnimation();
    // Jumps are ended first, so that they do not move the same nodes as the swap below.
    dog->KillJump();
    other->KillJump();
    board->MarkAsMoving(dog, "dog swap");
    board->MarkAsMoving(other, "dog swap");
    board->SwapTokensInModel(dog, other);
    const float duration = core->simulationDurationPerCell;
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // The model is already swapped, so each token's own point is now the cell it has to slide to.
    seq.Append(Platform::DOLocalMove(dog->Node(), board->GetPosition(dog->Point), duration));
    seq.Join(Platform::DOLocalMove(other->Node(), board->GetPosition(other->Point), duration));
    const Platform::Ref<DogPathMechanicNode> self(this);
    const Platform::Ref<AbstractToken> dogRef(dog);
    const Platform::Ref<AbstractToken> otherRef(other);
    seq.OnComplete([self, dogRef, otherRef] {
        M3Core* c = M3Core::Instance();
        Board* b = c ? c->Board() : nullptr;
        if (!b) return;
        if (AbstractToken* passed = otherRef.Get()) {
            b->ClearMovingMark(passed, "dog swap");
            // The path leads to the bone, so passing it means the dog has arrived: the bone leaves
            // the board and the goal counts one.
            if (passed->Type().IsNamed("DogBoneToken")) {
                b->RemoveByPoint(passed->Point);
                if (c->PuzzleValues()) c->PuzzleValues()->IncTarget(PuzzleTargetType::DogBone, TokenColor::All, 1);
            } else {
                // The token the dog passed may make a run where it stands now.
                c->GoingToPopAttempt.Add(passed);
            }
        }
        // The marks are cleared before NextStep, which may start another move at once.
        if (AbstractToken* d = dogRef.Get()) b->ClearMovingMark(d, "dog stop");
        if (DogPathMechanicNode* node = self.Get()) node->NextStep();
    });
}

void DogPathMechanicNode::BreakCrate(AbstractToken* boxed) {
    M3Core* core = M3Core::Instance();
    Board* board = core->Board();
    auto* pop = core->popTokensHandler.Get();
    if (!pop) return;
    auto context = std::make_shared<Control::PopContext>();
    // The crated token is popped alone and the dog stays in place, so each break uses up a step
    // without bringing the dog forward.
    context->tokens.Add(boxed);
    board->Lock(context->tokens, "DogPathMechanicNode");
    Platform::Sequence popped = pop->PopTokens(context);
    const Platform::Ref<DogPathMechanicNode> self(this);
    auto next = [self] {
        if (DogPathMechanicNode* node = self.Get()) node->NextStep();
    };
    // A sequence that is not active would not report completion, so the step is finished directly;
    // otherwise the remaining steps would stall.
    if (popped.IsActive())
        popped.OnComplete(next);
    else
        next();
}

}  // namespace Quorvane::Match3
