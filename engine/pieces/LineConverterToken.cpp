/*
 * Turns a level into a set of cells and uses that set to recolour plain tokens for a while.
 * ConvertAround records each token's colour before changing it, and UnConvertAround writes the
 * recorded colours back, so the two work as a pair around the shared record. Losing the selection
 * also triggers the restore.
 */
#include "engine/pieces/LineConverterToken.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/control/line/LineControl.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/PieceUtils.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// The cells each level adds to those below it, x to the right and y upward.
const std::array<std::array<GridPoint, 4>, LineConverterToken::Max> kRings{{
    {GridPoint{1, 0}, GridPoint{-1, 0}, GridPoint{0, 1}, GridPoint{0, -1}},
    {GridPoint{1, 1}, GridPoint{-1, 1}, GridPoint{-1, -1}, GridPoint{1, -1}},
    {GridPoint{2, 0}, GridPoint{-2, 0}, GridPoint{0, 2}, GridPoint{0, -2}},
    {GridPoint{2, 1}, GridPoint{-1, 2}, GridPoint{-2, -1}, GridPoint{1, -2}},
    {GridPoint{1, 2}, GridPoint{-2, 1}, GridPoint{-1, -2}, GridPoint{2, -1}},
    {GridPoint{2, 2}, GridPoint{-2, 2}, GridPoint{-2, -2}, GridPoint{2, -2}},
}};

// Level 98 still takes the ring path, capped at six rings; level 99 takes the whole board.
constexpr int kWholeBoardAbove = 98;

}  // namespace

std::unordered_set<GridPoint> LineConverterToken::GetPoints(GridPoint point, int lvl) {
    std::unordered_set<GridPoint> cells;
    if (lvl > kWholeBoardAbove) {
        M3Core* core = M3Core::Instance();
        if (Board* board = core ? core->Board() : nullptr)
            for (int x = 0; x < board->Width(); ++x)
                for (int y = 0; y < board->Height(); ++y) cells.insert(GridPoint{x, y});
        return cells;
    }
    // The cap keeps the index inside kRings. Level 2 gives 4 + 4 = 8 cells, the 3 by 3 square
    // without its centre; level 6 and above give 24, the 5 by 5 square without its centre. Level 0
    // or less gives an empty set.
    const int rings = std::min(lvl, Max);
    for (int i = 0; i < rings; ++i)
        for (GridPoint d : kRings[static_cast<std::size_t>(i)]) cells.insert(point + d);
    return cells;
}

void LineConverterToken::Clear() {
    AbstractLineBonus::Clear();
    // Drops the record without recolouring anything; a caller that wants the old colours back must
    // call UnConvertAround first.
    ClearConverted();
}

void LineConverterToken::UpdateSpriteColor() {
    if (sprite) PieceUtils::ShowSprite(sprite, Control::LineControl::GetSpriteNameByColor(Color()) + "_Converter");
}

void LineConverterToken::ConvertAround(TokenColor color) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (GridPoint cell : GetPoints(Point, IntValue())) {
        auto* token = dynamic_cast<SimpleToken*>(board->GetInteractiveToken(cell));
        if (!token || token->Color() == TokenColor::All) continue;
        // try_emplace keeps the first entry, so a token turned from red to blue and then to green
        // is still recorded as red and returns to red.
        _converted.try_emplace(token, token->Color());
        token->SetColor(color);
    }
}

void LineConverterToken::UnConvertAround() {
    for (auto& [token, color] : _converted) token->SetColor(color);
    _converted.clear();
}

}  // namespace Quorvane::Match3
