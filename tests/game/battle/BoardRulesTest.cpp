// The battle's board rules: which token a match shape makes (the equipped trinket of the shape), when no bomb is made,
// the token makers, a rainbow swapped with a bomb, and the delays from a blast's host.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "BattleFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/PopContext.h"
#include "engine/core/SimpleToken.h"
#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/shell/VeskSaveJson.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::VeskSmartM3Control;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Control::PopContext;
using Shape = M3Scanner::ScanShape;

// These tests use a normally loaded battle and not the emptied lab, because they need the board
// with its own tokens.
class BoardRulesTest : public BattleTestBase {
protected:
    void SetUp() override {
        BattleTestBase::SetUp();
        // The pointers below are borrowed from the loaded scene and are valid only while that
        // battle stays loaded.
        battle = &LoadPreset(1, 1);  // a map-1 player: the three default spells in their shapes
        // The board has to come to rest first: tests replace tokens on fixed cells and compare
        // colours, which falling tokens would upset.
        ASSERT_TRUE(battle->Settle(10.0f));
        control = battle->battleControl;
        brd = battle->board;
    }
    // The token at the point replaced by a new one of the kind.
    AbstractToken* Put(GridPoint p, std::string_view kind, TokenColor color) { return PutToken(*brd, p, kind, color); }
    // A null token counts as not plain, since dynamic_cast of null gives null.
    static bool IsPlain(const AbstractToken* t) { return dynamic_cast<const Quorvane::Match3::SimpleToken*>(t); }

    BattleScene* battle = nullptr;
    VeskSmartM3Control* control = nullptr;
    Quorvane::Match3::Board* brd = nullptr;
};

TEST_F(BoardRulesTest, EachMatchShapeMakesTheTrinketEquippedForItAndALongLineARainbow) {
    auto save = Save();
    // The three optionals are dereferenced next, so an empty slot has to stop the test here.
    ASSERT_TRUE(control->squareBonus && control->match4Bonus && control->match5Bonus);
    EXPECT_EQ(*control->squareBonus, save->GetTrinketJson("square")->name);
    EXPECT_EQ(*control->match4Bonus, save->GetTrinketJson("match4")->name);
    EXPECT_EQ(*control->match5Bonus, save->GetTrinketJson("match5")->name);
    EXPECT_EQ(control->trinketJsons.size(), 3u);

    // Short made-up names replace the equipped trinkets, so each row of the table shows which slot
    // was picked.
    control->squareBonus = "S";
    control->match4Bonus = "M4";
    control->match5Bonus = "M5";
    // The token count decides for LTBomb: 4 takes the match4 slot, 5 and 7 take match5. The
    // rainbow line names its token directly and uses no slot.
    const std::tuple<Shape, int, std::string> table[] = {
        {Shape::Classic, 4, "M4"}, {Shape::Square, 4, "S"},  {Shape::LTBomb, 4, "M4"},
        {Shape::LTBomb, 5, "M5"},  {Shape::LTBomb, 7, "M5"}, {Shape::RainbowLine, 5, "RainbowToken"},
    };
    for (const auto& [shape, count, name] : table) {
        PopContext pop;
        pop.shape = shape;
        // The tokens are null on purpose: only their number may influence the name, so
        // GetBombTokenName must not look into them.
        const std::vector<AbstractToken*> tokens(static_cast<std::size_t>(count), nullptr);
        EXPECT_EQ(control->GetBombTokenName(tokens, pop), name) << static_cast<int>(shape) << " of " << count;
    }

    // An empty slot makes nothing, and the attack practice makes no bomb at all.
    control->squareBonus.reset();
    PopContext square;
    square.shape = Shape::Square;
    const std::vector<AbstractToken*> four(4, nullptr);
    EXPECT_EQ(control->GetBombTokenName(four, square), "");
    EXPECT_FALSE(control->IsCreatesBomb(square, four, nullptr));
    // The rainbow line is used here because it depends on no slot. The refusal can then come only
    // from disableSpells, not from the square slot emptied above.
    control->disableSpells = true;
    PopContext line;
    line.shape = Shape::RainbowLine;
    EXPECT_FALSE(control->IsCreatesBomb(line, std::vector<AbstractToken*>(5, nullptr), nullptr));
}

TEST_F(BoardRulesTest, AnEmptyTrinketSlotLeavesItsShapeWithoutABomb) {
    auto save = Save();
    // The slot's key stays in the map with no trinket in it. The control keeps its own copies of
    // the names, so SetUp has to run again to read the changed save.
    save->trinketMap.insert_or_assign("match4", std::nullopt);
    battle->controlHandler->SetUp();
    EXPECT_FALSE(control->match4Bonus.has_value());
    EXPECT_TRUE(control->squareBonus.has_value());
    EXPECT_EQ(control->trinketJsons.size(), 2u);
}

TEST_F(BoardRulesTest, TheMakersDropTheGunAndAddEveryTrinketCardThatCarriesAToken) {
    const auto makers = control->TokenMakers();
    std::map<std::string, int> names;
    for (const auto& [name, make] : makers) ++names[name];
    EXPECT_FALSE(names.contains("GunToken"));
    for (const char* card : {"BombSpell", "PoisonBubbleTrinket", "ShieldBubbleTrinket"}) {
        ASSERT_TRUE(names.contains(card)) << card;
        // The search cannot miss, because the assertion before it found the name. The made token
        // must carry the card's name, by which the battle knows it.
        const auto entry =
            std::find_if(makers.begin(), makers.end(), [card](const auto& m) { return m.first == card; });
        EXPECT_EQ(entry->second().Name(), card);
    }
    EXPECT_TRUE(names.contains("RainbowToken"));
    // Only the size is compared: a second call that added the trinket cards again would return a
    // longer list.
    EXPECT_EQ(control->TokenMakers().size(), makers.size()) << "built once";
}

TEST_F(BoardRulesTest, ARainbowSwappedWithABombTurnsOnlyTheRestingPlainBlueTokens) {
    Platform::LogCapture log;
    // The square spell card carries a square bomb: the battle knows the bomb by the card's name.
    AbstractToken* bomb = Put({0, 0}, "BombSpell", TokenColor::Red);
    ASSERT_NE(bomb, nullptr);
    AbstractToken* rainbow = Put({1, 0}, "RainbowToken", TokenColor::All);
    Put({3, 3}, "BombMatch4", TokenColor::Blue);  // a blue bomb is not a plain token
    // This token is plain and blue like those that turn, and differs only in being marked as
    // moving, so that mark alone must spare it.
    AbstractToken* falling = Put({5, 5}, "SimpleToken", TokenColor::Blue);
    brd->MarkAsMoving(falling, "test");
    // Colours and cells are recorded before the swap. Cells are kept instead of token pointers
    // because the blue tokens are replaced by new objects.
    std::map<GridPoint, TokenColor> before;
    std::vector<GridPoint> blue;
    for (const auto& [p, t] : brd->Tokens()) {
        before[p] = t->Color();
        if (IsPlain(t) && t != falling && t->Color() == TokenColor::Blue) blue.push_back(p);
    }
    // Without a plain blue token on the board the loop below would check nothing and still pass.
    ASSERT_FALSE(blue.empty());

    VeskSmartM3Control::ContextList contexts;
    control->FillPopContexts(bomb, rainbow, {}, {}, contexts);
    for (const GridPoint p : blue) {
        const AbstractToken* t = brd->GetToken(p);
        ASSERT_NE(t, nullptr) << p.ToString();
        // The type and the object's name differ: the token is a SquareBomb, while its object is
        // named after the card. Only the first nine characters, the length of "BombSpell", are
        // compared, so a suffix is allowed.
        EXPECT_TRUE(t->Type().IsNamed("SquareBomb")) << p.ToString();
        EXPECT_EQ(t->Object().Name().substr(0, 9), "BombSpell") << "made by the card's maker";
        EXPECT_EQ(t->Color(), TokenColor::Red) << "the bomb's colour";
    }
    // The comparison is by pointer, so even an identical replacement would fail.
    EXPECT_EQ(brd->GetToken({5, 5}), falling) << "a moving token stays";
    EXPECT_TRUE(brd->GetToken({3, 3})->Type().IsNamed("BombMatch4"));
    // The formerly blue cells are covered above and the two swapped cells are exempt; all other
    // tokens must keep their colour.
    for (const auto& [p, t] : brd->Tokens())
        if (before[p] != TokenColor::Blue && p != GridPoint(0, 0) && p != GridPoint(1, 0))
            EXPECT_EQ(t->Color(), before[p]) << p.ToString();
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_TRUE(contexts[0]->isLaunchRainbow);
    EXPECT_EQ(contexts[0]->host, rainbow);
    // With 10 plain blue tokens the context would hold 12. The moving token and the blue
    // BombMatch4 are not among them.
    EXPECT_EQ(static_cast<std::size_t>(contexts[0]->tokens.Count()), blue.size() + 2)
        << "the rainbow, the new bombs and the bomb";
    EXPECT_FALSE(log.Contains("placeholder")) << "each new bomb shows its own picture";
}

TEST_F(BoardRulesTest, DelaysGrowWithTheStepsFromABlastsHost) {
    AbstractToken* bomb = Put({0, 0}, "BombMatch4", TokenColor::Red);
    AbstractToken* rainbow = Put({7, 6}, "RainbowToken", TokenColor::All);
    AbstractToken* plain = brd->GetToken({4, 3});
    AbstractToken* far = brd->GetToken({3, 4});
    // These two come from the level's own board and were not placed by the test, so their presence
    // is checked before use.
    ASSERT_TRUE(plain && far);
    // From {0, 0} to {3, 4} there are 3 + 4 = 7 steps, at 0.1 s each.
    EXPECT_FLOAT_EQ(control->GetDelayToToken(bomb, far, nullptr), 0.7f);
    EXPECT_FLOAT_EQ(control->GetDelayToToken(plain, far, nullptr), 0.0f) << "a plain token is no blast";
    EXPECT_FLOAT_EQ(control->GetDelayToToken(rainbow, far, nullptr), 0.0f) << "nor is a rainbow";
    PopContext fromTarget;
    fromTarget.useTargetPoint = true;
    fromTarget.targetPoint = {3, 2};
    // With useTargetPoint the steps count from the target and not from the bomb: {3, 2} to {3, 4}
    // is 2 steps, so 0.2 s.
    EXPECT_FLOAT_EQ(control->GetDelayToToken(bomb, far, &fromTarget), 0.2f);
    PopContext doubleRainbow;
    doubleRainbow.isDoubleRainbow = true;
    // The same rainbow gave no delay above; the isDoubleRainbow flag is what makes it count as a
    // blast.
    EXPECT_FLOAT_EQ(control->GetDelayToToken(rainbow, far, &doubleRainbow), 0.3f);
    // A missing host is valid input and means no delay.
    EXPECT_FLOAT_EQ(control->GetDelayToToken(nullptr, far, nullptr), 0.0f);
}

}  // namespace
}  // namespace BattleTest
