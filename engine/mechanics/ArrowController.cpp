#include "engine/mechanics/ArrowController.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3SoundController.h"
#include "engine/mechanics/ArrowCellIntMechanic.h"
#include "engine/mechanics/WaterMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

constexpr float kNominalCellTime = 0.187f;
const char* const kMoveReason = "TryMoveByArrows";

ArrowCellIntMechanic* WaterOf(const CellController* cell) {
    auto* water = cell ? dynamic_cast<ArrowCellIntMechanic*>(cell->TryGetMechanic("ArrowCell")) : nullptr;
    return water && water->IntValue() > 0 ? water : nullptr;
}

GridPoint DirectionOf(const CellController* cell) {
    const ArrowCellIntMechanic* water = WaterOf(cell);
    return water ? water->GetDirection() : GridPoint::Zero;
}

Platform::SpriteView* FadedSprite(Platform::SceneObject& item, bool isLilly) {
    if (isLilly) return item.GetComponentInChildren<Platform::SpriteView>(true);
    auto* token = item.GetComponent<AbstractToken>();
    return token ? token->sprite : nullptr;
}

// The moved tokens are free again, tested for runs, and their columns fall once more.
void OnChainMoved(const std::vector<Platform::Ref<AbstractToken>>& moved) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& ref : moved) {
        AbstractToken* token = ref.Get();
        if (!token) continue;
        board->ClearMovingMark(token, kMoveReason);
        if (board->GetToken(token->Point) != token) continue;
        core->GoingToPopAttempt.Add(token);
        if (M3Gravity* gravity = core->Gravity.Get()) gravity->MarkColumnForFallDown(token->Point.x);
    }
}

}  // namespace

void ArrowController::Clear() {
    _swaps = 0;
    _chains.clear();
}

// ---- chains --------------------------------------------------------------------------------------------------

CellController* ArrowController::TryFindBetterFirst(CellController* first) {
    std::set<CellController*> visited;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !first) return first;
    for (;;) {
        CellController* better = nullptr;
        for (const GridPoint& d : GridPoint::MainDirections) {
            CellController* neighbour = board->GetCell(first->Point + d);
            if (!neighbour || !WaterOf(neighbour) || visited.contains(neighbour)) continue;
            if (neighbour->Point + DirectionOf(neighbour) != first->Point) continue;
            better = neighbour;
            break;
        }
        if (!better) return first;
        visited.insert(first);
        first = better;
    }
}

void ArrowController::UpdateChains() {
    _chains.clear();
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !board->HasCells()) return;
    std::vector<CellController*> waterCells;
    for (const auto& [point, cell] : board->Cells())
        if (WaterOf(cell)) waterCells.push_back(cell);
    std::set<CellController*> alreadyInChain;
    while (alreadyInChain.size() < waterCells.size()) {
        CellController* start = nullptr;
        for (CellController* cell : waterCells)
            if (!alreadyInChain.contains(cell)) {
                start = cell;
                break;
            }
        if (!start) break;
        const std::size_t before = alreadyInChain.size();
        CellController* first = TryFindBetterFirst(start);
        Chain chain;
        CellController* cur = first;
        for (;;) {
            const GridPoint key = cur->Point + DirectionOf(cur);
            if (std::find(chain.begin(), chain.end(), first) != chain.end()) break;
            CellController* next = board->GetCell(key);
            if (!next || !WaterOf(next) || alreadyInChain.contains(next)) {
                // A stream that leaves the board or sinks into a hidden cell comes back at its start.
                if (!next || !next->IsVisible()) chain.push_back(first);
                if (next && WaterOf(next) && alreadyInChain.contains(next))
                    Platform::Log::Warning("Water at " + first->Point.ToString() + " runs into another stream at " +
                                           key.ToString() + ": it stays still");
                alreadyInChain.insert(first);
                break;
            }
            chain.push_back(next);
            next->UpdateLillyPad();
            alreadyInChain.insert(next);
            cur = next;
        }
        if (std::find(chain.begin(), chain.end(), first) != chain.end()) _chains.push_back(std::move(chain));
        // A walk that placed nothing would start again where it started: its cells stay still instead.
        if (alreadyInChain.size() == before) {
            Platform::Log::Warning("Water at " + start->Point.ToString() + " forms no stream: it stays still");
            alreadyInChain.insert(start);
        }
    }
}

// ---- one step ------------------------------------------------------------------------------------------------

void ArrowController::TryMoveByArrows() {
    if (_swaps <= 0) return;
    --_swaps;
    // A chain's cells may have lost their water (the editor): walk a copy.
    const std::vector<Chain> chains = _chains;
    for (const Chain& chain : chains)
        if (chain.size() > 1) MoveChain(chain);
}

void ArrowController::MoveChain(const Chain& chain) {
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const std::size_t n = chain.size();

    // The board model first: everything on ck goes to ck+1, and what lay on the last cell to the first.
    AbstractToken* keptToken = chain[n - 1]->Token;
    Platform::SceneObject* keptLilly = chain[n - 1]->GetLilly();
    if (keptToken) board->RemoveTokenFromModelByPoint(chain[n - 1]->Point);
    for (std::size_t k = n - 1; k >= 1; --k) {
        CellController* cell = chain[k];
        CellController* prev = chain[k - 1];
        if (cell->Token) board->RemoveTokenFromModelByPoint(cell->Point);
        if (AbstractToken* token = prev->Token) {
            board->RemoveTokenFromModelByPoint(prev->Point);
            board->AddTokenToModel(cell->Point, token);
        }
        cell->ReplaceLilly(prev->GetLilly());
    }
    if (chain[0]->Token) board->RemoveTokenFromModelByPoint(chain[0]->Point);
    if (keptToken) board->AddTokenToModel(chain[0]->Point, keptToken);
    chain[0]->ReplaceLilly(keptLilly);

    // Then the pictures, one sequence for the chain.
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    std::vector<AbstractToken*> moved;
    for (std::size_t k = 0; k < n; ++k) {
        CellController* cell = chain[k];
        CellController* prev = chain[k == 0 ? n - 1 : k - 1];
        if (Platform::SceneObject* lilly = cell->GetLilly()) MoveItem(seq, *lilly, *cell, *prev, true);
        if (AbstractToken* token = cell->Token) {
            MoveItem(seq, token->Object(), *cell, *prev, false);
            moved.push_back(token);
            token->OnVisualPositionChangedEvent(true, true);
            token->ApplyByMainDirections(
                [](AbstractToken* neighbour) { neighbour->OnVisualPositionChangedEvent(true, true); });
        }
    }
    if (WaterMechanicNode* node = WaterMechanicNode::_instance.Get(); node && core->SoundController())
        core->SoundController()->Play(node->ArrowMoveSwoosh, 1.0f);
    std::vector<Platform::Ref<AbstractToken>> refs;
    for (AbstractToken* token : moved) {
        board->MarkAsMoving(token, kMoveReason);
        refs.emplace_back(token);
    }
    seq.OnComplete([refs] { OnChainMoved(refs); });
}

void ArrowController::MoveItem(Platform::Sequence& seq, Platform::SceneObject& item, CellController& cell,
                               CellController& prevCell, bool isLilly) {
    M3Core* core = _m3Core ? _m3Core : M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    // Quicker while more steps wait; at 0 or below the move is instant.
    const float b = 0.6f - 0.06f * static_cast<float>(_swaps);
    const float s = core->simulationDurationPerCell / kNominalCellTime;
    // Lilies stay children of the cell that made them: their positions are taken from that cell.
    const Platform::SceneObject* parent = isLilly ? item.Parent() : nullptr;
    const Platform::Vec3 origin = parent ? parent->Node().LocalPosition() : Platform::Vec3{};
    const float z = item.Node().LocalPosition().z;
    auto at = [&](GridPoint point) {
        const Platform::Vec3 p = board->GetPosition(point);
        return Platform::Vec3(p.x - origin.x, p.y - origin.y, z);
    };
    const Platform::Vec3 target = at(cell.Point);
    const GridPoint prevDirection = DirectionOf(&prevCell);
    Platform::SpriteView* sprite = FadedSprite(item, isLilly);
    if (b <= 0.0f) {
        item.Node().SetLocalPosition(target);
        return;
    }
    if (prevCell.Point + prevDirection == cell.Point) {
        seq.Join(Platform::DOLocalMove(item.Node(), target, b * s));
        return;
    }
    // The wrap: out past the end of the stream, then in from before its start.
    const float h = b * 0.5f;
    Platform::Sequence wrap = Platform::Tweens::NewSequence();
    wrap.Append(Platform::DOLocalMove(item.Node(), at(prevCell.Point + prevDirection), h));
    wrap.Join(Platform::DOScale(item.Node(), Platform::Vec3(0.3f, 0.3f, 1.0f), h * 0.5f * s));
    if (sprite) wrap.Join(Platform::DOFade(*sprite, 0.0f, h * 0.5f * s));
    const Platform::Ref<Platform::SceneObject> itemRef(&item);
    const Platform::Ref<Platform::SpriteView> spriteRef(sprite);
    const Platform::Vec3 before = at(cell.Point - prevDirection);
    Platform::Sequence in = Platform::Tweens::NewSequence();
    in.AppendCallback([itemRef, spriteRef, before] {
        if (Platform::SceneObject* obj = itemRef.Get()) {
            obj->Node().SetLocalScale({0.3f, 0.3f, 1.0f});
            obj->Node().SetLocalPosition(before);
        }
        if (Platform::SpriteView* view = spriteRef.Get()) Utils::FxUtils::SetAlpha(view, 0.0f);
    });
    in.Append(Platform::DOLocalMove(item.Node(), target, h * 0.6f * s));
    in.Join(Platform::DOScale(item.Node(), Platform::Vec3(1.0f, 1.0f, 1.0f), h));
    if (sprite) {
        Platform::Tween fadeIn = Platform::DOFade(*sprite, 1.0f, h * 0.4f * s);
        const Platform::TweenHandle fadeHandle = fadeIn;
        fadeIn.OnKill([spriteRef, fadeHandle] {
            if (Platform::SpriteView* view = spriteRef.Get(); view && !fadeHandle.IsComplete())
                Utils::FxUtils::SetAlpha(view, 1.0f);
        });
        in.Insert(h * 0.6f * s, fadeIn);
    }
    wrap.Append(in);
    seq.Join(wrap);
}

}  // namespace Quorvane::Match3
