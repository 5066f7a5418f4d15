// The level-document operations that ask the live board: the editor's token paste test and the accessible-cell
// search with the board's walls and tokens.
#include "engine/core/AbstractToken.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/NewPuzzleJsonAlgorithms.h"

namespace Quorvane::Match3 {

bool JsonToken::CanBeInsertedHere(const CellController& cell) const {
    if (!cell.Token) return true;
    return !(name && cell.Token->ProhibitOverwriteBy().Contains(*name));
}

NewPuzzleJsonAlgorithms::PointSet NewPuzzleJsonAlgorithms::FindAccessibleCells(const NewPuzzleJson& puzzleJson,
                                                                               bool woTokens, const TokenMap* tokens) {
    FixedQuery isLiveFixed;
    if (tokens) {
        isLiveFixed = [tokens](Platform::GridPoint p) {
            AbstractToken* const* token = tokens->get(p);
            return token && *token && (*token)->IsFixed();
        };
    }
    return FindAccessibleCells(puzzleJson, woTokens, isLiveFixed, [](Platform::GridPoint a, Platform::GridPoint b) {
        return BoardMechanics().IsThereBorderBetween(a, b);
    });
}

}  // namespace Quorvane::Match3
