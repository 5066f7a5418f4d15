// Turn dispatch: who acts in a units' turn and in which order, the waiting turns while something is in flight, the end
// of a game turn, units that join or die during a turn, and the turn count of a battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/control/BoardUIItemHandler.h"
#include "game/battle/enemy/VeskInsect.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

class TurnTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        // The event is static and outlives the fixture, while the handler uses the fixture's
        // counter. The token is kept so that TearDown can take the handler off again.
        _gameTurn = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { ++gameTurnsStarted; });
    }
    void TearDown() override {
        // Unsubscribing comes before the base's TearDown, so no turn raised later can reach a
        // fixture that is gone.
        PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_gameTurn);
        BattleLabBase::TearDown();
    }
    // Units that only choose a target: their turns end at once, so a whole units' turn runs in one call.
    VeskKnight* Idle(VeskKnight* unit) {
        unit->canMove = false;
        unit->MyNextTurnEvent.Subscribe(
            [this, unit] { acted.push_back(unit->knightName + " " + std::to_string(unit->points)); });
        return unit;
    }

    std::vector<std::string> acted;  // "name points" at the end of each unit's turn
    int gameTurnsStarted = 0;

private:
    Platform::EventToken _gameTurn = 0;
};

TEST_F(TurnTest, HeroesWithTheirPointsThenEnemiesWithTenTheDeadSkipped) {
    VeskKnight* rogue = Idle(Hero("Rogue", {0, 0}));
    VeskKnight* mage = Idle(Hero("Mage", {4, 0}));
    VeskKnight* warrior = Idle(Hero("Warrior", {2, 0}));
    Idle(Enemy("Slime", {0, 4}));
    VeskKnight* bat = Idle(Enemy("Bat", {4, 4}));
    Idle(Enemy("Zombie", {2, 4}));
    // The Mage is given points below and dies all the same before the turn, which shows that
    // points alone do not make a unit act.
    mage->SetHP(0);
    bat->SetHP(0);
    const int turnsBefore = PlayerNextTurnDispatcher::turnNumber;

    KnightValues points;
    points[rogue] = 8;
    points[mage] = 5;
    KnightValues mana;
    mana[rogue] = 1.2f;
    // Heroes act in the order they were added, then the enemies. The Warrior is not in the map and
    // acts with 0 points, while enemies take 10 whatever the map says. Both maps are emptied by
    // the call, so a caller that needs the values afterwards has to copy them.
    battle->waves->ActivateThis(points, mana);
    EXPECT_EQ(acted, (std::vector<std::string>{"Rogue 8", "Warrior 0", "Slime 10", "Zombie 10"}));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(mana.empty());
    EXPECT_FALSE(battle->turns->MoveInProgress());
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, turnsBefore + 1);
    EXPECT_EQ(gameTurnsStarted, 1);
    (void)warrior;
}

// The hero does not act when there is nobody to fight, yet the game turn still has to finish.
// Otherwise the turn number would stand still and the battle would stay marked as moving.
TEST_F(TurnTest, WithoutEnemiesTheUnitsTurnEndsAtOnce) {
    Idle(Hero("Rogue", {0, 0}));
    const int turnsBefore = PlayerNextTurnDispatcher::turnNumber;
    KnightValues points, mana;
    battle->waves->ActivateThis(points, mana);
    EXPECT_TRUE(acted.empty());
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, turnsBefore + 1);
    EXPECT_FALSE(battle->turns->MoveInProgress());
}

TEST_F(TurnTest, AMoveInProgressQueuesCopiesOfTheMapsAndQueuedTurnsEndTheGameTurnOnce) {
    VeskKnight* rogue = Idle(Hero("Rogue", {0, 0}));
    Idle(Enemy("Slime", {0, 4}));
    auto& turns = *battle->turns;
    auto& distributor = *battle->distributor;
    // One frame lets the new battle come to rest, so the waiting seen below comes from the flag
    // alone.
    Engine().AdvanceFrames(1);
    ASSERT_FALSE(turns.ShouldWait());

    // Stands in for a units' turn that is still running, with nothing in flight.
    turns.SetMoveInProgress(true);
    EXPECT_TRUE(turns.ShouldWait()) << "a running units' turn alone makes the next one wait";
    distributor.pointsMap[rogue] = 6;
    distributor.mpMap[rogue] = 0.6f;
    turns.Activate();
    // Written after the first Activate has emptied the maps. The first queued entry still holding
    // 6 proves that the queue keeps copies and not references to the distributor's maps.
    distributor.pointsMap[rogue] = 4;
    turns.Activate();
    ASSERT_EQ(turns.queue.size(), 2u);
    EXPECT_FLOAT_EQ(turns.queue[0].pointsMap[rogue], 6.0f);
    EXPECT_FLOAT_EQ(turns.queue[0].mpMap[rogue], 0.6f);
    EXPECT_FLOAT_EQ(turns.queue[1].pointsMap[rogue], 4.0f);
    EXPECT_TRUE(distributor.pointsMap.empty()) << "the distributor's maps were emptied";
    EXPECT_TRUE(distributor.mpMap.empty());
    EXPECT_TRUE(acted.empty());

    const int turnsBefore = PlayerNextTurnDispatcher::turnNumber;
    turns.SetMoveInProgress(false);
    // With the flag down, the frames work through the queue from the front, so the turn with 6
    // points runs before the one with 4. The turn number rises only when the queue is empty: by 1,
    // not by 2.
    Engine().AdvanceFrames(2);
    EXPECT_EQ(acted, (std::vector<std::string>{"Rogue 6", "Slime 10", "Rogue 4", "Slime 10"}));
    EXPECT_TRUE(turns.queue.empty());
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, turnsBefore + 1);
    EXPECT_EQ(gameTurnsStarted, 1) << "the two waiting turns end one game turn";
}

TEST_F(TurnTest, ShotsAndColourDustInFlightMakeTheTurnWaitAndKeepTheBoardUntouchable) {
    Idle(Hero("Rogue", {0, 0}));
    Idle(Enemy("Slime", {0, 4}));
    auto& turns = *battle->turns;
    Platform::SceneObject* shot = Engine().CreateObject("Shot");
    // Any object in the set counts as a shot in flight; it needs no projectile component.
    battle->projectiles->activeBombs.insert(shot);
    EXPECT_TRUE(turns.ShouldWait());
    turns.Activate();
    EXPECT_EQ(turns.queue.size(), 1u);
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(acted.empty());
    EXPECT_FALSE(battle->touch->Enabled());
    battle->projectiles->activeBombs.clear();
    Platform::SceneObject* dust = Engine().CreateObject("Dust");
    // The dust goes in before the next frame, so there is no frame in which nothing is in flight
    // and the queued turn could start early.
    battle->dust->colorDust.insert(dust);
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(acted.empty()) << "still waiting for the dust";
    battle->dust->Clear();
    Engine().AdvanceFrames(1);
    EXPECT_EQ(acted.size(), 2u);
    // The queued turn runs in one frame and the board is given back in the next, so the touch is
    // checked a frame later than the units.
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(battle->touch->Enabled());
}

TEST_F(TurnTest, AWaveSpawnedDuringTheTurnDoesNotActInIt) {
    VeskKnight* rogue = Idle(Hero("Rogue", {0, 0}));
    Idle(Enemy("Slime", {0, 4}));
    VeskKnight* joined = nullptr;
    // The handler uses a local variable by reference, so its subscription is tied to this scope
    // and ends with it.
    Platform::ScopedSubscription<> onRogue(rogue->MyNextTurnEvent, [this, &joined] {
        // The second units' turn raises the Rogue's event again; without this return it would
        // bring in another Zombie.
        if (joined) return;
        joined = Idle(battle->waves->SpawnOne("Zombie"));
        // Alive at once, so only the turn's own list keeps it out.
        joined->insect->EnsureStats();
        joined->SetHP(joined->maxHP);
    });
    KnightValues points, mana;
    battle->waves->ActivateThis(points, mana);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(acted, (std::vector<std::string>{"Rogue 0", "Slime 10"}));
    Engine().Advance(1.0f);  // the new enemy appears
    // Clears the notes of the first turn, so the list below holds the second turn alone.
    acted.clear();
    battle->waves->ActivateThis(points, mana);
    EXPECT_EQ(acted, (std::vector<std::string>{"Rogue 0", "Slime 10", "Zombie 10"})) << "it acts from the next one";
}

TEST_F(TurnTest, AUnitDestroyedDuringItsTurnDoesNotStopTheTurn) {
    // The Rogue is not passed through Idle, so he also leaves no note in the list that is compared
    // at the end.
    VeskKnight* rogue = Hero("Rogue", {0, 0});  // walks: its turn takes time
    Idle(Enemy("Slime", {0, 4}));
    KnightValues points, mana;
    points[rogue] = 9;
    battle->waves->ActivateThis(points, mana);
    Engine().AdvanceFrames(2);
    // Makes sure that the Rogue is destroyed in the middle of the turn; had the turn already
    // ended, the rest would prove nothing.
    ASSERT_TRUE(battle->turns->MoveInProgress());
    Engine().DestroyNow(&rogue->Object());
    // The time limit turns a turn that waits forever for the lost unit into a failed check instead
    // of a hanging test.
    EXPECT_TRUE(Engine().RunUntil([this] { return !battle->turns->MoveInProgress(); }, 2.0f));
    EXPECT_EQ(acted, (std::vector<std::string>{"Slime 10"}));
}

TEST_F(TurnTest, TheTurnNumberCountsFinishedTurnsAndStartsAgainWithEachBattle) {
    Idle(Hero("Rogue", {0, 0}));
    Idle(Enemy("Slime", {0, 4}));
    const int start = PlayerNextTurnDispatcher::turnNumber;
    EXPECT_EQ(start, 0) << "a new battle starts at 0";
    for (int i = 0; i < 3; ++i) {
        KnightValues points, mana;
        battle->waves->ActivateThis(points, mana);
    }
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, 3);
    // Leaves a waiting turn behind on purpose. Run in the next battle, it would carry over a turn
    // that belongs to the old one.
    battle->turns->queue.push_back({});
    LoadLab();
    // The number is static and does not go away with the scene, so the new battle has to set it
    // back itself.
    EXPECT_EQ(PlayerNextTurnDispatcher::turnNumber, 0);
    EXPECT_TRUE(battle->turns->queue.empty()) << "no waiting turn of the last battle";
}

}  // namespace
}  // namespace BattleTest
