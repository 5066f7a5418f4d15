// Status effects on units in a battle: the absorbing shield's running total, the bubble that a shot breaks, poison
// ticks, stun, the damage booster, the taunt, regeneration, the lifetime counters, one status of a kind per unit and
// the magic sound only in the battle scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/status/UnitStatuses.h"
#include "game/shell/Nodes.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace BattleTest {
namespace {

namespace UM = Mirelock::Battlefield::Board::Knight::Enemy::UniqueMechanics;

// The texts now shown anywhere in the scene.
std::vector<std::string> TextsShown() {
    std::vector<std::string> texts;
    for (auto* label : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<Platform::TextLabel>())
        if (label->Object().ActiveInHierarchy()) texts.push_back(label->Text());
    return texts;
}

// The match is on the whole text, so a search for "0" is not met by a label that reads "10". The
// scene is searched anew on each call, so a message that has already left the screen is not found:
// ask soon after the hit.
bool Shows(const std::string& text) {
    const auto texts = TextsShown();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Gives every play of the clip the headless backend has on record, so a test that is interested in
// its own plays takes a count first and subtracts it. The cast to a reference throws on any other
// backend, which fails the test instead of reporting a misleading zero.
std::size_t MagicSounds() {
    auto& backend = dynamic_cast<Platform::HeadlessBackend&>(Platform::Engine::Instance().Backend());
    return backend.Sounds().PlayedClip("MagicSound").size();
}

class StatusTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
    }
    // The shipped status template under the unit.
    template <typename T>
    T* Attach(VeskKnight& unit, const std::string& status) {
        // The copy is instantiated under the unit's object, which is how a status finds its place
        // on that unit. The pointer handed back is only borrowed: once the status ends it must not
        // be used, so tests that outlast a status keep a Ref to its object instead.
        const Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad("Statuses/" + status);
        // Throwing ends the running test with the status's name in the message, where a null
        // template or component would otherwise be dereferenced further on.
        if (!templ) throw std::runtime_error("no status template " + status);
        T* component = Engine().Instantiate(templ, &unit.Object())->GetComponent<T>();
        if (!component) throw std::runtime_error(status + " carries no such status");
        return component;
    }
    // A status alone on a fresh object under the unit, without the template's lifetime counter.
    template <typename T>
    T* AttachBare(VeskKnight& unit) {
        // Suits tests that raise several turn events in a row: with no counter on the object,
        // nothing but the component itself decides how long it stays.
        return Engine().CreateObject("Status", &unit.Object())->AddComponent<T>();
    }
    // TakeDamage gives a routine, and the unit itself has to run it. Callers therefore advance at
    // least one frame before they read the health.
    void Melee(VeskKnight& unit, int damage) { unit.StartRoutine(unit.TakeDamage(damage, {}, {})); }
    // The sound player drops a clip repeated within 80 ms of the clock.
    void Later() { _clock.Advance(Platform::Duration::FromSeconds(1)); }
};

// Drives Apply directly, without the unit's damage routine, so that each return value can be
// compared with the part of the hit that gets through.
TEST_F(StatusTest, AnAbsorbingShieldTakesItsCapacityOverAllHitsThenGoesOnTheNextFrame) {
    struct Case {
        int capacity;
        std::vector<int> hits, passed;
    };
    // In the first row the running total goes 4, 8, 12 against a capacity of 10, so only the third
    // hit lets something through, 12 - 10 = 2. A total exactly at the capacity, as in the third
    // row, passes nothing yet still uses the shield up. With capacity 0 the first hit passes whole
    // and ends the shield.
    const Case table[] = {
        {10, {4, 4, 4}, {0, 0, 2}}, {10, {25}, {15}}, {10, {10}, {0}}, {10, {3, 20}, {0, 13}}, {0, {5}, {5}},
    };
    VeskKnight* golem = Enemy("Golem", {2, 3});
    for (const Case& c : table) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", " + std::to_string(c.hits.size()) + " hits");
        auto* shield = Attach<UM::AbsorbingShield>(*golem, "AbsorbingShield");
        // Replaces the template's own value, and has to come before the first Apply, which
        // measures the total against it.
        shield->shieldValue = c.capacity;
        // The Ref turns false once the object is destroyed, so it can still be asked after the raw
        // shield pointer has become invalid.
        Platform::Ref<Platform::SceneObject> object(&shield->Object());
        // No frame has run since the attach, so a status registers with its unit at once. A count
        // of exactly one also shows that the shield of the previous row is gone.
        ASSERT_EQ(golem->shields.size(), 1u);
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            EXPECT_EQ(shield->Apply(c.hits[i]), c.passed[i]) << "hit " << i;
            EXPECT_TRUE(Shows("Shielded! " + std::to_string(c.hits[i])));
            // The mark is set within the Apply that reaches the capacity, while the removal itself
            // waits for a later frame.
            EXPECT_EQ(shield->destroyMark, i + 1 == c.hits.size()) << "used up only by the last hit";
        }
        EXPECT_TRUE(object) << "still there in the frame of the hit";
        Engine().AdvanceFrames(2);
        EXPECT_FALSE(object);
        EXPECT_TRUE(golem->shields.empty());
    }
}

// Of the 25 points the shield keeps 10 and the health loses 15, while the label shows the 25 that
// came in and not the part that was kept or passed on.
TEST_F(StatusTest, TheUnitsIntakeGoesThroughTheShieldAndShowsTheWholeHit) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    auto* shield = Attach<UM::AbsorbingShield>(*golem, "AbsorbingShield");
    shield->shieldValue = 10;
    const int full = golem->hp;
    Melee(*golem, 25);
    Engine().AdvanceFrames(1);
    EXPECT_EQ(golem->hp, full - 15);
    EXPECT_TRUE(Shows("Shielded! 25"));
}

TEST_F(StatusTest, ABubbleTakesEveryHitAndOnlyAShotBreaksIt) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    auto* bubble = Attach<UM::BubbleShield>(*golem, "BubbleShield");
    Platform::Ref<Platform::SceneObject> object(&bubble->Object());
    ASSERT_TRUE(bubble->bubble);
    // The bubble starts at half scale. The extra tenth of a second below takes the clock past the
    // growth delay, so the check does not sit on the very moment of the change.
    EXPECT_FLOAT_EQ(bubble->bubble->Node().LocalScale().x, 0.5f);
    Engine().Advance(UM::BubbleShield::kGrowDelay + 0.1f);
    EXPECT_FLOAT_EQ(bubble->bubble->Node().LocalScale().x, 1.0f) << "grown to full size after half a second";

    const int full = golem->hp;
    Melee(*golem, 30);
    Engine().AdvanceFrames(2);
    EXPECT_EQ(golem->hp, full) << "a melee hit is absorbed";
    // The unit's own damage label shows what is left of the hit after the bubble, and here that is
    // nothing.
    EXPECT_TRUE(Shows("0"));
    EXPECT_TRUE(object) << "and leaves the bubble";

    // A shot does two things in turn: its damage goes through the shields, then the bubble is
    // removed with a later frame. If the bubble went first, the 30 points would reach the health
    // and the check for full health below would fail.
    golem->TakeDamageByProjectile(30);
    EXPECT_TRUE(object) << "the shot's own damage still meets the bubble";
    Engine().AdvanceFrames(2);
    EXPECT_EQ(golem->hp, full);
    EXPECT_FALSE(object) << "broken by the shot";
    // The same hit as before, now with no shield left, shows that the health was spared by the
    // bubble alone.
    Melee(*golem, 30);
    Engine().AdvanceFrames(2);
    EXPECT_EQ(golem->hp, full - 30) << "the next hit lands in full";
}

// Shields work in the order they were attached, each on what the one before it let through. The
// bubble turns 40 into 0, so the stone is still asked, shows "Shielded! 0" and adds nothing to its
// total. Attached the other way round, the stone would take 10 of the 40 and be used up.
TEST_F(StatusTest, ABubbleAttachedFirstFeedsTheStoneShieldNothing) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    Attach<UM::BubbleShield>(*golem, "BubbleShield");
    auto* stone = Attach<UM::AbsorbingShield>(*golem, "AbsorbingShield");
    stone->shieldValue = 10;
    const int full = golem->hp;
    Melee(*golem, 40);
    Engine().AdvanceFrames(2);
    EXPECT_EQ(golem->hp, full);
    EXPECT_TRUE(Shows("Shielded! 0"));
    EXPECT_EQ(stone->accumulatedDamage, 0);
    EXPECT_FALSE(stone->destroyMark) << "the stone keeps its whole capacity";
}

TEST_F(StatusTest, PoisonTicksOnceWhenItStartsAndAtTheEndOfEachOfTheUnitsTurnsItLasts) {
    // The shipped poison ends after two of the unit's turns: three ticks in all.
    VeskKnight* golem = Enemy("Golem", {2, 3});
    auto* poison = Attach<UM::Poison>(*golem, "Poison");
    // Set before any frame runs, because the first tick comes with the first frames and already
    // uses this value.
    poison->poisonValue = 7;
    Platform::Ref<Platform::SceneObject> object(&poison->Object());
    const int full = golem->hp;
    std::vector<int> lost;
    Engine().AdvanceFrames(2);
    lost.push_back(full - golem->hp);
    // One turn more than the poison lasts: the third pass must leave the loss at 21, which proves
    // that the ticks have stopped.
    for (int turn = 0; turn < 3; ++turn) {
        golem->InvokeNextTurnEvent_Dev();
        // The tick and the removal of the object follow the turn event over time, so the clock
        // moves on before the loss is noted.
        Engine().Advance(1.0f);
        lost.push_back(full - golem->hp);
    }
    // The first entry is the tick at the start, the next two belong to the two turns it lasts, and
    // the last repeats the total: 7, 7 + 7, 7 + 7 + 7, then no change.
    EXPECT_EQ(lost, (std::vector<int>{7, 14, 21, 21}));
    EXPECT_FALSE(object);
}

TEST_F(StatusTest, ANewStatusReplacesTheOldOneOfItsKindAtTheEndOfTheFrameAndPlaysTheMagicSound) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    // Moves the clock away from any earlier play of the clip, so that the first attach is sure to
    // be heard and counted.
    Later();
    const std::size_t soundsBefore = MagicSounds();
    auto* first = Attach<UM::Poison>(*golem, "Poison");
    first->poisonValue = 3;
    Engine().AdvanceFrames(2);
    // Read after the first poison's opening tick, so the losses checked below belong to the second
    // poison alone.
    const int afterFirst = golem->hp;
    Platform::Ref<Platform::SceneObject> old(&first->Object());
    // Without this second the two attaches could fall inside the sound player's repeat window, and
    // the count at the end would be 1.
    Later();
    auto* second = Attach<UM::Poison>(*golem, "Poison");
    second->poisonValue = 5;
    Platform::Ref<Platform::SceneObject> newer(&second->Object());
    EXPECT_TRUE(old) << "both registered until the frame ends";
    Engine().AdvanceFrames(2);
    EXPECT_FALSE(old);
    EXPECT_TRUE(newer);
    // A loss of 5 means that the old poison added no tick of its own while it was being replaced;
    // with its 3 points the loss would be 8.
    EXPECT_EQ(golem->hp, afterFirst - 5) << "the newer poison deals its own first tick";
    golem->InvokeNextTurnEvent_Dev();
    Engine().Advance(1.0f);
    // One turn of the newer poison brings the loss to 5 + 5. Had the old one stayed registered,
    // its 3 points would show here too.
    EXPECT_EQ(golem->hp, afterFirst - 10) << "and only the newer one ticks";
    EXPECT_EQ(MagicSounds() - soundsBefore, 2u) << "once per attach";

    // Other kinds live side by side.
    Attach<UM::Stun>(*golem, "Stun");
    AttachBare<UM::AttackMagnet>(*golem);
    Engine().AdvanceFrames(2);
    EXPECT_EQ(golem->stunners.size(), 1u);
    EXPECT_EQ(golem->attackMagnets.size(), 1u);
    // Only one of the two turns this poison lasts has gone by, so it must still be there: neither
    // the stun nor the taunt pushed it out.
    EXPECT_TRUE(newer);
}

TEST_F(StatusTest, AStunnedEnemyNeitherMovesNorAttacksAndTheStunEndsWithItsTurn) {
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    VeskKnight* slime = Enemy("Slime", {2, 1});
    // The maximum is raised first because SetHP cuts the health down to the current maximum.
    slime->maxHP = 100000;  // outlives the hero's own attack
    slime->SetHP(slime->maxHP);
    // Only the object is remembered, through a Ref, since the component is gone by the time the
    // last check asks.
    Platform::Ref<Platform::SceneObject> stun(&Attach<UM::Stun>(*slime, "Stun")->Object());
    const int heroHp = rogue->hp;
    // The two units stand on neighbouring cells for this turn, so keeping both the hero's health
    // and the slime's cell unchanged is the work of the stun and not of distance.
    ASSERT_TRUE(UnitsTurn({}));
    EXPECT_EQ(rogue->hp, heroHp) << "no attack";
    EXPECT_EQ(slime->point, GridPoint(2, 1)) << "no step";
    Engine().AdvanceFrames(2);
    EXPECT_FALSE(stun) << "the shipped stun lasts one of the unit's turns";
}

TEST_F(StatusTest, TheDamageBoosterMultipliesAndTruncates) {
    // The booster is made with no unit above it: Apply needs only the multiplier.
    auto* booster = Engine().CreateObject("Booster")->AddComponent<UM::IncreaseDamage>();
    booster->multiplier = 1.5f;
    // The product loses its fraction towards zero, not downwards: 7 * 1.5 = 10.5 gives 10, and -3
    // * 1.5 = -4.5 gives -4 where rounding down would give -5.
    const std::pair<int, int> table[] = {{7, 10}, {10, 15}, {1, 1}, {0, 0}, {-3, -4}};
    for (const auto& [hit, raised] : table) EXPECT_EQ(booster->Apply(hit), raised) << hit;
}

TEST_F(StatusTest, TheOtherSideAttacksTheUnitWithATauntFirst) {
    VeskKnight* near = Hero("Rogue", {2, 1});
    VeskKnight* far = Hero("Mage", {0, 0});
    VeskKnight* slime = Enemy("Slime", {2, 2});
    // The first choice, made without a taunt, sets the baseline: the Rogue on the next cell is
    // preferred to the Mage in the corner.
    slime->SetAttackTarget(slime->Enemies());
    EXPECT_EQ(slime->targetInstance.Get(), near);
    AttachBare<UM::AttackMagnet>(*far);
    // The target is chosen anew on each call, and the taunt counts right after the attach with no
    // frame in between.
    slime->SetAttackTarget(slime->Enemies());
    EXPECT_EQ(slime->targetInstance.Get(), far);
}

TEST_F(StatusTest, RegenerationHealsATenthOfTheMaximumTruncatedEachGameTurn) {
    VeskKnight* golem = Enemy("Golem", {2, 3});
    AttachBare<UM::AddHP>(*golem);
    // A maximum of 25 heals 25 / 10 = 2, and one below 10 heals nothing.
    const std::pair<int, int> table[] = {{25, 2}, {9, 0}, {100, 10}, {10, 1}};
    for (const auto& [maxHP, healed] : table) {
        golem->maxHP = maxHP;
        // Starting from 1 leaves room below the maximum in each row, so the upper limit cannot
        // hide part of the healing.
        golem->SetHP(1);
        // The healing happens inside the event call, so the health can be read without advancing a
        // frame. A heal of 0 still puts its number on the screen.
        PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();
        EXPECT_EQ(golem->hp, 1 + healed) << "maximum " << maxHP;
        EXPECT_TRUE(Shows(std::to_string(healed)));
    }
}

TEST_F(StatusTest, TheLifetimeCountersEndTheirObjectAfterTheirTurns) {
    struct Case {
        int turns, gameTurns;
    };
    VeskKnight* golem = Enemy("Golem", {2, 3});
    // Zero and negative counts behave like 1: the object goes at the first game turn, and does not
    // stay for good.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{-2, 1}, Case{3, 3}}) {
        auto* counter = Engine().CreateObject("Counter", &golem->Object())->AddComponent<UM::DestroyInTurns>();
        counter->turns = c.turns;
        Platform::Ref<Platform::SceneObject> object(&counter->Object());
        int raised = 0;
        // The limit of five keeps a counter that does not end from looping forever; the count of 5
        // then fails the comparison below.
        while (object && raised < 5) {
            PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();
            Engine().AdvanceFrames(1);
            ++raised;
        }
        EXPECT_EQ(raised, c.gameTurns) << "turns " << c.turns;
    }
    auto* unitCounter = Engine().CreateObject("Counter", &golem->Object())->AddComponent<UM::DestroyInKnightTurns>();
    unitCounter->turns = 2;
    Platform::Ref<Platform::SceneObject> object(&unitCounter->Object());
    // One game turn and one unit's turn are raised before the first check. If both counted, the
    // count of 2 would be used up and the object already gone.
    PlayerNextTurnDispatcher::GameTurnStartEvent.Raise();
    golem->InvokeNextTurnEvent_Dev();
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(object) << "game turns do not count, the unit's own do";
    golem->InvokeNextTurnEvent_Dev();
    Engine().AdvanceFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(StatusTest, AStatusOfTheTemplateRegistersAndAUnitsDeathTakesItsStatusesAlong) {
    // The Rogue's template brings its damage booster.
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    EXPECT_EQ(rogue->damageBoosters.size(), 1u);
    VeskKnight* golem = Enemy("Golem", {2, 3});
    Platform::Ref<Platform::SceneObject> stun(&Attach<UM::Stun>(*golem, "Stun")->Object());
    // Destroys the unit with no frame in between. The status sits under the unit's object, so it
    // goes in the same call.
    Engine().DestroyNow(&golem->Object());
    EXPECT_FALSE(stun);
}

// Outside the battle scene a status makes no sound.
class StatusSoundTest : public ShellTest::ShellTestBase {};

TEST_F(StatusSoundTest, AStatusAttachedInASceneWithoutMainInItsNamePlaysNoSound) {
    // Registers an empty scene under a name without "Main", which is what the status goes by when
    // it decides on the sound.
    Platform::SceneManager::Register("StatusLab", [](Platform::Scene&) {});
    Engine().Scenes().LoadScene("StatusLab");
    Engine().AdvanceFrames(2);
    ASSERT_EQ(Engine().ActiveScene().Name(), "StatusLab");
    // Guards the zero below: with the shared nodes missing, silence would say nothing about the
    // scene check.
    ASSERT_NE(Mirelock::App::Node::Nodes::GetVesk(), nullptr) << "the sound would be there to play";
    auto* unit = Engine().CreateObject("Unit")->AddComponent<VeskKnight>();
    Engine().CreateObject("Stun", &unit->Object())->AddComponent<UM::Stun>();
    Engine().AdvanceFrames(1);
    EXPECT_EQ(MagicSounds(), 0u);
    // Shows that the status did start and register, so the silence comes from the scene and not
    // from a component that did not run.
    EXPECT_EQ(unit->stunners.size(), 1u);
}

}  // namespace
}  // namespace BattleTest
