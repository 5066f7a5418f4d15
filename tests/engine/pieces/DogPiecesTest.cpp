// The dog, its bone and the treats: each popped treat owes the dog one step, walked once the board settles; no pop
// removes the dog or the bone, and the bone counts when the dog reaches it.
#include <gtest/gtest.h>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/mechanics/DogPathMechanicNode.h"
#include "engine/pieces/DogToken.h"
#include "platform/draw/SpriteView.h"
#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {
namespace {

using M3::DogBoneToken;
using M3::DogToken;
using M3::DogTreatToken;

class DogPiecesTest : public PieceSceneTest {
protected:
    // A path along the bottom row from the dog at its left end to the bone at its right end.
    void PathBoard(const std::vector<std::string>& rows) {
        s.Board(rows);
        const int width = static_cast<int>(rows.back().size());
        for (int x = 0; x < width; ++x) s.scene.board->GetCell({x, 0})->SetLevel("PathCell", 1);
    }
    AbstractToken* Dog() const {
        for (const auto& [p, t] : s.scene.board->Tokens())
            if (M3::Is<DogToken>(t)) return t;
        return nullptr;
    }
};

TEST_F(DogPiecesTest, ThreeTreatsPoppedInOneMoveWalkTheDogThreeStepsOnceTheBoardSettles) {
    PathBoard({"BGPRYB", "jjjYBG", "dRYBGe"});
    s.Setting(DogTreatToken::SettingKey, "tFreq", 0);  // no treats in the refill
    ASSERT_NE(Dog(), nullptr);
    s.PopCells({{0, 1}, {1, 1}, {2, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(Dog()->Point, (GridPoint{3, 0}));
    EXPECT_EQ(s.Counted(PuzzleTargetType::DogBone), 0);
    EXPECT_EQ(s.At({0, 0})->TypeName(), "SimpleToken") << "a token it passed takes the cell it left";

    // Two more: the second step reaches the bone, which is taken from the dog's former cell and counted.
    s.scene.board->RemoveByPoint({0, 1});
    s.Add({0, 1}, "DogTreatToken");
    s.scene.board->RemoveByPoint({1, 1});
    s.Add({1, 1}, "DogTreatToken");
    s.PopCells({{0, 1}, {1, 1}});
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(Dog()->Point, (GridPoint{5, 0}));
    EXPECT_EQ(s.Counted(PuzzleTargetType::DogBone), 1);
    EXPECT_EQ(s.CountKind("DogBoneToken"), 0);
}

TEST_F(DogPiecesTest, NoPopRemovesTheDogOrTheBone) {
    const struct Case {
        const char* how;
        bool pickaxe;
        bool bomb;
        bool tractor;
    } cases[] = {{"plain", false, false, false},
                 {"bomb", false, true, false},
                 {"pickaxe", true, false, false},
                 {"tractor", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        s.Board({"BGPRY", "GdeYB", "RYB4P"});
        AbstractToken* dog = s.At({1, 1});
        AbstractToken* bone = s.At({2, 1});
        auto request = s.Request({{1, 1}, {2, 1}}, c.bomb ? s.At({3, 0}) : nullptr);
        request->byPickaxe = c.pickaxe;
        request->byTractor = c.tractor;
        s.pop->PopTokens(request);
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.At({1, 1}), dog);
        EXPECT_EQ(s.At({2, 1}), bone);
        EXPECT_TRUE(M3::Is<M3::IImmuneToPickaxe>(dog));
        EXPECT_TRUE(M3::Is<M3::IImmuneToPickaxe>(bone));
    }
}

TEST_F(DogPiecesTest, ATreatIsAColouredPieceThatHitsItsNeighboursAndSetsItsRefillWeight) {
    s.Board({"BGPRY", "GRjYB", "RYBGP"});
    auto* treat = s.PieceAt<DogTreatToken>({2, 1});
    treat->SetColor(TokenColor::Purple);
    EXPECT_EQ(treat->sprite->SpriteName(), "RhombTokenPurple");
    EXPECT_FALSE(treat->sprite->ShowsPlaceholder());
    EXPECT_TRUE(treat->CanAffectNeighbours());
    EXPECT_TRUE(treat->IsInteractive());
    const auto* setting = s.Core().Mechanics.get(DogTreatToken::SettingKey);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(*(*setting)->Values.get("tFreq"), 10);
    EXPECT_EQ(*(*setting)->Values.get("maxOnField"), 3);
    // A level's own setting is kept.
    s.Setting(DogTreatToken::SettingKey, "tFreq", 4);
    s.scene.board->RemoveByPoint({1, 1});
    s.Add({1, 1}, "DogTreatToken");
    EXPECT_EQ(*(*s.Core().Mechanics.get(DogTreatToken::SettingKey))->Values.get("tFreq"), 4);
}

TEST_F(DogPiecesTest, TheDogsPiecesWriteNoArgumentsAndLoadFromALevel) {
    ExpectArgsRoundTrip(
        s, {{"DogToken", "null", "null"}, {"DogBoneToken", "null", "null"}, {"DogTreatToken", "null", "null"}});
    ASSERT_TRUE(s.scene.LoadText(
        "dog", LevelWith(Record("DogToken", "null", 0, 0, 0) + "," + Record("DogBoneToken", "null", 0, 4, 0) + "," +
                         Record("DogTreatToken", "null", 3, 2, 2))));
    EXPECT_TRUE(M3::Is<DogToken>(s.At({0, 0})));
    EXPECT_TRUE(M3::Is<DogBoneToken>(s.At({4, 0})));
    auto* treat = M3::As<DogTreatToken>(s.At({2, 2}));
    ASSERT_NE(treat, nullptr);
    // The stored colour when the level loads its colours or the caller forces it, else one of the level's colours.
    const struct Case {
        bool loadColors, forced, stored;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        s.Core().loadColors = c.loadColors;
        int stored = 0;
        for (int trial = 0; trial < 20; ++trial) {
            treat->InitColor(TokenColor::Green, c.forced);
            stored += treat->Color() == TokenColor::Green;
        }
        if (c.stored)
            EXPECT_EQ(stored, 20) << c.loadColors << c.forced;
        else
            EXPECT_LT(stored, 20) << "random";
    }
    s.Core().loadColors = false;
    auto goal = M3::PuzzleTargetInst::NewByType(PuzzleTargetType::DogBone, 0);
    EXPECT_EQ(goal->CountTargets(), 1);
}

}  // namespace
}  // namespace PiecesTest
