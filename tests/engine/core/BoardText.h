// The one text grammar of the test boards: rows top first (the last row is y = 0), one character a cell.
// Owned by the board test fixtures. '.' an empty cell, '#' a hidden cell; B G P R Y O plain tokens of that
// colour, the lower-case letter marked moving, '*' colourless; the fixtures that make pieces add their own
// characters on top ('4'..'7' match bombs, '@' a rainbow, 'C' a cone, 'E' an egg).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/TokenColor.h"
#include "platform/grid/GridPoint.h"

namespace BoardText {

using Quorvane::Match3::TokenColor;

/// The colour of a plain-token character (either case); none for any other character.
inline std::optional<TokenColor> ColorOf(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'B':
            return TokenColor::Blue;
        case 'G':
            return TokenColor::Green;
        case 'P':
            return TokenColor::Purple;
        case 'R':
            return TokenColor::Red;
        case 'Y':
            return TokenColor::Yellow;
        case 'O':
            return TokenColor::Orange;
        default:
            return std::nullopt;
    }
}

/// The upper-case character of a colour; '*' for none.
inline char LetterOf(TokenColor color) {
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
        case TokenColor::Orange:
            return 'O';
        default:
            return '*';
    }
}

/// Width and height of the rows; every row must be as wide as the first.
inline Platform::GridPoint SizeOf(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows.front().size()) : 0;
    for (int row = 0; row < height; ++row)
        EXPECT_EQ(static_cast<int>(rows[static_cast<std::size_t>(row)].size()), width) << "row " << row;
    return {width, height};
}

/// Calls f(point, character) for every cell of the rows.
template <class F>
void ForEachCell(const std::vector<std::string>& rows, F&& f) {
    const Platform::GridPoint size = SizeOf(rows);
    for (int row = 0; row < size.y; ++row) {
        const std::string& text = rows[static_cast<std::size_t>(row)];
        for (int x = 0; x < size.x && x < static_cast<int>(text.size()); ++x)
            f(Platform::GridPoint{x, size.y - 1 - row}, text[static_cast<std::size_t>(x)]);
    }
}

/// Takes every token off the board (the loaded level's random fill).
inline void RemoveAllTokens(Quorvane::Match3::Board& board) {
    const std::vector<Platform::GridPoint> points = board.Tokens().keys();
    for (const Platform::GridPoint& p : points) board.RemoveByPoint(p);
}

/// Places the grammar's common characters: '.', '#', a plain token ('*' colourless). Returns false for a
/// character it does not know (the fixture's own), with `token` untouched.
inline bool PlaceCommon(Quorvane::Match3::Board& board, Platform::GridPoint p, char c,
                        Quorvane::Match3::AbstractToken*& token) {
    if (c == '.') {
        token = nullptr;
        return true;
    }
    if (c == '#') {
        board.GetCell(p)->SetIsVisible(false);
        token = nullptr;
        return true;
    }
    const std::optional<TokenColor> color = ColorOf(c);
    if (!color && c != '*') return false;
    const TokenColor placed = color.value_or(TokenColor::All);
    const auto& templ = Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken;
    token = board.AddByPoint(p, templ, placed, nullptr, false, true);
    if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token)) colored->SimplySetColor(placed);
    if (token && std::islower(static_cast<unsigned char>(c))) board.MarkAsMoving(token, "test");
    return true;
}

}  // namespace BoardText
