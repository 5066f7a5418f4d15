// The line converter on small line boards: its reach by level, what a line through it recolours and gives back,
// and its level and colour through the level file's arguments.
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "LineScene.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Templates.h"
#include "engine/pieces/LineConverterToken.h"

namespace LineTest {
namespace {

using Quorvane::Match3::JsonArgs;
using Quorvane::Match3::LineConverterToken;

// Makes the converter available by name to the board. Each test loads its own board afterwards and
// then swaps converters into it.
class LineConverterTest : public LineSceneTest {
protected:
    void SetUp() override {
        s.line->_tokenMakers = {{"LineConverterToken", [] {
                                     return Platform::ObjectTemplate(
                                         "LineConverterToken",
                                         [](Platform::SceneObject& o) { o.AddComponent<LineConverterToken>(); });
                                 }}};
        // Comes after the makers are assigned, so that a merged table built earlier doesn't go on
        // being used without the converter.
        M3Templates::Instance().ResetMergedMakers();
    }

    // Replaces the token on a cell of a loaded board. A failed creation is recorded and gives
    // null, since a fatal assertion can't be used in a function that returns a value. The pointer
    // is only borrowed: the token stays on the board.
    LineConverterToken* PutConverter(GridPoint p, TokenColor color, int level) {
        s.scene.board->RemoveByPoint(p);
        auto* token = dynamic_cast<LineConverterToken*>(s.scene.board->AddByPoint(p, "LineConverterToken"));
        EXPECT_NE(token, nullptr);
        if (!token) return nullptr;
        token->SimplySetColor(color);
        token->SetIntValue(level);
        return token;
    }

    std::vector<TokenColor> Colours(const std::vector<GridPoint>& cells) {
        std::vector<TokenColor> out;
        for (GridPoint p : cells) out.push_back(s.At(p)->Color());
        return out;
    }
};

TEST(LineConverterArea, GrowsByLevelAndNeverHoldsItsOwnCell) {
    struct Case {
        int level;
        std::size_t count;
        std::vector<GridPoint> holds;
        std::vector<GridPoint> lacks;
    };
    // The cells are offsets from the converter. Up to level 6 each level adds four points, so
    // level n has 4n, and most `lacks` entries are points that the next level brings in. Levels
    // below 1 give nothing, and 98 still gives the 24 points of level 6.
    const std::vector<Case> cases{
        {-2, 0, {}, {{0, 0}}},
        {0, 0, {}, {{1, 0}}},
        {1, 4, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {{1, 1}}},
        {2, 8, {{1, 1}, {-1, -1}}, {{2, 0}}},
        {3, 12, {{2, 0}, {0, -2}}, {{2, 1}}},
        {4, 16, {{2, 1}, {-1, 2}, {-2, -1}, {1, -2}}, {{1, 2}}},
        {5, 20, {{1, 2}, {-2, 1}, {-1, -2}, {2, -1}}, {{2, 2}}},
        {6, 24, {{2, 2}, {-2, 2}, {-2, -2}, {2, -2}}, {{3, 0}}},
        {98, 24, {{2, -2}}, {{3, 3}}},
    };
    // Far enough from the origin that no offset leads to a negative coordinate. No board is loaded
    // here, so the result is the bare shape.
    const GridPoint at{10, 10};
    for (const Case& c : cases) {
        const auto area = LineConverterToken::GetPoints(at, c.level);
        EXPECT_EQ(area.size(), c.count) << "level " << c.level;
        EXPECT_FALSE(area.contains(at)) << "level " << c.level;
        for (GridPoint d : c.holds) EXPECT_TRUE(area.contains(at + d)) << "level " << c.level;
        for (GridPoint d : c.lacks) EXPECT_FALSE(area.contains(at + d)) << "level " << c.level;
    }
    // Level 6 is the whole 5 by 5 square without the centre.
    const auto six = LineConverterToken::GetPoints(at, 6);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (dx || dy) EXPECT_TRUE(six.contains(at + GridPoint{dx, dy}));
}

TEST_F(LineConverterTest, AboveNinetyEightTheAreaIsTheWholeBoard) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    // From 99 on the points come from the loaded board, 4 x 3 = 12. Unlike the lower levels, this
    // area includes the converter's own cell (1,1).
    const auto area = LineConverterToken::GetPoints({1, 1}, 99);
    EXPECT_EQ(area.size(), 12u);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(area.contains(GridPoint{x, y}));
}

TEST_F(LineConverterTest, ALineThroughItRecoloursItsReachAndBacktrackingGivesTheExactColoursBack) {
    struct Case {
        int level;
        std::vector<GridPoint> recoloured;
        std::vector<GridPoint> untouched;
    };
    const std::vector<Case> cases{
        // (1, 1) is already red and must stay red after the colours come back.
        {1, {{3, 1}, {2, 2}, {2, 0}}, {{1, 0}, {3, 2}, {0, 0}}},
        {2, {{3, 1}, {2, 2}, {2, 0}, {1, 0}, {3, 2}, {1, 2}, {3, 0}}, {{0, 0}, {0, 2}}},
        {3, {{3, 1}, {2, 2}, {2, 0}, {1, 0}, {3, 2}, {0, 1}, {4, 1}}, {{0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        s.LoadLine({"GBPYG", "RRGBY", "YPBGP"});
        PutConverter({2, 1}, TokenColor::Red, c.level);
        std::vector<GridPoint> all = c.recoloured;
        all.insert(all.end(), c.untouched.begin(), c.untouched.end());
        // Taken after the converter is placed and before the line reaches it, so it holds the
        // colours that stepping back has to restore.
        const auto before = Colours(all);
        s.Draw({{0, 1}, {1, 1}, {2, 1}});
        for (GridPoint p : c.recoloured) EXPECT_EQ(s.At(p)->Color(), TokenColor::Red) << p.x << "," << p.y;
        for (std::size_t i = c.recoloured.size(); i < all.size(); ++i)
            EXPECT_EQ(s.At(all[i])->Color(), before[i]) << all[i].x << "," << all[i].y;
        // The line goes on into a recoloured neighbour, then back over the converter.
        s.DragTo({3, 1});
        // (3,1) was blue when the board was loaded. It can join as the fourth token only because
        // the converter has turned it red.
        EXPECT_EQ(s.line->Line().Count(), 4);
        s.DragTo({2, 1});
        // The step to (2,1) drops only (3,1) and keeps the converter in the line. This second step
        // takes the converter out, and that gives the colours back.
        s.DragTo({1, 1});
        EXPECT_EQ(Colours(all), before);
        // Two tokens are left, so the line is abandoned and the next case loads its board with no
        // line open.
        s.Release({1, 1});
    }
}

TEST_F(LineConverterTest, OtherConvertersAreLeftAlone) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    auto* mine = PutConverter({2, 1}, TokenColor::Red, 1);
    // Directly beside the first converter and so within its level 1 reach. Only its being a
    // converter keeps it blue.
    auto* other = PutConverter({3, 1}, TokenColor::Blue, 1);
    s.Draw({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(other->Color(), TokenColor::Blue);
    // (2, 0), (2, 2) and the line's own (1, 1), a plain token like the others; never the other converter.
    EXPECT_EQ(mine->ConvertedCount(), 3u);
    s.DragTo({1, 1});
    EXPECT_EQ(mine->ConvertedCount(), 0u);
}

TEST_F(LineConverterTest, AReleasedLineLeavesTheRecolouredTokensInTheLinesColour) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    PutConverter({2, 1}, TokenColor::Red, 1);
    // (3, 1) turns red and is not in the line, so it outlives the release.
    s.Draw({{0, 1}, {1, 1}, {2, 1}, {2, 2}});
    // Kept by pointer to prove that the red token found after the release is the recoloured one
    // and not a new arrival.
    const AbstractToken* survivor = s.At({3, 1});
    s.Release({2, 2});
    s.scene.engine->RunFrame(1.0f / 60.0f);
    ASSERT_EQ(s.At({3, 1}), survivor);
    EXPECT_EQ(survivor->Color(), TokenColor::Red);
}

TEST_F(LineConverterTest, PressedDirectlyItStartsNoLine) {
    s.LoadLine({"RRR", "GBP"});
    auto* converter = PutConverter({0, 1}, TokenColor::Red, 1);
    s.Press({0, 1});
    // The colour matches and the cell is on the board, so it is the converter itself that refuses
    // to begin a line. It can only be drawn through.
    EXPECT_TRUE(s.line->Line().Empty());
    // Dragged on, the line starts at the plain token and the converter is not part of it.
    s.DragTo({1, 1});
    EXPECT_FALSE(s.line->Line().Contains(converter));
    EXPECT_EQ(converter->ConvertedCount(), 0u);
}

TEST_F(LineConverterTest, ABlastOverItLeavesItOnTheBoard) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    auto* converter = PutConverter({1, 1}, TokenColor::Red, 1);
    // Three points are asked for and two tokens come back: the converter is left out of the
    // blast's targets, its neighbours are not.
    const auto hit = s.Core().GetBombReadyTokensByPoints({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_FALSE(hit.Contains(converter));
    EXPECT_EQ(hit.Count(), 2);
}

TEST_F(LineConverterTest, LevelAndColourComeFromTheArgumentsAndGoBackIntoThem) {
    struct Case {
        std::vector<std::pair<const char*, int>> ints;
        TokenColor colour;
        int level;
    };
    // The level is held between 1 and 6: 0 and -5 become 1, and 40 becomes 6. A missing level
    // counts as 1. Without a colour the given level is ignored too, so 3 doesn't take effect.
    const std::vector<Case> cases{
        {{{"color", 3}, {"lineBombLevel", 4}}, TokenColor(3), 4},
        {{{"color", 2}, {"lineBombLevel", 0}}, TokenColor(2), 1},
        {{{"color", 2}, {"lineBombLevel", -5}}, TokenColor(2), 1},
        {{{"color", 1}, {"lineBombLevel", 40}}, TokenColor(1), 6},
        {{{"color", 4}}, TokenColor(4), 1},
        // No colour: the colour it had and level 1.
        {{{"lineBombLevel", 3}}, TokenColor::Green, 1},
    };
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    for (const Case& c : cases) {
        // Starts as green at level 1 each time, so the case without a colour can show that both
        // values stay as they were.
        auto* converter = PutConverter({3, 2}, TokenColor::Green, 1);
        JsonArgs args;
        for (auto& [key, value] : c.ints) args.ints.insert_or_assign(key, value);
        converter->LoadArgs(&args);
        EXPECT_EQ(converter->Color(), c.colour);
        EXPECT_EQ(converter->IntValue(), c.level);
        const JsonArgs written = converter->GetArgs();
        // Checked for null before it is read, as a missing key would otherwise be dereferenced.
        // What is written back is the limited level: 40 read in gives 6 written out.
        ASSERT_NE(written.ints.get("color"), nullptr);
        EXPECT_EQ(*written.ints.get("color"), static_cast<int>(c.colour));
        ASSERT_NE(written.ints.get("lineBombLevel"), nullptr);
        EXPECT_EQ(*written.ints.get("lineBombLevel"), c.level);
    }
}

TEST_F(LineConverterTest, APooledConverterStartsAtLevelOneAndForgetsWhatItRecoloured) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    auto* converter = PutConverter({2, 1}, TokenColor::Red, 5);
    converter->ConvertAround(TokenColor::Red);
    // Makes sure there is something to forget; otherwise the zero after Clear would prove nothing.
    ASSERT_GT(converter->ConvertedCount(), 0u);
    converter->Clear();
    EXPECT_EQ(converter->IntValue(), 1);
    EXPECT_EQ(converter->ConvertedCount(), 0u);
}

}  // namespace
}  // namespace LineTest
