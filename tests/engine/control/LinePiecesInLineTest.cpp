// Line bombs and converters inside a line being drawn: the carried bomb, the previewed blasts that turn the bombs
// they reach, the recoloured neighbours of a converter, and what an abandoned or released line leaves of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/TokenActions.h"
#include "engine/control/line/LinePieceHooks.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Templates.h"
#include "tests/engine/control/SmartScene.h"

namespace LineTest {
namespace {

using Quorvane::Match3::AbstractColorToken;
using PointSet = Quorvane::Match3::Utils::CollectionUtils::OrderedSet<GridPoint>;

// A straight bomb of reach 2 along its axis; turning gives the other axis.
class TestLineBomb : public AbstractColorToken, public Ctl::ILineBomb, public Ctl::IInvertibleToken {
    PLATFORM_TYPE(TestLineBomb, AbstractColorToken, "Tests.TestLineBomb")

public:
    bool horizontal = true;
    void UpdateSpriteColor() override {}
    bool IsBomb() const override { return true; }
    PointSet SelectVictims() override {
        PointSet cells{Point};
        const GridPoint d = horizontal ? GridPoint{1, 0} : GridPoint{0, 1};
        for (int i = 1; i <= 2; ++i) {
            cells.Add(Point + GridPoint{d.x * i, d.y * i});
            cells.Add(Point - GridPoint{d.x * i, d.y * i});
        }
        return cells;
    }
    bool CanRotate(AbstractToken* next) override {
        auto* other = dynamic_cast<TestLineBomb*>(next);
        return other && other->horizontal == horizontal;
    }
    std::string InvertedTokenName() const override { return horizontal ? "TestVertBomb" : "TestHorBomb"; }
};

// Recolours its four orthogonal plain neighbours.
class TestConverter : public AbstractColorToken, public Ctl::ILineConverter {
    PLATFORM_TYPE(TestConverter, AbstractColorToken, "Tests.TestConverter")

public:
    void UpdateSpriteColor() override {}
    bool IsInteractive() const override { return false; }
    void ConvertAround(TokenColor color) override {
        for (GridPoint d : {GridPoint{1, 0}, GridPoint{-1, 0}, GridPoint{0, 1}, GridPoint{0, -1}}) {
            auto* token = dynamic_cast<AbstractColorToken*>(CurrentBoard()->GetInteractiveToken(Point + d));
            if (!token || dynamic_cast<TestConverter*>(token) || dynamic_cast<TestLineBomb*>(token)) continue;
            converted[token] = token->Color();
            token->SimplySetColor(color);
        }
    }
    void UnConvertAround() override {
        for (auto& [token, color] : converted) token->SimplySetColor(color);
        converted.clear();
    }
    void OnLostSelection() override { UnConvertAround(); }
    std::map<AbstractColorToken*, TokenColor> converted;

private:
    static Quorvane::Match3::Board* CurrentBoard() { return M3Core::Instance()->Board(); }
};

template <class T>
Platform::ObjectTemplate Maker(const char* name, bool horizontal = true) {
    return Platform::ObjectTemplate(name, [horizontal](Platform::SceneObject& o) {
        auto* token = o.AddComponent<T>();
        if constexpr (std::is_same_v<T, TestLineBomb>)
            token->horizontal = horizontal;
        else
            (void)horizontal;
    });
}

class LinePiecesTest : public LineSceneTest {
protected:
    void SetUp() override {
        s.line->_tokenMakers = {
            {"TestHorBomb", [] { return Maker<TestLineBomb>("TestHorBomb", true); }},
            {"TestVertBomb", [] { return Maker<TestLineBomb>("TestVertBomb", false); }},
            {"TestConverter", [] { return Maker<TestConverter>("TestConverter"); }},
        };
        M3Templates::Instance().ResetMergedMakers();
    }

    template <class T>
    T* Put(GridPoint p, const char* kind, TokenColor color) {
        s.scene.board->RemoveByPoint(p);
        auto* token = dynamic_cast<T*>(s.scene.board->AddByPoint(p, kind));
        EXPECT_NE(token, nullptr) << kind;
        if (token) token->SimplySetColor(color);
        return token;
    }
};

TEST_F(LinePiecesTest, ABombAtTheHeadIsCarriedForwardAndFallsBackOnBacktracking) {
    s.LoadLine({"RRRR", "GBPY"});
    auto* bomb = Put<TestLineBomb>({1, 1}, "TestHorBomb", TokenColor::Red);
    AbstractToken* third = s.At({2, 1});
    AbstractToken* fourth = s.At({3, 1});
    s.Draw({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(s.At({3, 1}), bomb);
    EXPECT_EQ(s.At({1, 1}), third);
    EXPECT_EQ(s.At({2, 1}), fourth);
    EXPECT_EQ(s.line->Line().Item(3), bomb);
    s.DragTo({2, 1});
    EXPECT_EQ(s.At({2, 1}), bomb);
    EXPECT_EQ(s.At({3, 1}), fourth);
    EXPECT_EQ(s.line->Line().Count(), 3);
    EXPECT_EQ(s.line->Line().Item(2), bomb);
    s.DragTo({1, 1});
    s.Release({1, 1});
    // Abandoned at two tokens: the bomb is back on its own cell.
    EXPECT_EQ(s.At({1, 1}), bomb);
    EXPECT_EQ(s.At({2, 1}), third);
    EXPECT_EQ(s.At({3, 1}), fourth);
}

TEST_F(LinePiecesTest, AnAbandonedLineGivesACarriedBombItsCellBack) {
    s.LoadLine({"RRR", "GBP"});
    auto* bomb = Put<TestLineBomb>({0, 1}, "TestHorBomb", TokenColor::Red);
    AbstractToken* second = s.At({1, 1});
    SmartTest::PopLog log;
    s.Draw({{0, 1}, {1, 1}});
    EXPECT_EQ(s.At({1, 1}), bomb);
    s.Release({1, 1});
    EXPECT_TRUE(log.pops.empty());
    EXPECT_EQ(s.At({0, 1}), bomb);
    EXPECT_EQ(s.At({1, 1}), second);
}

TEST_F(LinePiecesTest, TheBlastPreviewMarksItsCellsAndTurnsTheBombsItReaches) {
    s.LoadLine({"GBPYG", "RRRBP", "YGBRY", "PYGBP"});
    s.AddHero(TokenColor::Red, 10);
    // The line's bomb stays at (2,2) while the line ends there; its row reaches a horizontal bomb at (4,2).
    Put<TestLineBomb>({2, 2}, "TestVertBomb", TokenColor::Red);
    Put<TestLineBomb>({4, 2}, "TestHorBomb", TokenColor::Blue);
    s.Draw({{2, 2}, {1, 2}, {0, 2}});
    // A vertical bomb reaches (2,0)..(2,3): no bomb there. Four cells of its column are on the board.
    EXPECT_EQ(s.line->_selectedPoints.Count(), 4);
    EXPECT_TRUE(s.line->_rotations.empty());
    s.Release({0, 2});

    s.LoadLine({"GBPYG", "RRRBP", "YGBRY", "PYGBP"});
    s.AddHero(TokenColor::Red, 10);
    auto* head = Put<TestLineBomb>({0, 2}, "TestHorBomb", TokenColor::Red);
    Put<TestLineBomb>({3, 2}, "TestHorBomb", TokenColor::Blue);
    Put<TestLineBomb>({2, 3}, "TestVertBomb", TokenColor::Green);
    s.Draw({{0, 2}, {1, 2}, {2, 2}});
    ASSERT_EQ(s.line->Line().Item(2), head);
    // The head's row reaches (3,2), which turns vertical and marks its column; the vertical bomb at (2,3) is
    // reached by no blast and stays as it was.
    auto* turned = dynamic_cast<TestLineBomb*>(s.At({3, 2}));
    ASSERT_NE(turned, nullptr);
    EXPECT_FALSE(turned->horizontal);
    EXPECT_EQ(s.line->_rotations.size(), 1u);
    for (GridPoint p : {GridPoint{0, 2}, GridPoint{1, 2}, GridPoint{2, 2}, GridPoint{3, 2}, GridPoint{4, 2},
                        GridPoint{3, 0}, GridPoint{3, 1}, GridPoint{3, 3}})
        EXPECT_TRUE(s.line->_selectedPoints.Contains(p)) << p.x << "," << p.y;
    EXPECT_EQ(s.line->_selectedPoints.Count(), 8);
    EXPECT_EQ(s.line->_selections.size(), 8u);
    // Two plain tokens at 10, the bomb at twice that, and five marked cells off the line at twice the attack.
    EXPECT_EQ(s.line->damageText, std::to_string(10 + 10 + 20 + 5 * 20));
    // One step back the bomb stands at (1,2) and still reaches (3,2); two steps back it does not.
    s.DragTo({1, 2});
    auto* still = dynamic_cast<TestLineBomb*>(s.At({3, 2}));
    ASSERT_NE(still, nullptr);
    EXPECT_FALSE(still->horizontal);
    s.DragTo({0, 2});
    EXPECT_EQ(s.At({0, 2}), head);
    auto* back = dynamic_cast<TestLineBomb*>(s.At({3, 2}));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->horizontal);
}

TEST_F(LinePiecesTest, AReleasedLineKeepsTheTurnedBombsTurned) {
    s.LoadLine({"GBPYG", "RRRBP", "YGBRY", "PYGBP"});
    Put<TestLineBomb>({0, 2}, "TestHorBomb", TokenColor::Red);
    Put<TestLineBomb>({3, 2}, "TestHorBomb", TokenColor::Blue);
    s.Draw({{0, 2}, {1, 2}});
    s.Release({1, 2});
    auto* abandoned = dynamic_cast<TestLineBomb*>(s.At({3, 2}));
    ASSERT_NE(abandoned, nullptr);
    EXPECT_TRUE(abandoned->horizontal);

    s.Draw({{0, 2}, {1, 2}, {2, 2}});
    s.Release({2, 2});
    auto* kept = dynamic_cast<TestLineBomb*>(s.At({3, 2}));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->horizontal);
    EXPECT_TRUE(s.line->_selections.empty());
}

TEST_F(LinePiecesTest, AConverterRecoloursItsNeighboursUntilTheLineLeavesIt) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    Put<TestConverter>({2, 1}, "TestConverter", TokenColor::Red);
    const auto colours = [&] {
        std::vector<TokenColor> out;
        for (GridPoint p : {GridPoint{3, 1}, GridPoint{2, 2}, GridPoint{2, 0}}) out.push_back(s.At(p)->Color());
        return out;
    };
    const auto before = colours();
    s.Draw({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(colours(), (std::vector<TokenColor>(3, TokenColor::Red)));
    // The line goes on into a recoloured neighbour.
    s.DragTo({3, 1});
    EXPECT_EQ(s.line->Line().Count(), 4);
    s.DragTo({2, 1});
    s.DragTo({1, 1});
    EXPECT_EQ(colours(), before);
    // Abandoned after passing the converter again: the colours come back as well.
    s.DragTo({2, 1});
    EXPECT_EQ(colours(), (std::vector<TokenColor>(3, TokenColor::Red)));
    s.DragTo({1, 1});
    s.DragTo({0, 1});
    s.Release({0, 1});
    EXPECT_EQ(colours(), before);
}

TEST_F(LinePiecesTest, AConverterNeverStartsALine) {
    s.LoadLine({"RRR", "GBP"});
    Put<TestConverter>({0, 1}, "TestConverter", TokenColor::Red);
    s.Press({0, 1});
    EXPECT_TRUE(s.line->Line().Empty());
}

TEST_F(LinePiecesTest, AConverterOnATwoTokenLineRestoresItsColoursOnRelease) {
    s.LoadLine({"GBP", "RRG", "YPB"});
    Put<TestConverter>({1, 1}, "TestConverter", TokenColor::Red);
    s.Draw({{0, 1}, {1, 1}});
    EXPECT_EQ(s.At({2, 1})->Color(), TokenColor::Red);
    s.Release({1, 1});
    EXPECT_EQ(s.At({2, 1})->Color(), TokenColor::Green);
    EXPECT_EQ(s.At({1, 2})->Color(), TokenColor::Blue);
}

}  // namespace
}  // namespace LineTest
