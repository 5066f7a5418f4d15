// The line mode's barrels: one unit of their collectable per hit, removal with the last unit, the maximum through
// the editor's level and the level file's arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/pieces/AbstractBarrelToken.h"
#include "engine/pieces/LineConverterToken.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/draw/TextLabel.h"

namespace LineTest {
namespace {

using Quorvane::Match3::AbstractBarrelToken;
using Quorvane::Match3::CoinsBarrelToken;
using Quorvane::Match3::CrystalTreasureToken;
using Quorvane::Match3::JsonArgs;

// Gives a maker that builds an object with the one component T and nothing else. The maker holds
// the name as a bare pointer, so the text has to outlive it, as the string literals passed here
// do.
template <class T>
Ctl::TokenMaker BarrelMaker(const char* name) {
    return [name] { return Platform::ObjectTemplate(name, [](Platform::SceneObject& o) { o.AddComponent<T>(); }); };
}

class BarrelTest : public LineSceneTest {
protected:
    void SetUp() override {
        // Replaces the control's whole table, so these two bare barrels are the only makers it
        // offers in this fixture.
        s.line->_tokenMakers = {{"CoinsBarrelToken", BarrelMaker<CoinsBarrelToken>("CoinsBarrelToken")},
                                {"CrystalTreasureToken", BarrelMaker<CrystalTreasureToken>("CrystalTreasureToken")}};
        // Comes after the new table is set, so that a merge made from the earlier makers is not
        // used for the barrels.
        M3Templates::Instance().ResetMergedMakers();
    }

    // Swaps the loaded token at the point for a barrel and gives it its maximum the way a level
    // file would, through arguments. Returns null, with a failed expectation, when the kind does
    // not give a barrel.
    AbstractBarrelToken* PutBarrel(GridPoint p, const char* kind, int most) {
        s.scene.board->RemoveByPoint(p);
        auto* barrel = dynamic_cast<AbstractBarrelToken*>(s.scene.board->AddByPoint(p, kind));
        // ASSERT_NE would not compile in a function that returns a value, so the expectation is
        // followed by a null check of its own.
        EXPECT_NE(barrel, nullptr) << kind;
        if (!barrel) return nullptr;
        JsonArgs args;
        // The maximum is stored under "bugsCount" for both kinds of barrel, whatever they pay.
        args.ints.insert_or_assign("bugsCount", most);
        barrel->LoadArgs(&args);
        return barrel;
    }

    // A key that was never paid has no entry and reads as 0, so a test can ask for either kind
    // without preparing it.
    int Collected(const std::string& key) const {
        const int* n = s.Core().Collectables.get(key);
        return n ? *n : 0;
    }
};

TEST_F(BarrelTest, ALineReleasedBesideItHitsItOnceAndPaysOneUnitOfItsKind) {
    struct Case {
        const char* kind;
        const char* key;
        const char* other;
    };
    for (const Case& c :
         std::vector<Case>{{"CoinsBarrelToken", "coins", "crystal"}, {"CrystalTreasureToken", "crystal", "coins"}}) {
        SCOPED_TRACE(c.kind);
        s.LoadLine({"YPBG", "GBPY", "RRRG"});  // the last row is y = 0
        // Emptied for each kind, so a unit paid in the case before does not count here.
        s.Core().Collectables.clear();
        // The barrel takes the place of the G at (3,0), right beside the end of the red line on
        // (0,0) to (2,0).
        auto* barrel = PutBarrel({3, 0}, c.kind, 3);
        s.Draw({{0, 0}, {1, 0}, {2, 0}});
        s.Release({2, 0});
        ASSERT_TRUE(s.scene.Settle());
        // The same object must still stand there: one hit takes it from 3 to 2, and it goes only
        // with its last unit.
        EXPECT_EQ(s.At({3, 0}), barrel);
        EXPECT_EQ(barrel->Count(), 2);
        EXPECT_EQ(Collected(c.key), 1);
        EXPECT_EQ(Collected(c.other), 0);
    }
}

TEST_F(BarrelTest, ItPaysEachUnitAndOnlyTheLastPopRemovesIt) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    s.Core().Collectables.clear();
    auto* barrel = PutBarrel({1, 1}, "CoinsBarrelToken", 3);
    struct Step {
        int leftBefore;
        bool removed;
    };
    for (const Step& step : std::vector<Step>{{3, false}, {2, false}, {1, true}}) {
        EXPECT_EQ(barrel->Count(), step.leftBefore);
        // The question has to come before OnPop, since it is about the pop still ahead: no at 3
        // and 2, yes at 1. Asked afterwards, it would answer for the next pop.
        EXPECT_EQ(barrel->CanBeRemovedByThisPop(), step.removed) << step.leftBefore;
        barrel->OnPop();
    }
    EXPECT_EQ(barrel->Count(), 0);
    EXPECT_EQ(Collected("coins"), 3);
    // A spent barrel pays no more.
    barrel->OnPop();
    EXPECT_EQ(Collected("coins"), 3);
}

TEST_F(BarrelTest, TheMaximumStaysAtLeastOneAndKeepsTheUnitsLeftWithinIt) {
    struct Case {
        // Units at the start, the level set by the editor, then the expected maximum and the
        // expected units left.
        int start, level, maximum, left;
    };
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    // The maximum is the level but at least 1, and the units left are the smaller of the start and
    // that maximum. From 5, level 3 gives 3 of 3 and level -4 gives 1 of 1; from 2, level 8 gives
    // 2 of 8, so a higher maximum does not refill.
    for (const Case& c : std::vector<Case>{{5, 0, 1, 1}, {5, -4, 1, 1}, {5, 3, 3, 3}, {2, 8, 8, 2}}) {
        auto* barrel = PutBarrel({2, 2}, "CrystalTreasureToken", c.start);
        barrel->SetIntValue(c.level);
        EXPECT_EQ(barrel->IntValue(), c.maximum) << c.level;
        EXPECT_EQ(barrel->Count(), c.left) << c.level;
        // What is saved is the maximum, not the units left: the last case stores 8 while 2 remain.
        EXPECT_EQ(*barrel->GetArgs().ints.get("bugsCount"), c.maximum);
    }
}

TEST_F(BarrelTest, WithoutArgumentsItTakesTheDesignersMaximum) {
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    s.scene.board->RemoveByPoint({0, 2});
    // Added by hand instead of through PutBarrel, which would hand over a maximum and hide the
    // default.
    auto* barrel = dynamic_cast<AbstractBarrelToken*>(s.scene.board->AddByPoint({0, 2}, "CoinsBarrelToken"));
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->IntValue(), barrel->InitCount);
    EXPECT_EQ(barrel->Count(), barrel->InitCount);
    // Stored arguments without the maximum keep it, and say so.
    JsonArgs args;
    args.ints.insert_or_assign("color", 2);
    barrel->LoadArgs(&args);
    EXPECT_EQ(barrel->IntValue(), barrel->InitCount);
}

// The line control's own makers and the shipped templates: the counts and the level are shown on the piece.
TEST(LinePieceTemplates, ShowTheirCountsAndLevels) {
    // A plain test without the fixture, so the bare makers above are not put in and the pieces
    // come with their text labels. The types are registered before the scene is built.
    Quorvane::Match3::RegisterPieceTypes();
    LineScene s;
    s.LoadLine({"GBPY", "RRGB", "YPRG"});
    s.scene.board->RemoveByPoint({0, 0});
    auto* barrel = dynamic_cast<AbstractBarrelToken*>(s.scene.board->AddByPoint({0, 0}, "CrystalTreasureToken"));
    ASSERT_NE(barrel, nullptr);
    ASSERT_NE(barrel->CountText, nullptr);
    JsonArgs args;
    args.ints.insert_or_assign("bugsCount", 3);
    barrel->LoadArgs(&args);
    // The label reads units left, then the maximum, and follows both the load and each pop: 3/3
    // becomes 2/3.
    EXPECT_EQ(barrel->CountText->Text(), "3/3");
    barrel->OnPop();
    EXPECT_EQ(barrel->CountText->Text(), "2/3");
    s.scene.board->RemoveByPoint({1, 0});
    auto* converter =
        dynamic_cast<Quorvane::Match3::LineConverterToken*>(s.scene.board->AddByPoint({1, 0}, "LineConverterToken"));
    ASSERT_NE(converter, nullptr);
    ASSERT_NE(converter->Text, nullptr);
    converter->SetIntValue(4);
    EXPECT_EQ(converter->Text->Text(), "4");
}

}  // namespace
}  // namespace LineTest
