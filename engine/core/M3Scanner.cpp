/*
 * Finds colour matches on the board and the moves that would make one. A match scan grows lines
 * from a token, switching between column and row, and may add a square; the move search looks for
 * pairs, swaps a third token into the gap in the model, runs the same scan and swaps back. The
 * entry points set _board before the helpers use it. targetColor, result, line and the visited
 * marks are shared working state, so a scan overwrites the previous one's outcome. During the move
 * search, cells are read from a snapshot except for the two being swapped.
 */
#include "engine/core/M3Scanner.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/ControlBehaviour.h"
#include "engine/core/IClassicControlFamily.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentCast.h"

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Board;
using Quorvane::Match3::BoardMechanics;

// The index is the axis: 0 runs along a column, 1 along a row, and 1 - axis gives the crossing
// one.
const std::array<std::pair<GridPoint, GridPoint>, 2> M3Scanner::DirectionPairs = {
    std::pair{GridPoint::N, GridPoint::S}, std::pair{GridPoint::E, GridPoint::W}};
const std::array<GridPoint, 8> M3Scanner::Directions = {GridPoint::N, GridPoint::NE, GridPoint::E, GridPoint::SE,
                                                        GridPoint::S, GridPoint::SW, GridPoint::W, GridPoint::NW};
// One set of marks per axis, because a cell where a column and a row cross has to be reachable on
// both. Being static, they are shared by all scanners and cleared at the start of a scan.
std::array<M3Scanner::PointMarks, 2> M3Scanner::checkedSets;

namespace {

constexpr int kNoDistance = 99;

// The side a square attempt grows towards, for a pair laid out along `direction`.
std::pair<GridPoint, GridPoint> SquareSides(GridPoint direction) {
    if (direction == GridPoint::E) return {GridPoint::S, GridPoint::N};
    return {GridPoint::E, GridPoint::W};
}

}  // namespace

// ---- visited marks ---------------------------------------------------------------------------------------

void M3Scanner::PointMarks::Clear(int width, int height) {
    const std::size_t size =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (width != _width || height != _height || _stamps.size() != size) {
        _width = std::max(width, 0);
        _height = std::max(height, 0);
        _stamps.assign(size, 0);
        _generation = 0;
    }
    // Raising the generation makes older stamps stale without touching the array. When the counter
    // wraps to 0 the stamps are zeroed and counting restarts at 1, so a zero stamp never equals
    // the current generation.
    if (++_generation == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0);
        _generation = 1;
    }
}

// ---- results ---------------------------------------------------------------------------------------------

int M3Scanner::ScannerResult::GetDistanceToTarget(Quorvane::Match3::PuzzleTargetInst& goal) const {
    const std::vector<GridPoint> points = goal.GetTargetPoints();
    if (points.empty()) return kNoDistance;
    const GridPoint key = GetKeyPoint();
    int best = INT_MAX;
    for (const GridPoint& p : points) best = std::min(best, Platform::ManhattanDistance(key, p));
    return best;
}

int M3Scanner::ScannerResult::GetBombDistanceToTarget(Quorvane::Match3::PuzzleTargetInst& goal) const {
    const std::vector<GridPoint> points = goal.GetTargetPoints();
    if (points.empty()) return kNoDistance;
    M3Core* c = M3Core::Instance();
    Board* b = c ? c->Board() : nullptr;
    AbstractToken* bomb = b ? b->GetToken(one) : nullptr;
    if (!bomb) return kNoDistance;
    std::vector<GridPoint> blast;
    // The victims are those of the bomb's present cell, shifted by the move's direction to where
    // it would take the bomb.
    for (const GridPoint& v : bomb->SelectVictims()) blast.push_back(v + direction);
    const GridPoint* chosen = &points.front();
    int chosenDistance = INT_MAX;
    for (const GridPoint& p : points) {
        int nearest = INT_MAX;
        for (const GridPoint& v : blast) nearest = std::min(nearest, Platform::ManhattanDistance(p, v));
        if (nearest < chosenDistance) {
            chosenDistance = nearest;
            chosen = &p;
        }
    }
    // The blast just picks the target; the distance returned is from that target to the key point.
    // A target 1 from the blast and 4 from the key point beats one at 2 and 3, and gives 4.
    return Platform::ManhattanDistance(*chosen, GetKeyPoint());
}

// ---- scanner ---------------------------------------------------------------------------------------------

M3Scanner::M3Scanner(M3Core* owner) : core(owner) {
    resultList.reserve(16);
    line.reserve(16);
}

Board* M3Scanner::BoardOf() const {
    return core ? core->Board() : nullptr;
}

bool M3Scanner::AllowSquares() const {
    if (!core) return false;
    // Asked once per match scan: the cast is remembered per control class.
    auto* family = Platform::ComponentCast<const Quorvane::Match3::Control::IClassicControlFamily>(core->control.Get());
    return family && family->AllowSquareShape();
}

inline const M3Scanner::CellSnapshot* M3Scanner::SnapshotAt(GridPoint p) const {
    // Null tells the caller to read the live board: outside a move search, and at the two swapped
    // cells, where the snapshot is out of date.
    if (!_searching || p == _swapA || p == _swapB) return nullptr;
    const int width = _board->Width();
    static const CellSnapshot outside;
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= _board->Height()) return &outside;
    return &_snapshot[static_cast<std::size_t>(p.y) * width + p.x];
}

// The board keeps every cell's token equal to its token map entry; reading it through the dense cell grid spares
// the searches a hash lookup per probe.
inline AbstractToken* M3Scanner::TokenAt(GridPoint p) const {
    if (const CellSnapshot* cell = SnapshotAt(p)) return cell->token;
    const auto* grid = _board->rectGrid.get();
    Quorvane::Match3::CellController* const* cell = grid ? grid->TryGet(p) : nullptr;
    return cell && *cell ? (*cell)->Token : nullptr;
}

inline AbstractToken* M3Scanner::TokenReadyForMatching(GridPoint p) const {
    if (const CellSnapshot* cell = SnapshotAt(p)) return cell->readyColor != TokenColor::All ? cell->token : nullptr;
    AbstractToken* token = TokenAt(p);
    return token && token->IsReadyForMatching() ? token : nullptr;
}

inline AbstractToken* M3Scanner::InteractiveToken(GridPoint p) const {
    AbstractToken* token = TokenAt(p);
    return token && token->IsInteractiveAndFree() ? token : nullptr;
}

// The colour test is the cheap one, so it goes first; both are plain queries.
inline AbstractToken* M3Scanner::ReadyToken(GridPoint p) const {
    // Without the test against All, a target colour of All would match the cells that aren't
    // ready.
    if (const CellSnapshot* cell = SnapshotAt(p))
        return cell->readyColor != TokenColor::All && cell->readyColor == targetColor ? cell->token : nullptr;
    AbstractToken* token = TokenAt(p);
    return token && token->Color() == targetColor && token->IsReadyForMatching() ? token : nullptr;
}

// The returned set points at the member result, so it has to be read or copied before the next
// scan.
M3Scanner::ScanResult M3Scanner::ScanFor3(AbstractToken* token) {
    _board = BoardOf();
    return ScanFor3Impl(token, AllowSquares());
}

M3Scanner::ScanResult M3Scanner::ScanFor3Impl(AbstractToken* token, bool squares) {
    ScanResult scan;
    if (!token || !_board || TokenAt(token->Point) != token || !token->IsReadyForMatching()) return scan;

    checkedSets[0].Clear(_board->Width(), _board->Height());
    checkedSets[1].Clear(_board->Width(), _board->Height());
    result.Clear();
    targetColor = token->Color();

    FillLine(token->Point, 0, scan.Shape, 0);
    // A column of three or more has already looked along the rows of its cells, so the row is
    // tried here just when the column gave nothing.
    if (result.Empty()) FillLine(token->Point, 1, scan.Shape, 0);
    // A square is looked for when at most three tokens matched; one found beside a line of three
    // joins it and turns the shape to Square.
    if (squares && result.Count() <= 3) FindSquare(token->Point, scan.Shape);
    scan.set = &result;

    if (M3Core::IsEditor()) ReportMovingToken();
    return scan;
}

void M3Scanner::FillLine(GridPoint start, int axis, ScanShape& shape, std::size_t depth) {
    PointMarks& visited = checkedSets[axis];
    line.clear();
    line.push_back(start);
    for (GridPoint direction : {DirectionPairs[axis].first, DirectionPairs[axis].second}) {
        // The walk marks cells for this axis, and a run of three needs at least two newly marked
        // ones beside the start, so the recursion ends. The start itself stays unmarked.
        for (GridPoint p = start + direction; !visited.Contains(p) && ReadyToken(p); p += direction) {
            line.push_back(p);
            visited.Add(p);
        }
    }
    if (line.size() < 3) return;
    // A straight run of five wins over the other line shapes, since the LTBomb test below changes
    // Classic alone. A column and a row of three that share a cell have 3 + 3 - 1 = 5 tokens and
    // become LTBomb.
    if (line.size() >= 5) shape = ScanShape::RainbowLine;

    // Nested calls may grow _lineCopies, so the copy is reached by index, never by a held reference.
    if (_lineCopies.size() <= depth) _lineCopies.resize(depth + 1);
    // The buffer in line is cleared by the nested calls, so each depth walks its own copy.
    _lineCopies[depth].assign(line.begin(), line.end());
    for (std::size_t i = 0; i < _lineCopies[depth].size(); ++i) {
        const GridPoint p = _lineCopies[depth][i];
        result.Add(TokenAt(p));
        FillLine(p, 1 - axis, shape, depth + 1);
    }
    if (result.Count() >= 5 && shape == ScanShape::Classic) shape = ScanShape::LTBomb;
}

void M3Scanner::FindSquare(GridPoint start, ScanShape& shape) {
    const auto& main = GridPoint::MainDirections;  // E, N, W, S
    for (std::size_t i = 0; i < main.size(); ++i) {
        const GridPoint a = main[i];
        // Neighbouring directions form the four corners around the start: E with N, N with W, W
        // with S, and S with E through the wrap. The first full corner wins; the start was checked
        // by the caller.
        const GridPoint b = main[(i + 1) % main.size()];
        if (!ReadyToken(start + a) || !ReadyToken(start + b) || !ReadyToken(start + a + b)) continue;
        for (GridPoint p : {start, start + a, start + b, start + a + b}) result.Add(TokenAt(p));
        shape = ScanShape::Square;
        return;
    }
}

void M3Scanner::ReportMovingToken() const {
    for (AbstractToken* token : result) {
        if (!token || !token->IsMoving()) continue;
        Platform::Log::Warning("W **** T **** F? ");
        Platform::Log::Error(std::string(token->TypeName()) + ": " + token->Point.ToString() + " :" +
                             std::to_string(token->id));
        return;
    }
}

const M3Scanner::TokenSet& M3Scanner::ScanFor3(const std::vector<AbstractToken*>& tokens) {
    globalResult.Clear();
    _board = BoardOf();
    const bool squares = AllowSquares();
    for (AbstractToken* token : tokens) {
        const ScanResult scan = ScanFor3Impl(token, squares);
        // The next scan clears result, so the matches are collected here. scan.set is followed
        // even for a rejected token, so a default ScanResult has to carry a valid set.
        for (AbstractToken* matched : *scan.set) globalResult.Add(matched);
    }
    return globalResult;
}

// ---- possible moves --------------------------------------------------------------------------------------

void M3Scanner::TakeSnapshot() {
    const int width = _board->Width();
    const int height = _board->Height();
    _searching = false;  // read live
    _snapshot.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), CellSnapshot{});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            CellSnapshot& cell = _snapshot[static_cast<std::size_t>(y) * width + x];
            cell.token = TokenAt({x, y});
            // Cells without a ready token keep the default colour, which the readers take for not
            // ready.
            if (cell.token && cell.token->IsReadyForMatching()) cell.readyColor = cell.token->Color();
        }
    }
}

std::vector<M3Scanner::ScannerResult> M3Scanner::ScanFor2All(bool searchAll) {
    bestScanFor2Count = 0;
    std::vector<ScannerResult> list;
    _board = BoardOf();
    if (!_board) return list;
    _squares = AllowSquares();
    // Taken before the scope raises _searching, and valid for the whole search because CheckPoint
    // undoes its swaps.
    TakeSnapshot();
    // Live reads again once the search ends, however it ends.
    struct SearchScope {
        bool& searching;
        explicit SearchScope(bool& flag) : searching(flag) { searching = true; }
        ~SearchScope() { searching = false; }
    } scope(_searching);
    const int width = _board->Width();
    const int height = _board->Height();

    if (_squares) ScanForSquare(list);

    // The count goes forward from the cell, so it is 2 for a lone pair and also at the last but
    // one cell of a longer run.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (ScanForOneColorPart({x, y}, DirectionPairs[0].first) == 2)
                FormScannerResult({x, y}, 0, list, searchAll);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ScanForOneColorPart({x, y}, DirectionPairs[1].first) == 2)
                FormScannerResult({x, y}, 1, list, searchAll);
    // Pairs with a gap between them are looked for when nothing else turned up, or when all moves
    // are wanted.
    if (!list.empty() && !searchAll) return list;

    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (ScanForOneColorPartWithInterval({x, y}, DirectionPairs[0].first))
                FormScannerResultWithInterval({x, y}, 0, list, searchAll);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ScanForOneColorPartWithInterval({x, y}, DirectionPairs[1].first))
                FormScannerResultWithInterval({x, y}, 1, list, searchAll);
    return list;
}

std::optional<M3Scanner::ScannerResult> M3Scanner::ScanFor2() {
    std::vector<ScannerResult> list = ScanFor2All(false);
    if (list.empty()) return std::nullopt;
    std::size_t best = 0;
    // The strict comparison keeps the earliest of equal moves, so a square move of 4, added first,
    // stays ahead of a line of 4 and loses to a 5.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].count > list[best].count) best = i;
    return std::move(list[best]);
}

int M3Scanner::ScanForOneColorPart(GridPoint p, GridPoint forward) {
    resultList.clear();
    AbstractToken* first = TokenReadyForMatching(p);
    if (!first) return 0;
    // Left set for the CheckPoint calls that follow, which match movers against it.
    targetColor = first->Color();
    for (GridPoint q = p; ReadyToken(q); q += forward) resultList.push_back(q);
    return static_cast<int>(resultList.size());
}

bool M3Scanner::ScanForOneColorPartWithInterval(GridPoint p, GridPoint forward) {
    resultList.clear();
    AbstractToken* first = TokenReadyForMatching(p);
    if (!first) return false;
    AbstractToken* last = TokenReadyForMatching(p + forward * 2);
    if (!last || last->Color() != first->Color()) return false;
    targetColor = first->Color();
    resultList.push_back(p);
    resultList.push_back(p + forward * 2);
    return true;
}

void M3Scanner::FormScannerResult(GridPoint p0, int axis, std::vector<ScannerResult>& list, bool searchAll) {
    const auto [forward, back] = DirectionPairs[axis];
    const auto [side, otherSide] = DirectionPairs[1 - axis];
    const GridPoint p1 = p0 + forward;
    for (const auto& [end, d] : {std::pair{p1, forward}, std::pair{p0, back}}) {
        // The gap is the cell just past one end of the pair. Three tokens could step into it, the
        // one straight beyond and the two beside it, which makes six candidates for the pair.
        const GridPoint gap = end + d;
        CheckPoint(end + d * 2, gap, -d, list, searchAll);
        CheckPoint(gap + side, gap, otherSide, list, searchAll);
        CheckPoint(gap + otherSide, gap, side, list, searchAll);
    }
}

void M3Scanner::FormScannerResultWithInterval(GridPoint p0, int axis, std::vector<ScannerResult>& list,
                                              bool searchAll) {
    // The gap's other two neighbours are the pair itself, so two candidates remain.
    const GridPoint gap = p0 + DirectionPairs[axis].first;
    const auto [side, otherSide] = DirectionPairs[1 - axis];
    CheckPoint(gap + side, gap, otherSide, list, searchAll);
    CheckPoint(gap + otherSide, gap, side, list, searchAll);
}

void M3Scanner::CheckPoint(GridPoint moverPoint, GridPoint gapPoint, GridPoint step, std::vector<ScannerResult>& list,
                           bool searchAll) {
    AbstractToken* mover = TokenAt(moverPoint);
    if (!mover || mover->Color() != targetColor || !mover->IsReadyForMatching() || !mover->IsInteractive()) return;
    AbstractToken* gap = InteractiveToken(gapPoint);
    if (!gap || BoardMechanics().IsThereBorderBetween(gapPoint, moverPoint)) return;

    // The swap lets the usual scan judge the outcome and must be undone before leaving. The two
    // points are recorded so that their cells are read live; the snapshot still shows the tokens
    // unswapped.
    _board->SwapTokensInModel(mover, gap);
    _swapA = moverPoint;
    _swapB = gapPoint;
    // The scan sets targetColor to the mover's colour, which equals the one already there, so
    // further CheckPoint calls for this pair still hold.
    const ScanResult scan = ScanFor3Impl(mover, _squares);
    _swapA = _swapB = GridPoint{-1, -1};
    _board->SwapTokensInModel(mover, gap);

    const int size = scan.set->Count();
    if (!searchAll) {
        // Without searchAll a move has to beat the best so far: sizes 3, 3, 4 and 4 leave one move
        // of 3 and one of 4.
        if (size <= bestScanFor2Count) return;
        bestScanFor2Count = size;
    }
    ScannerResult& move = list.emplace_back();
    move.one = moverPoint;
    move.direction = step;
    move.list.assign(scan.set->begin(), scan.set->end());
    move.count = size;
}

// One square move ends this search, whatever searchAll says.
void M3Scanner::ScanForSquare(std::vector<ScannerResult>& list) {
    const int width = _board->Width();
    const int height = _board->Height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (GridPoint direction : {GridPoint::E, GridPoint::N})
                if (ScanForOneColorSquarePart({x, y}, direction, list) && !list.empty()) return;
}

bool M3Scanner::ScanForOneColorSquarePart(GridPoint p, GridPoint direction, std::vector<ScannerResult>& list) {
    resultList.clear();
    AbstractToken* first = TokenReadyForMatching(p);
    if (!first) return false;
    AbstractToken* second = TokenReadyForMatching(p + direction);
    if (!second || second->Color() != first->Color()) return false;
    targetColor = first->Color();
    resultList.push_back(p);
    resultList.push_back(p + direction);
    const auto [firstSide, secondSide] = SquareSides(direction);
    const GridPoint q = p + direction;
    return TestSquarePart(q, p, firstSide, p, direction, list) ||
           TestSquarePart(q, p, secondSide, p, direction, list) ||
           TestSquarePart(p, q, firstSide, p, direction, list) || TestSquarePart(p, q, secondSide, p, direction, list);
}

bool M3Scanner::TestSquarePart(GridPoint end, GridPoint other, GridPoint side, GridPoint p, GridPoint direction,
                               std::vector<ScannerResult>& list) {
    AbstractToken* third = ReadyToken(end + side);
    if (!third) return false;
    // The square lacks one corner, and the mover comes from straight beyond it. With end (0,0),
    // other (1,0) and side (0,1), the third token is at (0,1), the corner at (1,1) and the mover
    // at (1,2). A mover at (2,1) is found through the square's other pair, (0,0) and (0,1).
    const GridPoint corner = other + side;
    const GridPoint moverPoint = other + side * 2;
    AbstractToken* mover = InteractiveToken(moverPoint);
    if (!mover || !InteractiveToken(corner)) return false;
    if (mover->Color() != targetColor || BoardMechanics().IsThereBorderBetween(corner, moverPoint)) return false;

    ScannerResult& move = list.emplace_back();
    move.one = moverPoint;
    move.direction = corner - moverPoint;
    move.list = {mover, TokenAt(p), TokenAt(p + direction), third};
    // The four colours were compared directly, so no trial swap is made; extra tokens the move
    // might also match aren't counted.
    move.count = 4;
    return true;
}

// ---- line chains -----------------------------------------------------------------------------------------

bool M3Scanner::ScanForLineLongEnough(std::vector<ScannerResult>* list) {
    // With a list, chains are collected and the return value stays false, so the caller looks at
    // the list. Without one, the first chain of three or more with an interactive token ends the
    // search with true.
    _board = BoardOf();
    if (!_board) return false;
    const int width = _board->Width();
    const int height = _board->Height();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            result.Clear();
            AbstractToken* first = InteractiveToken({x, y});
            if (!first) continue;
            targetColor = first->Color();
            result.Add(first);
            FindLineLongEnough({x, y});
            if (result.Count() < 3) continue;
            if (!list) {
                if (std::any_of(result.begin(), result.end(), [](AbstractToken* t) { return t->IsInteractive(); }))
                    return true;
                continue;
            }
            ScannerResult& chain = list->emplace_back();
            chain.list.assign(result.begin(), result.end());
            chain.count = result.Count();
        }
    }
    return false;
}

void M3Scanner::FindLineLongEnough(GridPoint from) {
    for (GridPoint current = from;;) {
        bool grown = false;
        // The walk takes the first fitting neighbour in the order of Directions and never turns
        // back, so the chain can be shorter than the longest one possible from this cell. Skipping
        // tokens already in result keeps it from circling.
        for (const GridPoint& d : Directions) {
            const GridPoint next = current + d;
            AbstractToken* token = ReadyToken(next);
            if (!token || result.Contains(token)) continue;
            if (BoardMechanics().IsThereBorderBetweenDiagAndOrthCases(current, next)) continue;
            result.Add(token);
            current = next;
            grown = true;
            break;
        }
        if (!grown) return;
    }
}

std::optional<M3Scanner::ScannerResult> M3Scanner::ScanForLongestLine() {
    std::vector<ScannerResult> list;
    ScanForLineLongEnough(&list);
    if (list.empty()) return std::nullopt;
    std::size_t best = 0;
    // Equal lengths keep the chain whose start came first, column by column.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].count > list[best].count) best = i;
    return std::move(list[best]);
}
