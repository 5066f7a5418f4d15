// The benchmarks' shared board fill: five colours laid without ready-made runs, as the loader leaves a board, from
// a seed, so two benchmarks can search the very same tokens.
#pragma once

#include <random>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/CellMechanicNode.h"
#include "tests/engine/core/BoardScene.h"

namespace Bench {

/// Replaces every token of the square board (side x side) by a plain token of a colour that makes no run of three.
inline void FillWithoutRuns(CoreTest::BoardScene& scene, int side, unsigned seed) {
    using Platform::GridPoint;
    using Quorvane::Match3::TokenColor;
    auto& board = *scene.board;
    std::vector<GridPoint> points;
    for (const auto& [p, t] : board.Tokens()) points.push_back(p);
    for (const GridPoint& p : points) board.RemoveByPoint(p);

    const auto colorAt = [&](GridPoint p) {
        auto* t = board.GetToken(p);
        return t ? t->Color() : TokenColor::All;
    };
    const auto makes3 = [&](GridPoint p, TokenColor c) {
        return (colorAt(p + GridPoint::W) == c && colorAt(p + GridPoint::W * 2) == c) ||
               (colorAt(p + GridPoint::S) == c && colorAt(p + GridPoint::S * 2) == c);
    };
    const TokenColor colors[] = {TokenColor::Blue, TokenColor::Green, TokenColor::Purple, TokenColor::Red,
                                 TokenColor::Yellow};
    std::mt19937 random(seed);
    const auto& templ = Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken;
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            TokenColor c;
            do {
                c = colors[random() % 5];
            } while (makes3({x, y}, c));
            auto* token = board.AddByPoint({x, y}, templ, c, nullptr, false, true);
            if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token)) colored->SimplySetColor(c);
        }
    }
}

}  // namespace Bench
