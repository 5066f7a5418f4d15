/*
 * Answers shape questions about a level document by building ordered point sets and narrowing
 * them. VisibleCells is the base of both searches: FindAccessibleCells takes top-row starts from
 * it, floods through cells that are neither fixed nor walled off, and keeps the candidates
 * reached, while FindSeparatedBottomCells looks only at its two lowest rows. The document is only
 * read, and live-board facts come in through the caller's two queries, each of which may be empty.
 */
#include "engine/core/NewPuzzleJsonAlgorithms.h"

#include <string>

#include "platform/grid/GridAlgorithms.h"
#include "platform/grid/PointGrid.h"

namespace Quorvane::Match3 {

namespace {

using Platform::GridPoint;

// A missing key reads as 0, so callers testing for a level above 0 treat absent and zero alike.
int IntOr0(const JsonIntMap& map, const std::string& key) {
    const int* value = map.get(key);
    return value ? *value : 0;
}

// The entry alone does not hide a cell: one whose level is 0 or missing leaves the cell visible.
bool IsUnderTopCover(const JsonArgs& args) {
    const JsonIntMap* cover = args.mechArgs.get("TopCoverCell");
    return cover && IntOr0(*cover, "level") > 0;
}

// The name is tested before the arguments because a NutToken holds still even with no args; any
// other token needs a positive level.
bool HoldsStillInDocument(const JsonToken& token) {
    if (token.name && *token.name == "NutToken") return true;
    if (!token.args) return false;
    return IntOr0(token.args->ints, JsonArgs::LevelKeyOf("Fixator")) > 0 ||
           IntOr0(token.args->ints, JsonArgs::LevelKeyOf("Crate")) > 0;
}

}  // namespace

NewPuzzleJsonAlgorithms::PointSet NewPuzzleJsonAlgorithms::VisibleCells(const NewPuzzleJson& puzzleJson) {
    PointSet visible;
    for (GridPoint p : Platform::GridPointsInOrder(puzzleJson.width, puzzleJson.height)) visible.Add(p);
    for (const JsonCell& cell : puzzleJson.emptyCells) visible.Remove(cell.Point());
    // Remove ignores absent points, so a cell listed both as empty and as hidden does no harm.
    for (const NewJsonCell& cell : puzzleJson.cells)
        if (cell.args.HasHiddenFlag() || IsUnderTopCover(cell.args)) visible.Remove(cell.Point());
    return visible;
}

NewPuzzleJsonAlgorithms::PointSet NewPuzzleJsonAlgorithms::FixedPoints(const NewPuzzleJson& puzzleJson,
                                                                       const FixedQuery& isLiveFixed) {
    PointSet fixed;
    for (const JsonToken& token : puzzleJson.tokens)
        if (HoldsStillInDocument(token)) fixed.Add(token.Point());
    // Asks about the whole rectangle, hidden cells included; a point already added from the
    // document stays in once.
    if (isLiveFixed) {
        for (GridPoint p : Platform::GridPointsInOrder(puzzleJson.width, puzzleJson.height))
            if (isLiveFixed(p)) fixed.Add(p);
    }
    return fixed;
}

std::vector<GridPoint> NewPuzzleJsonAlgorithms::PrepareGenerationPoints(const PointSet& visibleCells,
                                                                        const NewPuzzleJson& puzzleJson) {
    std::vector<GridPoint> points;
    // Rows count upwards from y = 0, so with height 9 the top row is y = 8.
    for (GridPoint p : visibleCells)
        if (p.y == puzzleJson.height - 1) points.push_back(p);
    for (const NewJsonCell& cell : puzzleJson.cells) {
        if (!cell.args.mechArgs.contains("TeleportExit")) continue;
        std::erase(points, cell.Point());
    }
    return points;
}

NewPuzzleJsonAlgorithms::PointSet NewPuzzleJsonAlgorithms::FindAccessibleCells(const NewPuzzleJson& puzzleJson,
                                                                               bool woTokens,
                                                                               const FixedQuery& isLiveFixed,
                                                                               const BorderQuery& isBorderBetween) {
    const PointSet visible = VisibleCells(puzzleJson);
    const std::vector<GridPoint> generationPoints = PrepareGenerationPoints(visible, puzzleJson);

    // Kept apart from `visible` so that woTokens filters only the answer: a cell with a document
    // token is left out, yet the fill may still pass through it.
    PointSet candidates = visible;
    if (woTokens)
        for (const JsonToken& token : puzzleJson.tokens) candidates.Remove(token.Point());

    const PointSet fixed = FixedPoints(puzzleJson, isLiveFixed);
    // Both ends must be free, so a fixed cell neither takes in the fill nor passes it on, even
    // when it is itself a start.
    auto connected = [&](GridPoint from, GridPoint to) {
        if (fixed.Contains(from) || fixed.Contains(to)) return false;
        if (!visible.Contains(from) || !visible.Contains(to)) return false;
        return !(isBorderBetween && isBorderBetween(from, to));
    };

    // A start an earlier fill reached adds nothing: all it reaches, that fill reached too. One fill per region
    // instead of one per top cell, which on wide boards was the board's area once per column.
    PointSet reachable;
    for (GridPoint start : generationPoints) {
        if (reachable.Contains(start)) continue;
        for (GridPoint p : Platform::FloodFill(puzzleJson.width, puzzleJson.height, start, connected)) reachable.Add(p);
    }

    // Walking the candidates, not the fill, keeps the result in grid order whatever order the
    // cells were reached in.
    PointSet result;
    for (GridPoint p : candidates)
        if (reachable.Contains(p)) result.Add(p);
    return result;
}

NewPuzzleJsonAlgorithms::PointSet NewPuzzleJsonAlgorithms::FindSeparatedBottomCells(const NewPuzzleJson& puzzleJson,
                                                                                    bool /*woTokens*/,
                                                                                    const TokenMap& /*tokens*/) {
    const PointSet visible = VisibleCells(puzzleJson);
    PointSet bottom;
    PointSet secondRow;
    for (GridPoint p : visible) {
        if (p.y == 0) bottom.Add(p);
        if (p.y == 1) secondRow.Add(p);
    }
    PointSet result;
    // With (3,0) and (2,1) visible but (2,0), (4,0) and (3,1) not, (3,0) is reported. At the
    // board's edge the missing neighbour is simply not in the set.
    for (GridPoint b : bottom) {
        if (bottom.Contains(b + GridPoint::E) || bottom.Contains(b + GridPoint::W)) continue;
        if (secondRow.Contains(b + GridPoint::N)) continue;
        if (secondRow.Contains(b + GridPoint::NW) || secondRow.Contains(b + GridPoint::NE)) result.Add(b);
    }
    return result;
}

}  // namespace Quorvane::Match3
