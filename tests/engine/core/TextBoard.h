// Boards written as text grids (rows top first) for the scanner tests, on top of the board scene.
// Owned by the scanner tests. B G P R Y plain tokens, lower case marked moving, '*' colourless, '.' empty, '#' hidden.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IClassicControlFamily.h"
#include "engine/core/M3Scanner.h"
#include "engine/mechanics/CellDividersMechanicNode.h"

namespace CoreTest {

using Wall = std::pair<Platform::GridPoint, Platform::GridPoint>;

// A control of the classic family; squares on or off.
class FamilyControl : public TestControl, public Quorvane::Match3::Control::IClassicControlFamily {
    PLATFORM_TYPE(FamilyControl, TestControl, "CoreTest.FamilyControl")

public:
    bool squares = false;
    bool AllowSquareShape() const override { return squares; }
};

enum class Mode { Classic, Smart, Line };

inline Quorvane::Match3::TokenColor ColorOf(char c) {
    using Quorvane::Match3::TokenColor;
    switch (c) {
        case 'B':
        case 'b':
            return TokenColor::Blue;
        case 'G':
        case 'g':
            return TokenColor::Green;
        case 'P':
        case 'p':
            return TokenColor::Purple;
        case 'R':
        case 'r':
            return TokenColor::Red;
        case 'Y':
        case 'y':
            return TokenColor::Yellow;
        default:
            return TokenColor::All;
    }
}

inline char LetterOf(Quorvane::Match3::TokenColor color) {
    using Quorvane::Match3::TokenColor;
    switch (color) {
        case TokenColor::Blue:
            return 'B';
        case TokenColor::Green:
            return 'G';
        case TokenColor::Purple:
            return 'P';
        case TokenColor::Red:
            return 'R';
        case TokenColor::Yellow:
            return 'Y';
        default:
            return '*';
    }
}

// One board scene whose tokens come from a text grid instead of the random fill.
class TextBoardScene {
public:
    explicit TextBoardScene(Mode mode = Mode::Classic) {
        if (mode != Mode::Line) {
            family = scene.coreObject->AddComponent<FamilyControl>();
            family->squares = mode == Mode::Smart;
            scene.core->control = family;
        }
    }

    void Load(const std::vector<std::string>& rows, const std::vector<Wall>& walls = {}) {
        const int height = static_cast<int>(rows.size());
        const int width = height ? static_cast<int>(rows.front().size()) : 0;
        ASSERT_TRUE(scene.LoadText("scan-1", PlainLevel(width, height)));
        auto& board = *scene.board;
        std::vector<Platform::GridPoint> points;
        for (const auto& [p, t] : board.Tokens()) points.push_back(p);
        for (const Platform::GridPoint& p : points) board.RemoveByPoint(p);
        for (int row = 0; row < height; ++row) {
            ASSERT_EQ(static_cast<int>(rows[row].size()), width) << "row " << row;
            for (int x = 0; x < width; ++x) Place({x, height - 1 - row}, rows[row][x]);
        }
        for (const Wall& w : walls)
            Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::AddBorder(w.first, w.second);
    }

    void Place(Platform::GridPoint p, char c) {
        auto& board = *scene.board;
        if (c == '.') return;
        if (c == '#') {
            board.GetCell(p)->SetIsVisible(false);
            return;
        }
        const auto& templ = Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken;
        Quorvane::Match3::AbstractToken* token = board.AddByPoint(p, templ, ColorOf(c), nullptr, false, true);
        ASSERT_NE(token, nullptr);
        if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token))
            colored->SimplySetColor(ColorOf(c));
        if (c >= 'a' && c <= 'z') board.MarkAsMoving(token, "test");
    }

    Quorvane::Match3::AbstractToken* At(Platform::GridPoint p) const { return scene.board->GetToken(p); }
    M3Scanner& Scanner() const { return *scene.core->Scanner(); }

    // The points of the tokens, in order.
    template <class Tokens>
    static std::vector<Platform::GridPoint> PointsOf(const Tokens& tokens) {
        std::vector<Platform::GridPoint> points;
        for (const auto* t : tokens) points.push_back(t->Point);
        return points;
    }

    // Every cell's token, its recorded point and colour, the moving set and the walk order of the token map.
    std::vector<std::string> Snapshot() const {
        std::vector<std::string> lines;
        const auto& board = *scene.board;
        for (const auto& [p, cell] : board.Cells()) {
            const auto* token = cell->Token;
            std::string text = p.ToString() + " ";
            if (token)
                text += LetterOf(token->Color()) + std::string(" ") + token->Point.ToString() + " #" +
                        std::to_string(token->id) + (token->IsMoving() ? " moving" : "");
            if (board.GetToken(p) != token) text += " map differs";
            lines.push_back(text);
        }
        lines.push_back("moving " + std::to_string(board.movingTokens.Count()));
        return lines;
    }
    std::vector<Platform::GridPoint> TokenOrder() const { return scene.board->Tokens().keys(); }

    BoardScene scene;
    FamilyControl* family = nullptr;
};

}  // namespace CoreTest
