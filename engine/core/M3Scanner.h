// The match scanner: the runs of three or more through a token with their shape, and the possible moves of the
// board (swap moves and line-mode chains). Owned by the match-3 core; one per puzzle core (M3Core::Scanner()).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"

class M3Core;

namespace Quorvane::Match3 {
class AbstractToken;
class Board;
class PuzzleTargetInst;
}  // namespace Quorvane::Match3

class M3Scanner {
public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using TokenColor = Quorvane::Match3::TokenColor;
    using GridPoint = Platform::GridPoint;
    using TokenSet = Quorvane::Match3::Utils::CollectionUtils::OrderedSet<AbstractToken*>;

    enum class ScanShape : int { Classic = 0, Square = 1, RainbowLine = 2, LTBomb = 3 };

    // One match: its tokens in scan order and its shape. `set` is never null; it points at the scanner's own
    // working set (or the shared empty set) and is overwritten by the next scan: copy it to keep it.
    struct ScanResult {
        const TokenSet* set = &EmptyHashSet;
        ScanShape Shape = ScanShape::Classic;
    };

    // One possible move: the token at `one` moves by `direction`; `list` is what it would match.
    // Line chains leave `one` and `direction` at zero.
    struct ScannerResult {
        GridPoint one;
        GridPoint direction;
        std::vector<AbstractToken*> list;
        int count = 0;

        // The cell where the moved token lands.
        GridPoint GetKeyPoint() const { return one + direction; }
        // Grid distance from the landing cell to the goal's nearest point; 99 when the goal has none.
        int GetDistanceToTarget(Quorvane::Match3::PuzzleTargetInst& goal) const;
        // Grid distance from the landing cell to the goal point nearest to the moved bomb's shifted blast;
        // 99 when the goal has no points or no token stands at `one`.
        int GetBombDistanceToTarget(Quorvane::Match3::PuzzleTargetInst& goal) const;
    };

    // Visited points of one scan. A stamp per board cell, so emptying it is one increment and never allocates.
    class PointMarks {
    public:
        void Clear(int width, int height);
        bool Contains(GridPoint p) const {
            return p.x >= 0 && p.y >= 0 && p.x < _width && p.y < _height && _stamps[Index(p)] == _generation;
        }
        void Add(GridPoint p) {
            if (p.x >= 0 && p.y >= 0 && p.x < _width && p.y < _height) _stamps[Index(p)] = _generation;
        }

    private:
        std::size_t Index(GridPoint p) const { return static_cast<std::size_t>(p.y) * _width + p.x; }
        std::vector<std::uint32_t> _stamps;
        std::uint32_t _generation = 0;
        int _width = 0;
        int _height = 0;
    };

    // ---- fields, in declared order ----
    static const std::array<std::pair<GridPoint, GridPoint>, 2> DirectionPairs;  // (N, S), (E, W)
    static const std::array<GridPoint, 8> Directions;                            // clockwise from N
    static std::array<PointMarks, 2> checkedSets;                                // per axis of DirectionPairs
    static inline const TokenSet EmptyHashSet;
    M3Core* core = nullptr;
    TokenSet result;
    std::vector<GridPoint> resultList;
    TokenSet globalResult;
    std::vector<GridPoint> line;
    TokenColor targetColor = TokenColor::All;
    int bestScanFor2Count = 0;

    explicit M3Scanner(M3Core* core);

    M3Core* Core() const { return core; }

    // ---- matches ----
    ScanResult ScanFor3(AbstractToken* token);
    // The union of the single scans, in list order; the scanner's own set, overwritten by the next call.
    const TokenSet& ScanFor3(const std::vector<AbstractToken*>& tokens);

    // ---- possible moves ----
    std::vector<ScannerResult> ScanFor2All(bool searchAll);
    // The first of the largest moves of ScanFor2All(false).
    std::optional<ScannerResult> ScanFor2();
    // Without a list: whether a chain of three exists. With one: appends every chain of three or more, false.
    bool ScanForLineLongEnough(std::vector<ScannerResult>* list = nullptr);
    std::optional<ScannerResult> ScanForLongestLine();

    // Whether the active control completes short runs into 2x2 squares.
    bool AllowSquares() const;

private:
    Quorvane::Match3::Board* BoardOf() const;
    AbstractToken* TokenAt(GridPoint p) const;
    AbstractToken* TokenReadyForMatching(GridPoint p) const;
    AbstractToken* InteractiveToken(GridPoint p) const;
    // Ready for matching and of targetColor.
    AbstractToken* ReadyToken(GridPoint p) const;
    ScanResult ScanFor3Impl(AbstractToken* token, bool squares);
    void FillLine(GridPoint start, int axis, ScanShape& shape, std::size_t depth);
    void FindSquare(GridPoint start, ScanShape& shape);

    int ScanForOneColorPart(GridPoint p, GridPoint forward);
    bool ScanForOneColorPartWithInterval(GridPoint p, GridPoint forward);
    void FormScannerResult(GridPoint p0, int axis, std::vector<ScannerResult>& list, bool searchAll);
    void FormScannerResultWithInterval(GridPoint p0, int axis, std::vector<ScannerResult>& list, bool searchAll);
    void CheckPoint(GridPoint mover, GridPoint gap, GridPoint step, std::vector<ScannerResult>& list, bool searchAll);
    void ScanForSquare(std::vector<ScannerResult>& list);
    bool ScanForOneColorSquarePart(GridPoint p, GridPoint direction, std::vector<ScannerResult>& list);
    bool TestSquarePart(GridPoint end, GridPoint other, GridPoint side, GridPoint p, GridPoint direction,
                        std::vector<ScannerResult>& list);
    void FindLineLongEnough(GridPoint from);
    void ReportMovingToken() const;

    // The board and the square rule of the search or scan in progress.
    Quorvane::Match3::Board* _board = nullptr;
    bool _squares = false;
    // Copies of `line` per nesting level of FillLine, kept so that nested scans allocate nothing.
    std::vector<std::vector<GridPoint>> _lineCopies;

    // During a move search the board changes only by trial swaps that are undone at once, so each cell's token
    // and the colour it matches with (All: none, or not ready) are read once per search; the two cells of the
    // trial swap in progress are read live.
    struct CellSnapshot {
        AbstractToken* token = nullptr;
        TokenColor readyColor = TokenColor::All;
    };
    void TakeSnapshot();
    const CellSnapshot* SnapshotAt(GridPoint p) const;
    std::vector<CellSnapshot> _snapshot;
    bool _searching = false;
    GridPoint _swapA{-1, -1};
    GridPoint _swapB{-1, -1};
};
