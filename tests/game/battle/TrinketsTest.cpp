// Trinkets on the battle board: one shot's share of the card's damage (the equipped record, else a new level-1
// record; no projectiles counts as one), the three shot behaviours when the card's token pops, the swap direction of
// the cross bomb, and its goal counted only while it is free.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/spell/ShotPaths.h"
#include "game/battle/trinket/TrinketHandler.h"
#include "game/battle/trinket/TrinketShots.h"
#include "game/battle/turn/BattleWindows.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::VeskSmartM3Control;
using Mirelock::Battlefield::Board::Spell::TrinketBombMatch4;
using Mirelock::Battlefield::Board::Spell::TrinketHandler;
using Mirelock::Battlefield::Board::Spell::Projectile::GeneticProjectile;
using Mirelock::Battlefield::Board::Spell::Projectile::VeskProjectile;
using Mirelock::UI::CardUI::SkillType;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;

class TrinketTest : public BattleTestBase {
protected:
    void SetUp() override {
        BattleTestBase::SetUp();
        battle = &LoadPreset(1, 1);  // the default trinkets equipped
        // Falling tokens have to come to rest before tests place their own at fixed cells; the
        // wait is given up after ten seconds and the setup then fails.
        ASSERT_TRUE(battle->Settle(10.0f));
        // These pointers are borrowed from the loaded battle and hold only as long as its scene
        // does.
        control = battle->battleControl;
        brd = battle->board;
    }
    AbstractToken* Put(GridPoint p, std::string_view kind, TokenColor color) { return PutToken(*brd, p, kind, color); }
    // The shots now flying, in the order they started.
    std::vector<VeskProjectile*> Shots() const {
        // Builds a separate list, so callers may despawn shots while they walk over it. Objects in
        // the set without a VeskProjectile component are passed over.
        std::vector<VeskProjectile*> shots;
        for (Platform::SceneObject* shot : battle->projectiles->activeBombs)
            if (auto* p = shot->GetComponent<VeskProjectile>()) shots.push_back(p);
        return shots;
    }
    // A card of Damage `damage` at level 1 and the given share count, named as a board copy is.
    TrinketHandler* Card(int damage, int projectiles) {
        Platform::SceneObject* object = Engine().CreateObject("Sparkler(Clone)");
        auto* stats = object->AddComponent<Mirelock::UI::CardUI::Stats>();
        stats->entityType = Mirelock::UI::CardUI::EntityType::Spell;
        stats->list.resize(1);
        stats->list[0].type = SkillType::Damage;
        const Mirelock::App::Json::VeskWeaponJson first("Sparkler");
        // Moves the start value by the gap between the wanted and the present damage at level 1.
        // If the formula gave 10 and 25 is wanted, 15 is added, so tests can name plain damages
        // without knowing the formula.
        stats->list[0].startValue += damage - stats->GetStatValueAtLevel(SkillType::Damage, first);
        // The handler is added last, when the object already carries the filled stats that it
        // reads.
        auto* card = object->AddComponent<TrinketHandler>();
        card->projectiles = projectiles;
        return card;
    }

    BattleScene* battle = nullptr;
    VeskSmartM3Control* control = nullptr;
    Quorvane::Match3::Board* brd = nullptr;
};

TEST_F(TrinketTest, EachShotCarriesTheDamageDividedByTheProjectilesTruncated) {
    struct Case {
        int damage, projectiles, share;
    };
    // 25 / 3 gives 8 and 25 / 4 gives 6, with the fraction dropped. Zero and negative counts
    // divide by one, and a damage smaller than the count leaves shots that carry 0.
    for (const Case c :
         {Case{25, 3, 8}, Case{25, 0, 25}, Case{25, 1, 25}, Case{25, 4, 6}, Case{25, -2, 25}, Case{2, 3, 0}}) {
        TrinketHandler* card = Card(c.damage, c.projectiles);
        EXPECT_EQ(card->CardName(), "Sparkler");
        EXPECT_EQ(card->GetProjectileValue(SkillType::Damage), c.share) << c.damage << " / " << c.projectiles;
        // The card's list holds only Damage, so asking for Heal falls back to that entry and is
        // divided in the same way.
        EXPECT_EQ(card->GetProjectileValue(SkillType::Heal), c.share) << "a stat the card lacks: its first one";
        Engine().DestroyNow(&card->Object());
    }
}

TEST_F(TrinketTest, AnEquippedTrinketUsesItsRecordsLevelAnUnequippedOneANewLevelOneRecord) {
    TrinketHandler* card = Card(25, 1);
    EXPECT_EQ(card->GetProjectileValue(SkillType::Damage), 25) << "not equipped: level 1";
    auto record = std::make_shared<Mirelock::App::Json::VeskWeaponJson>("Sparkler");
    record->level = 9;
    // The record is filed under the plain card name, while the card's object is called
    // "Sparkler(Clone)". The lookup works only because the suffix is taken off first.
    control->trinketJsons.insert_or_assign("Sparkler", record);
    // The expected number comes from the same stats with the same record. With one projectile the
    // share equals the full value, so the division plays no part here.
    const int atNine = card->GetStats()->GetStatValueAtLevel(SkillType::Damage, *record);
    // If level 9 gave the same damage as level 1, the check below could not tell which record was
    // used.
    ASSERT_GT(atNine, 25);
    EXPECT_EQ(card->GetProjectileValue(SkillType::Damage), atNine) << "the board's copy finds the card's record";
}

TEST_F(TrinketTest, TheSquareTrinketFiresOneShotNorthWithItsShare) {
    AbstractToken* token = Put({3, 3}, "BombSpell", TokenColor::Red);
    auto* card = token->Object().GetComponent<TrinketHandler>();
    ASSERT_NE(card, nullptr);
    // The capture has to exist before the pop, since the line it looks for is written while the
    // shot is being fired.
    const Platform::LogCapture log;
    // Only the event is raised, so the token itself stays on the board and its card can still be
    // asked for the expected share afterwards.
    AbstractToken::TokenPoppedEvent.Raise(token);
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(log.Contains("here"));
    EXPECT_EQ(shots[0]->vector, Platform::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(shots[0]->damageValue, card->GetProjectileValue(SkillType::Damage));
    EXPECT_EQ(shots[0]->trinketHandler.Get(), card);

    // Another token's pop is not this card's business.
    AbstractToken* other = Put({0, 0}, "SimpleToken", TokenColor::Blue);
    // The pop event is shared by all tokens, so each card has to compare the popped token with its
    // own. Without that comparison a second shot would appear here.
    AbstractToken::TokenPoppedEvent.Raise(other);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(TrinketTest, TheGeneticTrinketFiresItsPairsATenthOfASecondApartEvenAfterItsTokenIsGone) {
    AbstractToken* token = Put({2, 2}, "PoisonBubbleTrinket", TokenColor::Green);
    auto* genetic = token->Object().GetComponent<Mirelock::Battlefield::Board::Spell::GeneticShotTrinket>();
    ASSERT_NE(genetic, nullptr);
    const int waves = genetic->waves;
    // With a single wave the later count would equal the first one and the delay between pairs
    // would go unchecked.
    ASSERT_GE(waves, 2);
    AbstractToken::TokenPoppedEvent.Raise(token);
    // Removing the token right after the pop takes away the object the card sits on. A routine run
    // on that object would stop with it, and the later pairs would be missing.
    brd->RemoveToken(token);  // the pairs run on the main game node
    // The shots of a pair share a cell: count the swaying and the straight ones.
    auto count = [this](bool sine) {
        int n = 0;
        for (VeskProjectile* shot : Shots())
            if (auto* sway = shot->Object().GetComponent<GeneticProjectile>()) n += sway->isSin == sine;
        return n;
    };
    // No frame has run since the pop, so the first pair must be fired within the event call
    // itself.
    EXPECT_EQ(count(false), 1) << "the first pair at once";
    EXPECT_EQ(count(true), 1);
    // The last pair is due at 0.1 * (waves - 1) seconds. For 3 waves that is 0.2 s and the wait is
    // 0.35 s, enough for the last pair while the earlier shots are still flying and counted.
    Engine().Advance(0.1f * static_cast<float>(waves) + 0.05f);
    EXPECT_EQ(count(false), waves) << "one pair every tenth of a second";
    EXPECT_EQ(count(true), waves);
}

TEST_F(TrinketTest, TheCrossBombFiresTheWayItWasSwappedAndNorthWhenItNeverWas) {
    AbstractToken* swapped = Put({3, 3}, "BombMatch4Health", TokenColor::Red);
    ASSERT_NE(dynamic_cast<TrinketBombMatch4*>(swapped), nullptr);
    // The second bomb takes part in no swap, as one made by a cascade would, and shows the default
    // direction next to the stored one.
    AbstractToken* cascade = Put({5, 5}, "BombMatch4Health", TokenColor::Red);
    AbstractToken* plain = Put({4, 3}, "SimpleToken", TokenColor::Blue);
    // After the swap: the bomb moved from (4, 3) to (3, 3), the plain token the other way.
    M3Core::SwapCompleteEvent.Raise(swapped, plain);
    AbstractToken::TokenPoppedEvent.Raise(swapped);
    AbstractToken::TokenPoppedEvent.Raise(cascade);
    // Each shot by the cell it started from.
    auto from = [this](GridPoint cell) -> VeskProjectile* {
        const Platform::Vec3 at = brd->Node().TransformPoint(brd->GetPosition(cell));
        for (VeskProjectile* shot : Shots())
            if (std::abs(shot->initPos.x - at.x) < 1.0f && std::abs(shot->initPos.y - at.y) < 1.0f) return shot;
        return nullptr;
    };
    ASSERT_EQ(Shots().size(), 2u);
    // Both lookups are asserted here because the lines below dereference them without asking
    // again.
    ASSERT_TRUE(from({3, 3}) && from({5, 5}));
    EXPECT_EQ(from({3, 3})->vector, Platform::Vec3(-1.0f, 0.0f, 0.0f)) << "the way it moved in the swap";
    EXPECT_EQ(from({5, 5})->vector, Platform::Vec3(0.0f, 1.0f, 0.0f)) << "never swapped: north";
    auto* card = swapped->Object().GetComponent<TrinketHandler>();
    EXPECT_EQ(from({3, 3})->damageValue, card->GetProjectileValue(SkillType::Damage));

    // A stored direction is used once; a swap of a token with itself records nothing.
    for (VeskProjectile* shot : Shots()) shot->Despawn();
    // A token swapped with itself has a difference of zero. Stored as it is, it would give the
    // next shot no direction to fly in.
    M3Core::SwapCompleteEvent.Raise(swapped, swapped);
    AbstractToken::TokenPoppedEvent.Raise(swapped);
    ASSERT_EQ(Shots().size(), 1u);
    // North again shows two things at once: the earlier west was used up by the first pop, and the
    // swap with itself left nothing behind.
    EXPECT_EQ(Shots()[0]->vector, Platform::Vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(TrinketTest, TheCrossBombBlastsItsCellAndTheFourNextToItAndCountsItsGoalOnlyWhenFree) {
    auto* bomb = dynamic_cast<TrinketBombMatch4*>(Put({3, 3}, "BombMatch4Health", TokenColor::Red));
    ASSERT_NE(bomb, nullptr);
    const auto victims = bomb->SelectVictims();
    std::vector<GridPoint> cells(victims.begin(), victims.end());
    // The order is part of the expectation: the bomb's own cell first, then north, east, south and
    // west.
    EXPECT_EQ(cells, (std::vector<GridPoint>{{3, 3}, {3, 4}, {4, 3}, {3, 2}, {2, 3}}));
    EXPECT_EQ(bomb->BombPrice(), 1);
    // Compares the bare number, so a change in the order of the enum's values is noticed even if
    // the name stays the same.
    EXPECT_EQ(static_cast<int>(bomb->PuzzleTargetType()), 12);
    EXPECT_EQ(bomb->ToJson().name, "BombMatch4Health") << "named after the card, not the copy";

    auto* values = battle->core->PuzzleValues();
    // The goal's count is compared with its value just before, so it does not matter what the
    // battle has counted so far.
    const int before = values->GetValue(PuzzleTargetType::BombsMatch4, TokenColor::All);
    // Raising the event by hand leaves the bomb on the board, so the same bomb can be used again
    // once it is covered.
    bomb->OnRemovedByPopEvent.Raise();
    EXPECT_EQ(values->GetValue(PuzzleTargetType::BombsMatch4, TokenColor::All), before + 1);
    // The crate layer makes the token not free. The second removal event then has to leave the
    // total at before + 1.
    bomb->SetLevel("Crate", 1);
    ASSERT_FALSE(bomb->IsFree());
    bomb->OnRemovedByPopEvent.Raise();
    EXPECT_EQ(values->GetValue(PuzzleTargetType::BombsMatch4, TokenColor::All), before + 1) << "covered: no count";
}

TEST_F(TrinketTest, TheStatusShotsOfTheTemplatesKnowTheirSideThoughTypeNamesTheirClass) {
    namespace S = Mirelock::Battlefield::Board::Spell::Projectile::BubbleCollisionSolver;
    const std::pair<const char*, S::SolverType> table[] = {{"Templates/PoisonBubbleShot", S::SolverType::Enemy},
                                                           {"Templates/ShieldBubbleShot", S::SolverType::Ally}};
    for (const auto& [resource, side] : table) {
        // Each row gets its own capture, opened before the template is instantiated, so errors
        // written during the loading of the shot are counted for that row.
        const Platform::LogCapture log;
        Platform::SceneObject* shot = Engine().Instantiate(Platform::TemplateRegistry::FindOrLoad(resource));
        auto* solver = shot->GetComponent<S::AddStatusTriggerCollisionSolver>();
        ASSERT_NE(solver, nullptr) << resource;
        EXPECT_EQ(solver->type, side) << resource;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << resource;
        // The skill is set on the template, so an empty one would mean that the shot has no status
        // to hand over.
        EXPECT_TRUE(solver->specialSkill) << resource;
    }
}

}  // namespace
}  // namespace BattleTest
