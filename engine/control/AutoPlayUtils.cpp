/*
 * Chooses and plays one bot move per call, using the control's core, board and scanner. A scanner
 * swap comes first; a bomb is swapped or tapped only when no open swap exists. In slow mode the
 * calls alternate: one scores the candidates against the open goals and draws them, the next scans
 * and scores afresh and plays the lowest distance. The phase, the mode switch and the marks are
 * static, so they carry over between controls until Reset puts them back.
 */
#include "engine/control/AutoPlayUtils.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

Platform::Event<const AutoPlayUtils::PlayedMove&> AutoPlayUtils::MovePlayedEvent;

namespace {

// A quarter of the nominal time per cell: the bot plays at four times the normal speed.
constexpr float kBotDurationPerCell = 0.04675f;
// The scanner's answer for a goal without points.
constexpr int kNoDistance = 99;

// A missing handler counts as a refused swap, so callers report nothing for it.
bool Swap(ClassicM3Control& control, GridPoint from, GridPoint to) {
    SwapTokensHandler* swap = control.swapTokensHandler.Get();
    if (!swap) return false;
    return static_cast<bool>(swap->SwapTokens(std::vector<GridPoint>{from, to}));
}

void Report(AutoPlayUtils::MoveKind kind, GridPoint from, GridPoint to, int step) {
    AutoPlayUtils::MovePlayedEvent.Raise(AutoPlayUtils::PlayedMove{kind, from, to, step});
}

// The interactive bombs of the board in board order, rainbows or the others.
std::vector<AbstractToken*> InteractiveBombs(const Board& board, bool rainbows) {
    std::vector<AbstractToken*> bombs;
    for (const auto& [point, token] : board.Tokens())
        if (token && token->IsBomb() && token->IsInteractive() && token->IsRainbow() == rainbows)
            bombs.push_back(token);
    return bombs;
}

// Results follow the order of the bombs, and equal moves are not merged.
std::vector<M3Scanner::ScannerResult> NeighbourMoves(const std::vector<AbstractToken*>& bombs) {
    std::vector<M3Scanner::ScannerResult> moves;
    for (AbstractToken* bomb : bombs) {
        auto part = bomb->GetNeighbourResults();
        moves.insert(moves.end(), part.begin(), part.end());
    }
    return moves;
}

// A tutorial step opens only a few cells to the player; the bot keeps to them too.
bool Allowed(const M3Core& core, const M3Scanner::ScannerResult& move) {
    // Both ends count: a swap from an open cell into a closed one is rejected.
    return core.IsAllowedPoint(move.one) && core.IsAllowedPoint(move.GetKeyPoint());
}

// The scanner's best move, or while only some cells are open the first open one of all moves.
std::optional<M3Scanner::ScannerResult> BestOpenMove(M3Core& core, M3Scanner& scanner) {
    // An empty AllowedPoints means no restriction, so the scanner's best move stands. The costlier
    // full scan runs only when that move is closed. When no move is open the empty result sends
    // NextMoveImpl on to its bomb branch.
    std::optional<M3Scanner::ScannerResult> best = scanner.ScanFor2();
    if (!best || core.AllowedPoints.Empty() || Allowed(core, *best)) return best;
    for (const M3Scanner::ScannerResult& move : scanner.ScanFor2All(true))
        if (Allowed(core, move)) return move;
    return std::nullopt;
}

// Where a grid point sits in the world: its cell's object, else the board's layout under its root.
Platform::Vec3 WorldPositionOf(const Board& board, GridPoint p) {
    if (CellController* cell = board.GetCell(p)) return cell->Node().Position();
    const Platform::Vec3 local = board.GetPosition(p);
    if (board.root) return board.root->Node().Position() + local;
    return local;
}

}  // namespace

std::string AutoPlayUtils::PlayedMove::ToString() const {
    // Indexed by the enum's value, so the order must follow MoveKind. A swap at move count 12 ends
    // in " @12"; a tap leaves out the target because it equals the source.
    static constexpr std::array<const char*, 4> kNames{"swap", "rainbow", "bomb-swap", "bomb-tap"};
    std::string text = std::string(kNames[static_cast<std::size_t>(kind)]) + " " + from.ToString();
    if (kind != MoveKind::BombTap) text += "->" + to.ToString();
    return text + " @" + std::to_string(step);
}

void AutoPlayUtils::DestroyMarks() {
    // A mark may already be gone, or the engine may have been torn down, so both are checked
    // before destroying. The list is emptied in either case.
    for (auto& mark : _marks)
        if (Platform::SceneObject* obj = mark.Get(); obj && Platform::Engine::Exists())
            Platform::Engine::Instance().Destroy(obj);
    _marks.clear();
}

void AutoPlayUtils::Reset() {
    DestroyMarks();
    autoMovePart = 0;
    slowAutoPlay = false;
}

void AutoPlayUtils::NextMoveImpl() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (auto* control = dynamic_cast<ClassicM3Control*>(core->control.Get())) NextMoveImpl(*control);
}

void AutoPlayUtils::NextMoveImpl(ClassicM3Control& control) {
    DestroyMarks();
    // The phase is read before it is flipped. In slow mode, starting from 0, the first call only
    // shows and leaves 1, and the second plays and leaves 0. Fast calls flip it too, so a switch
    // to slow mode can begin on either half. The flip also happens on calls that return early
    // below.
    const bool play = !slowAutoPlay || autoMovePart == 1;
    autoMovePart = (autoMovePart + 1) % 2;

    M3Core* core = control.m3Core.Get();
    Board* board = control.board.Get();
    M3Scanner* scanner = core ? core->Scanner() : nullptr;
    if (!core || !board || !scanner) return;
    // Taken before the swap, so a report carries the move count from before the move even if
    // playing it advances the count.
    const int step = core->currentStep;

    if (std::optional<M3Scanner::ScannerResult> found = BestOpenMove(*core, *scanner)) {
        M3Scanner::ScannerResult move = std::move(*found);
        // These settings are applied on show-only calls as well, but only when a scanner move was
        // found; the bomb branch leaves them as they are. Setting autoPlay lets
        // ClassicM3Control::OnFixedUpdate go on asking for moves.
        core->hideFloadingText = true;
        core->simulationDurationPerCell = kBotDurationPerCell;
        core->showLocks = true;
        core->autoPlay = true;
        Platform::AppHost::SetRunInBackground(true);
        control.StopWaitingForHint();
        control.StopHintAnimation();

        if (slowAutoPlay) {
            CandidateList list;
            PopulateListWithBestMatches(list);
            PopulateListWithBestBombs(list);
            PopulateListWithBestRainbows(list);
            Platform::Log::Info("results: " + std::to_string(list.size()));
            // The marks do not fix the next move: the following call destroys them, then scans and
            // scores the board again.
            if (!play) DrawMarks(list, *core);
            // With no open goal there is nothing to score; the scanner's own best move stands.
            if (!list.empty()) {
                // min_element keeps the first of equal distances, so ties go to matches, then
                // bombs, then rainbows, in the order the lists were filled. With distances 3, 1, 1
                // the second candidate wins.
                const auto best =
                    std::min_element(list.begin(), list.end(),
                                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
                Platform::Log::Info("min distance to target: " + std::to_string(best->distance));
                move = best->move;
            }
        }
        if (play) {
            const GridPoint to = move.GetKeyPoint();
            // A refused swap is not reported, and the call still ends without trying a bomb.
            if (Swap(control, move.one, to)) Report(MoveKind::Swap, move.one, to, step);
        }
        // No second search to refresh the scanner's working state: nothing reads it before the next scan
        // starts afresh.
        return;
    }

    // Reached only when no open swap exists. FindActiveBomb may also return one rainbow of an
    // adjacent pair.
    AbstractToken* bomb = control.FindActiveBomb();
    if (!bomb || !core->IsAllowedPoint(bomb->Point)) return;
    const GridPoint at = bomb->Point;

    if (bomb->IsRainbow()) {
        std::array<GridPoint, 4> directions{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};
        // Shuffled so that the bot does not favour one side. The first neighbour that can match
        // and is open settles the call, even when it is only a show call or the swap is refused. A
        // rainbow with no such neighbour falls through to the general choice below.
        Platform::Shuffle(directions);
        for (const GridPoint& d : directions) {
            AbstractToken* neighbour = board->GetToken(at + d);
            if (!neighbour || !RainbowToken::CanMatchWith(neighbour) || !core->IsAllowedPoint(at + d)) continue;
            if (play && Swap(control, at, at + d)) Report(MoveKind::RainbowSwap, at, at + d, step);
            return;
        }
    }

    // The zero offset stands for tapping the bomb in place. Unusable neighbours are skipped but
    // the tap never is, so the loop ends in a return at the latest there. With an even shuffle, a
    // corner bomb with two usable neighbours is tapped one time in three.
    std::array<GridPoint, 5> offsets{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W, GridPoint{0, 0}};
    Platform::Shuffle(offsets);
    for (const GridPoint& d : offsets) {
        if (d == GridPoint{0, 0}) {
            if (play) {
                // A tap is reported before it is carried out, while swaps are reported only after
                // the handler has accepted them.
                Report(MoveKind::BombTap, at, at, step);
                control.ActivateBombByDoubleClick(at);
            }
            return;
        }
        AbstractToken* neighbour = board->GetToken(at + d);
        if (!neighbour || neighbour->IsFixed() || !core->IsAllowedPoint(at + d)) continue;
        if (play && Swap(control, at, at + d)) Report(MoveKind::BombSwap, at, at + d, step);
        return;
    }
}

// Without puzzle values nothing counts as collected, so each goal with a positive amount is open.
// A goal of 20 is open at 19 and closed at 20. The returned pointers belong to core.targets and
// must not be kept beyond the goals there.
std::vector<PuzzleTargetInst*> AutoPlayUtils::OpenGoals(M3Core& core) {
    std::vector<PuzzleTargetInst*> open;
    const PuzzleValues* values = core.PuzzleValues();
    for (const auto& goal : core.targets) {
        if (!goal) continue;
        const int collected = values ? values->GetValue(goal->Type(), goal->tokenColor) : 0;
        if (collected < goal->amount) open.push_back(goal.get());
    }
    return open;
}

// Adds each move once per open goal: 12 moves and 2 goals give 24 candidates. The caller's minimum
// therefore favours the move nearest to any one goal, not the best over all goals.
void AutoPlayUtils::PopulateListWithBestMatches(CandidateList& list) {
    M3Core* core = M3Core::Instance();
    M3Scanner* scanner = core ? core->Scanner() : nullptr;
    if (!scanner) return;
    const std::vector<M3Scanner::ScannerResult> moves = scanner->ScanFor2All(true);
    Platform::Log::Info("SCAN RESULTS: " + std::to_string(moves.size()));
    for (PuzzleTargetInst* goal : OpenGoals(*core))
        for (const auto& move : moves) list.push_back({move, move.GetDistanceToTarget(*goal)});
}

// Rainbows are left out here because their reach depends on the token they are swapped with. These
// moves are scored with the bomb distance instead of the plain one.
void AutoPlayUtils::PopulateListWithBestBombs(CandidateList& list) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const std::vector<M3Scanner::ScannerResult> moves = NeighbourMoves(InteractiveBombs(*board, false));
    if (moves.empty()) return;
    for (PuzzleTargetInst* goal : OpenGoals(*core))
        for (const auto& move : moves) list.push_back({move, move.GetBombDistanceToTarget(*goal)});
}

// Adds one candidate per open goal instead of one per move. For each goal it picks the swap whose
// closest victim lies nearest; the distance stored with it is then the swap's own.
void AutoPlayUtils::PopulateListWithBestRainbows(CandidateList& list) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const std::vector<M3Scanner::ScannerResult> moves = NeighbourMoves(InteractiveBombs(*board, true));
    Platform::Log::Info("rainbow list count: " + std::to_string(moves.size()));
    if (moves.empty()) return;
    for (PuzzleTargetInst* goal : OpenGoals(*core)) {
        const M3Scanner::ScannerResult* best = nullptr;
        // Starting from INT_MAX lets even a swap without victims, at distance 99, become the first
        // best. The strict comparison further down keeps the earlier swap on a tie.
        int bestVictimDistance = INT_MAX;
        for (const auto& move : moves) {
            auto* rainbow = dynamic_cast<RainbowToken*>(board->GetToken(move.one));
            int victimDistance = kNoDistance;
            if (rainbow) {
                if (auto victims = rainbow->SelectRainbowVictims(board->GetToken(move.GetKeyPoint()))) {
                    for (AbstractToken* victim : *victims) {
                        if (!victim) continue;
                        // A result holding only the victim's cell as its start, so that the
                        // scanner's distance measure can be used for a single token.
                        M3Scanner::ScannerResult own;
                        own.one = victim->Point;
                        victimDistance = std::min(victimDistance, own.GetDistanceToTarget(*goal));
                    }
                }
            }
            Platform::Log::Info(std::string(Platform::EnumName(goal->Type())) +
                                ": min distance from victim: " + std::to_string(victimDistance));
            if (victimDistance < bestVictimDistance) {
                bestVictimDistance = victimDistance;
                best = &move;
            }
        }
        if (best) list.push_back({*best, best->GetDistanceToTarget(*goal)});
    }
}

void AutoPlayUtils::DrawMarks(const CandidateList& list, M3Core& core) {
    Board* board = core.Board();
    EditorMechanicNode* node = EditorMechanicNode::Instance();
    if (!board || !node || !node->Mark || !Platform::Engine::Exists()) return;
    // The index counts quarter turns of the mark: S gives 0, W -90, N -180 and E -270 degrees. A
    // direction not in the table is drawn unturned.
    static const std::array<GridPoint, 4> kTurnOrder{GridPoint::S, GridPoint::W, GridPoint::N, GridPoint::E};
    for (const Candidate& candidate : list) {
        const M3Scanner::ScannerResult& move = candidate.move;
        const Platform::Vec3 a = WorldPositionOf(*board, move.one);
        const Platform::Vec3 b = WorldPositionOf(*board, move.GetKeyPoint());
        // Candidates for the same swap but different goals share this midpoint, so their marks lie
        // on top of each other.
        Platform::Vec3 at = (a + b) * 0.5f;
        at.z -= 1.0f;
        Platform::SceneObject* mark = Platform::Engine::Instance().Instantiate(node->Mark, at);
        if (!mark) continue;
        const auto turn = std::find(kTurnOrder.begin(), kTurnOrder.end(), move.direction);
        const int index = turn == kTurnOrder.end() ? 0 : static_cast<int>(turn - kTurnOrder.begin());
        mark->Node().SetLocalRotationZ(-90.0f * static_cast<float>(index));
        const std::string text = std::to_string(candidate.distance);
        if (auto* label = mark->GetComponentInChildren<Platform::TextLabel>(true))
            label->SetText(text);
        else if (auto* sprite = mark->GetComponentInChildren<Platform::TextSprite>(true))
            sprite->SetText(text);
        // Remembered so that DestroyMarks can remove it at the start of the next call.
        _marks.emplace_back(mark);
    }
}

}  // namespace Quorvane::Match3::Control
