// Board-shape queries on a level document rather than on the live board: which cells a refill from the top
// can reach, the generation points, and bottom cells reachable only diagonally. Owned by the match-3 core.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/NewPuzzleJson.h"
#include "engine/core/OrderedSet.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class AbstractToken;

class NewPuzzleJsonAlgorithms {
public:
    using PointSet = Utils::CollectionUtils::OrderedSet<Platform::GridPoint>;
    using TokenMap = Platform::OrderedMap<Platform::GridPoint, AbstractToken*>;
    // Is there a wall between two orthogonal neighbours?
    using BorderQuery = std::function<bool(Platform::GridPoint, Platform::GridPoint)>;
    // Does the live token at the point hold still? Empty: no live tokens.
    using FixedQuery = std::function<bool(Platform::GridPoint)>;

    NewPuzzleJsonAlgorithms() = delete;

    // The visible cells that new tokens reach by falling from a generation point; with woTokens, only those
    // without a document token. Walls come from the cell-divider node, fixed live tokens from `tokens`.
    static PointSet FindAccessibleCells(const NewPuzzleJson& puzzleJson, bool woTokens, const TokenMap* tokens);
    // The same with the wall and live-token questions given by the caller.
    static PointSet FindAccessibleCells(const NewPuzzleJson& puzzleJson, bool woTokens, const FixedQuery& isLiveFixed,
                                        const BorderQuery& isBorderBetween);

    // Visible top-row cells in the order of `visibleCells`, minus the teleport exits of the document.
    static std::vector<Platform::GridPoint> PrepareGenerationPoints(const PointSet& visibleCells,
                                                                    const NewPuzzleJson& puzzleJson);

    // Visible bottom-row cells with no visible side neighbour and no visible cell above, but a visible cell
    // diagonally above. The token arguments play no part.
    static PointSet FindSeparatedBottomCells(const NewPuzzleJson& puzzleJson, bool woTokens, const TokenMap& tokens);

    // The document's rectangle in grid order, minus legacy empty cells, hidden cells and cells under a top cover.
    static PointSet VisibleCells(const NewPuzzleJson& puzzleJson);
    // Nut tokens, tokens with a fixator or crate above 0 in the document, and live tokens that hold still.
    static PointSet FixedPoints(const NewPuzzleJson& puzzleJson, const FixedQuery& isLiveFixed);
};

}  // namespace Quorvane::Match3
