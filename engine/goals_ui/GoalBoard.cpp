/*
 * Answers questions about the running board by collecting pointers into fresh vectors and
 * filtering them. Tokens and Cells do the board walks and absorb a missing core or board; the
 * Where and Of variants take their result and erase what fails a test, so board order survives.
 * PointsOf and Unite turn such lists into grid points for the caller.
 */
#include "engine/goals_ui/GoalBoard.h"

#include <unordered_set>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

std::vector<AbstractToken*> GoalBoard::Tokens(const M3Core* core) {
    std::vector<AbstractToken*> tokens;
    const Board* board = core ? core->Board() : nullptr;
    if (!board) return tokens;
    // A piece on several cells may stand under each of them; it counts once.
    std::unordered_set<const AbstractToken*> seen;
    for (const auto& [point, token] : board->Tokens())
        if (token && seen.insert(token).second) tokens.push_back(token);
    return tokens;
}

// The test runs on each distinct token, so it must hold a callable: an empty std::function would
// throw as soon as the board has a token.
std::vector<AbstractToken*> GoalBoard::TokensWhere(const M3Core* core, const TokenTest& test) {
    std::vector<AbstractToken*> tokens = Tokens(core);
    std::erase_if(tokens, [&](const AbstractToken* token) { return !test(*token); });
    return tokens;
}

std::vector<AbstractToken*> GoalBoard::TokensOf(const M3Core* core, std::string_view className) {
    return TokensWhere(core, [className](const AbstractToken& token) { return token.Type().IsNamed(className); });
}

std::vector<AbstractToken*> GoalBoard::TokensOf(const M3Core* core, std::string_view className, const TokenTest& test) {
    return TokensWhere(core,
                       [&](const AbstractToken& token) { return token.Type().IsNamed(className) && test(token); });
}

std::vector<CellController*> GoalBoard::Cells(const M3Core* core) {
    std::vector<CellController*> cells;
    const Board* board = core ? core->Board() : nullptr;
    // HasCells is asked before Cells is touched, so a board without cells gives an empty list.
    if (!board || !board->HasCells()) return cells;
    for (const auto& [point, cell] : board->Cells())
        if (cell) cells.push_back(cell);
    return cells;
}

std::vector<CellController*> GoalBoard::CellsWhere(const M3Core* core, const CellTest& test) {
    std::vector<CellController*> cells = Cells(core);
    std::erase_if(cells, [&](const CellController* cell) { return !test(*cell); });
    return cells;
}

// Each token gives one point, its own Point, even when it covers several cells.
std::vector<Platform::GridPoint> GoalBoard::PointsOf(const std::vector<AbstractToken*>& tokens) {
    std::vector<Platform::GridPoint> points;
    points.reserve(tokens.size());
    for (const AbstractToken* token : tokens) points.push_back(token->Point);
    return points;
}

std::vector<Platform::GridPoint> GoalBoard::PointsOf(const std::vector<CellController*>& cells) {
    std::vector<Platform::GridPoint> points;
    points.reserve(cells.size());
    for (const CellController* cell : cells) points.push_back(cell->Point);
    return points;
}

// The set starts with the points already in `into`, so a point repeated within `more` is added
// once too: {A, B} united with {B, C, C} becomes {A, B, C}.
void GoalBoard::Unite(std::vector<Platform::GridPoint>& into, const std::vector<Platform::GridPoint>& more) {
    std::unordered_set<Platform::GridPoint> present(into.begin(), into.end());
    for (const Platform::GridPoint& p : more)
        if (present.insert(p).second) into.push_back(p);
}

int GoalBoard::Level(const AbstractToken& token, std::string_view key) {
    return token.GetLevel(key);
}

int GoalBoard::Level(const CellController& cell, std::string_view key) {
    return cell.GetLevel(key);
}

}  // namespace Quorvane::Match3
