// Boards written as text (BoardText.h: plain tokens, lower case moving, '*' colourless, '.', '#') for the scanner
// tests, on top of the board scene. Owned by the scanner tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BoardSceneFixture.h"
#include "BoardText.h"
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
        const Platform::GridPoint size = BoardText::SizeOf(rows);
        ASSERT_TRUE(scene.LoadText("scan-1", PlainLevel(size.x, size.y)));
        BoardText::RemoveAllTokens(*scene.board);
        BoardText::ForEachCell(rows, [this](Platform::GridPoint p, char c) { Place(p, c); });
        for (const Wall& w : walls)
            Quorvane::Match3::Mechanic::Cell::CellDividersMechanicNode::AddBorder(w.first, w.second);
    }

    void Place(Platform::GridPoint p, char c) {
        Quorvane::Match3::AbstractToken* token = nullptr;
        ASSERT_TRUE(BoardText::PlaceCommon(*scene.board, p, c, token)) << "no piece for '" << c << "'";
        if (c != '.' && c != '#') ASSERT_NE(token, nullptr);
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
                text += BoardText::LetterOf(token->Color()) + std::string(" ") + token->Point.ToString() + " #" +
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
