// The board queries the goal kinds count and aim with: tokens by class name, cells and tokens by mechanic level.
// Stateless; each call walks the running core's board afresh.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/grid/GridPoint.h"

class M3Core;

namespace Quorvane::Match3 {

class AbstractToken;
class CellController;

class GoalBoard {
public:
    GoalBoard() = delete;

    using TokenTest = std::function<bool(const AbstractToken&)>;
    using CellTest = std::function<bool(const CellController&)>;

    /// The board's tokens in board order, each once; none without a core or a board.
    static std::vector<AbstractToken*> Tokens(const M3Core* core);
    /// The tokens of the named class or a subclass of it.
    static std::vector<AbstractToken*> TokensOf(const M3Core* core, std::string_view className);
    static std::vector<AbstractToken*> TokensOf(const M3Core* core, std::string_view className, const TokenTest& test);
    static std::vector<AbstractToken*> TokensWhere(const M3Core* core, const TokenTest& test);
    /// Every cell, hidden ones included, in board order.
    static std::vector<CellController*> Cells(const M3Core* core);
    static std::vector<CellController*> CellsWhere(const M3Core* core, const CellTest& test);

    static std::vector<Platform::GridPoint> PointsOf(const std::vector<AbstractToken*>& tokens);
    static std::vector<Platform::GridPoint> PointsOf(const std::vector<CellController*>& cells);
    /// `into` and then the points of `more` that it lacks.
    static void Unite(std::vector<Platform::GridPoint>& into, const std::vector<Platform::GridPoint>& more);
    static int Count(const std::vector<AbstractToken*>& tokens) { return static_cast<int>(tokens.size()); }

    /// The mechanic level of `key` on the token or cell (0 when absent).
    static int Level(const AbstractToken& token, std::string_view key);
    static int Level(const CellController& cell, std::string_view key);
};

}  // namespace Quorvane::Match3
