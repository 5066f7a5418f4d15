// The line mode's heroes: the five of a level, their attack, and the bonus piece every sixteenth token of their
// colour puts on the board.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LineScene.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace LineTest {
namespace {

using Hero = Ctl::HeroController;

// Pieces are matched by their type name, and cells whose token is null are skipped. The pointers
// are the board's own tokens, so use them before the board changes again.
std::vector<AbstractToken*> Converters(const LineScene& s) {
    std::vector<AbstractToken*> found;
    for (const auto& [point, token] : s.scene.board->Tokens())
        if (token && token->TypeName() == "LineConverterToken") found.push_back(token);
    return found;
}

// A hero of the colour that drops the shipped converter.
Hero* BonusHero(LineScene& s, TokenColor color, int cardLevel) {
    Hero* hero = s.AddHero(color, 10);
    hero->Bonus = Platform::TemplateRegistry::FindOrLoad("Templates/LineConverterToken");
    // The card level decides the level of the dropped piece as well as the attack.
    hero->heroData = std::make_shared<Ctl::HeroData>(Ctl::HeroData{cardLevel});
    return hero;
}

// ---- the heroes of a level -------------------------------------------------------------------------------------

struct RosterCase {
    int level;
    std::map<TokenColor, int> attacks;  // the colours with a hero of the roster, and its attack
};

class HeroRosterTest : public LineSceneTest, public ::testing::WithParamInterface<RosterCase> {};

TEST_P(HeroRosterTest, FiveHeroesTheEmptyOneWhereAColourHasNone) {
    const RosterCase& c = GetParam();
    s.LoadLineWithUnits(QuietRows(5, 5), 20, {}, "heroes-" + std::to_string(c.level));
    const auto& heroes = s.line->Heroes();
    ASSERT_EQ(heroes.size(), 5u);
    const Hero* empty = Ctl::LineMechanicNode::Instance()->EmptyHero();
    ASSERT_NE(empty, nullptr);
    for (int i = 0; i < 5; ++i) {
        // The roster is ordered by colour value: slot 0 holds colour 1 and slot 4 holds colour 5.
        // Reordering the colours would shift the heroes.
        const auto color = static_cast<TokenColor>(i + 1);
        const Hero* hero = heroes[static_cast<std::size_t>(i)];
        ASSERT_NE(hero, nullptr) << i;
        EXPECT_EQ(s.line->GetHeroByColor(color), hero);
        if (const auto it = c.attacks.find(color); it != c.attacks.end()) {
            EXPECT_EQ(hero->Color, color);
            EXPECT_EQ(hero->GetAttack(), it->second) << i;
            EXPECT_TRUE(hero->Bonus);
        } else {
            // A slot without a hero is compared by behaviour, the same attack and no bonus
            // template, rather than by pointer.
            EXPECT_EQ(hero->GetAttack(), empty->GetAttack()) << i;
            EXPECT_FALSE(hero->Bonus) << i;
        }
    }
    // Orange never has a hero of its own.
    EXPECT_EQ(s.line->GetHeroByColor(TokenColor::Orange), empty);
}

// Hero1 (red) from level 1, Hero2 (green) from 5, Hero3 (blue) from 10; card levels from the balance tables.
INSTANTIATE_TEST_SUITE_P(Levels, HeroRosterTest,
                         ::testing::Values(RosterCase{1, {{TokenColor::Red, 38}}},
                                           RosterCase{4, {{TokenColor::Red, 54}}},
                                           RosterCase{10, {{TokenColor::Red, 66}, {TokenColor::Green, 60},
                                                           {TokenColor::Blue, 44}}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(HeroAttack, AddsTheIncrementOfEachCardLevelsQuarter) {
    Hero hero;
    hero.BaseAttack = 100;
    hero.AttackIncrements = {10, 20};
    // Two entries cover card levels up to 8: 100 + 3 x 10 + 4 x 20 = 210. Level 9 would need a
    // third entry, so it stays at 210.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 100}, {2, 110}, {4, 130}, {5, 150}, {8, 210}, {9, 210}};
    for (const auto& [cardLevel, attack] : cases) {
        hero.heroData = std::make_shared<Ctl::HeroData>(Ctl::HeroData{cardLevel});
        EXPECT_EQ(hero.GetAttack(), attack) << cardLevel;
    }
}

// ---- bonus progress --------------------------------------------------------------------------------------------

struct ProgressCase {
    // Progress is the remainder of the tokens by 16 and pieces is the quotient: 17 tokens leave
    // progress 1 and one piece.
    int tokens;
    int progress;
    int pieces;
};

class HeroBonusTest : public LineSceneTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(HeroBonusTest, EverySixteenthTokenPlacesOnePiece) {
    const ProgressCase& c = GetParam();
    s.LoadLine(QuietRows(6, 6));
    Hero* hero = BonusHero(s, TokenColor::Green, 9);
    int changes = 0;
    // One event is expected per token, and the sixteenth, which takes the progress back to 0, also
    // raises just one. The handler writes to a local, so the hero must not raise the event after
    // this test's scope ends.
    hero->BonusProgressChanged.Subscribe([&changes](Hero*) { ++changes; });
    for (int i = 0; i < c.tokens; ++i) hero->IncBonusPorgress();
    EXPECT_EQ(hero->BonusProgress(), c.progress);
    EXPECT_EQ(hero->GetBonusProgressText(), std::to_string(c.progress) + "/16");
    EXPECT_EQ(changes, c.tokens);
    // Nothing is settled first: a bonus piece is on the board by the time the sixteenth call
    // returns.
    const auto pieces = Converters(s);
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    // The width of six matters for 32 tokens. The first piece leaves five plain tokens in the top
    // row, so the five highest candidates for the second piece are still all in that row.
    for (AbstractToken* piece : pieces) {
        EXPECT_EQ(piece->Color(), TokenColor::Green);
        // Card level 9 gives bonus level 9 div 4 + 1.
        EXPECT_EQ(dynamic_cast<Quorvane::Match3::ICanChangeLevelMechanic*>(piece)->IntValue(), 3);
        // One of the five highest candidates: on a board six wide, the top row.
        EXPECT_EQ(piece->Point.y, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, HeroBonusTest,
                         ::testing::Values(ProgressCase{1, 1, 0}, ProgressCase{15, 15, 0}, ProgressCase{16, 0, 1},
                                           ProgressCase{17, 1, 1}, ProgressCase{32, 0, 2}),
                         [](const auto& info) { return "Tokens" + std::to_string(info.param.tokens); });

TEST_F(LineSceneTest, PoppedTokensOfTheColourCountTowardTheBonus) {
    // The last string is row 0, so the three red rows lie at the bottom and the mixed row on top.
    s.LoadLine({"GBPYG", "RRRRR", "RRRRR", "RRRRR"});
    Hero* red = BonusHero(s, TokenColor::Red, 1);
    s.Draw({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}});
    s.Release({4, 1});
    // Pops are spread over time, so the count is read after the scene has come to rest. The path
    // covers six red tokens, hence 6/16.
    s.scene.Settle();
    EXPECT_EQ(red->GetBonusProgressText(), "6/16");
    EXPECT_TRUE(Converters(s).empty());
    // Clearing the line resets the progress but keeps the hero, which is still read afterwards.
    s.line->Clear();
    EXPECT_EQ(red->BonusProgress(), 0);
}

TEST_F(LineSceneTest, TheEmptyHeroCountsNothingAndPlacesNothing) {
    s.LoadLine({"OOOOO", "GBPYG", "OOOOO"});
    auto* node = Ctl::LineMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // Twenty calls go past the limit of 16 on purpose: a hero that counted would end at progress 4
    // and have earned a piece. The index runs around the five cells of the bottom row.
    for (int i = 0; i < 20; ++i) node->IncBonusProgress(s.At({i % 5, 0}));
    EXPECT_EQ(node->EmptyHero()->BonusProgress(), 0);
    EXPECT_TRUE(Converters(s).empty());
}

TEST_F(LineSceneTest, ABoardWithoutACandidatePlacesNoBonus) {
    // Colourless pieces only: no plain token to replace.
    s.LoadLine({"OOO"});
    BoardText::RemoveAllTokens(*s.scene.board);
    Hero* hero = BonusHero(s, TokenColor::Blue, 1);
    // Null is the answer when there is no token to replace, and callers have to expect it.
    EXPECT_EQ(hero->AddLineBomb(), nullptr);
    for (int i = 0; i < 16; ++i) hero->IncBonusPorgress();
    // The sixteenth token spends the full count even though no piece could be placed; the bonus is
    // not held back for a later token.
    EXPECT_EQ(hero->BonusProgress(), 0);
    EXPECT_TRUE(Converters(s).empty());
}

}  // namespace
}  // namespace LineTest
