// The mystery sack: a popped sack leaves one of nine contents in its cell, each as likely, and counts once; a sack
// taken off without a pop leaves nothing.
#include <gtest/gtest.h>

#include <map>

#include "engine/pieces/MysterySackToken.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::MysterySackToken;

using MysterySackTest = PieceSceneTest;

// What a content left in the cell: its kind, with the overlay it carries.
std::string ContentAt(const PieceScene& s, GridPoint p) {
    const AbstractToken* t = s.At(p);
    if (!t) return "nothing";
    std::string kind(t->TypeName());
    for (const char* overlay : {"Snow", "Fixator", "Ice"})
        if ((*t)[overlay] > 0) kind += "+" + std::string(overlay);
    return kind;
}

TEST_F(MysterySackTest, ASackPoppedInARowLeavesOneContentInItsCellAndCountsOnce) {
    s.Board({"BGPRY", "GRsYB", "RYBGP"});
    auto* sack = s.PieceAt<MysterySackToken>({2, 1});
    ASSERT_NE(sack, nullptr);
    sack->SetColor(TokenColor::Red);
    ASSERT_TRUE(s.Hit({{1, 1}, {2, 1}}));
    EXPECT_NE(s.At({2, 1}), sack);
    EXPECT_NE(ContentAt(s, {2, 1}), "nothing");
    EXPECT_EQ(s.Counted(PuzzleTargetType::MysterySacks), 1);
}

TEST_F(MysterySackTest, EveryContentComesOutAboutAsOften) {
    s.Board({"BGP", "G.R", "RYB"});
    std::map<std::string, int> seen;
    constexpr int kSacks = 900;
    for (int i = 0; i < kSacks; ++i) {
        auto* sack = dynamic_cast<MysterySackToken*>(s.Add({1, 1}, "MysterySackToken"));
        ASSERT_NE(sack, nullptr);
        sack->_poppped = true;
        s.scene.board->RemoveByPoint({1, 1});
        ++seen[ContentAt(s, {1, 1})];
        s.scene.board->RemoveByPoint({1, 1});
    }
    // The snow content waits for the snow heap's template; until it exists, that content leaves the cell to refill.
    const bool snowHeap = static_cast<bool>(M3Templates::Instance().GetTokenByName("SnowToken"));
    const std::map<std::string, int> expected{{snowHeap ? "SnowToken+Snow" : "nothing", 0},
                                              {"SimpleToken+Fixator", 0},
                                              {"SimpleToken+Ice", 0},
                                              {"SmartRocketPackToken", 0},
                                              {"BombMatch4", 0},
                                              {"BombMatch5", 0},
                                              {"ConeToken", 0},
                                              {"HoneyToken", 0},
                                              {"MovesAdditionToken", 0}};
    std::string kinds;
    for (const auto& [kind, n] : seen) kinds += kind + " " + std::to_string(n) + "; ";
    ASSERT_EQ(seen.size(), expected.size()) << kinds;
    for (const auto& [kind, none] : expected) {
        SCOPED_TRACE(kind);
        EXPECT_GT(seen[kind], 60) << kinds;
        EXPECT_LT(seen[kind], 140);
    }
}

TEST_F(MysterySackTest, ASackTakenOffWithoutAPopLeavesItsCellEmptyAndItsColourRoundTrips) {
    s.Board({"BGP", "GsR", "RYB"});
    s.scene.board->RemoveByPoint({1, 1});
    EXPECT_EQ(s.At({1, 1}), nullptr);
    EXPECT_EQ(s.Counted(PuzzleTargetType::MysterySacks), 0);

    // The level loader recolours ready-made runs, so the colour is read and written on a placed sack.
    for (int color : {1, 3, 5}) {
        s.Board({"BGP", "GsR", "RYB"});
        M3::JsonArgs args;
        args.ints.insert_or_assign("color", color);
        s.At({1, 1})->LoadArgs(&args);
        EXPECT_EQ(WrittenArgs(s, {1, 1}), Ints(R"({"color":)" + std::to_string(color) + "}"));
        EXPECT_EQ(static_cast<int>(s.At({1, 1})->Color()), color);
    }
}

}  // namespace
}  // namespace PiecesTest
