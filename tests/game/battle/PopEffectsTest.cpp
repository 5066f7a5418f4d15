// What a pop on the board does in the battle: the points each living knight earns for it, the one arrow of its first
// token's colour, the colour dust that flies to the knights, the shots of crate layers, and where collected goal
// pieces fly. Pops run through the battle scene's pop pipeline on the simulated clock; the projectile factory is a
// recorder of the shots asked for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "game/battle/cards/ItemCards.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/ColorSphere.h"
#include "game/battle/turn/IProjectileFactory.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/Stats.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/json/Json.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::ColorSphere;
using Mirelock::Battlefield::IProjectile;
using Mirelock::Battlefield::IProjectileFactory;
using Platform::Vec3;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
using Quorvane::Match3::Control::PopContext;

// The shots the battle asked its projectile factory for: what each was made from, its tint, value and flight.
class ShotRecorder : public Platform::SceneComponent, public IProjectileFactory {
    PLATFORM_TYPE(ShotRecorder, Platform::SceneComponent, "Tests.ShotRecorder")

public:
    // The start values tell a call that came from one that did not: value stays -1 until SetValue,
    // running stays false until Run. The object is a plain pointer to something that lives in the
    // scene, and the record does not delete it.
    struct Shot : IProjectile {
        Platform::SceneObject* object = nullptr;
        std::string made;  // the template's name
        std::optional<TokenColor> tint;
        int value = -1;
        bool running = false;
        Vec3 direction;
        GridPoint start;

        // Relies on CreateProjectile having set the object before it hands the shot out.
        Platform::SceneObject& ProjectileObject() override { return *object; }
        void SetValue(int v) override { value = v; }
        void Run(Vec3 d, GridPoint from) override {
            running = true;
            direction = d;
            start = from;
        }
    };

    IProjectile* CreateProjectile(const Platform::ObjectTemplate& projectileTemplate,
                                  std::optional<TokenColor> tokenColor) override {
        auto shot = std::make_unique<Shot>();
        // A real object is made as a child of the recorder, so code that asks the projectile for
        // its object gets a live one.
        shot->object = Platform::Engine::Instance().Instantiate(projectileTemplate, &Object());
        // Taken from the template and not from the instance, whose name need not be the same.
        shot->made = projectileTemplate.Name();
        shot->tint = tokenColor;
        shots.push_back(std::move(shot));
        // The caller gets a plain pointer while the list stays the owner. Since each shot sits in
        // its own allocation, the pointer stays valid when the list grows; clearing the list ends
        // it.
        return shots.back().get();
    }

    // In the order the shots were asked for. A test with several cases empties it before each one.
    std::vector<std::unique_ptr<Shot>> shots;
};

// Each test calls Lab first, which fills the four pointers below and the battle. Pop then plays a
// match on chosen cells, and Calm has to follow before the next Pop, so that the emptied cells
// hold tokens again.
class PopEffectsTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        Platform::ComponentRegistry::Register<ShotRecorder>();
    }
    // The lab on the puzzle, with the recorder as the battle's projectile factory, no arrows, and three heroes: the
    // Rogue with a Green and Yellow weapon that scores nothing else, the neutral Mage (Blue) and the Warrior (Red), who
    // is dead.
    void Lab(const std::string& puzzle = "battle-1") {
        // The name is put into the JSON as it stands, so it must need no escaping. The wave's own
        // Slime is gone after ClearField; a test that wants an enemy adds one.
        battle = &LoadLevelRecord(R"({"puzzleName": ")" + puzzle + R"(", "waves": [{"enemyNames": ["Slime"]}]})");
        Engine().Advance(2.0f);
        ClearField();
        recorder = battle->battleRoot->AddComponent<ShotRecorder>();
        battle->references->veskProjectileFactory = recorder;
        // The order in which the heroes are made is their order in the roster, which the tests on
        // the first entry and the first knight of a colour rely on.
        rogue = Hero("Rogue", {0, 0});
        rogue->EquipWeapon(Mirelock::App::Node::Nodes::Cards()->GetWeaponTemplateByName("Dagger_17"));
        // A neutral weapon would score for each token; without the flag the Rogue scores for Green
        // and Yellow alone, which gives the tests one knight of each kind.
        rogue->weaponInst->neutralColor = false;
        mage = Hero("Mage", {2, 0});
        warrior = Hero("Warrior", {4, 0});
        // Dead but still on the field, so the tests can show that a dead knight is passed over for
        // points, dust and goal pieces.
        warrior->SetHP(0);
        // No arrow flies unless a test equips one.
        auto save = Mirelock::App::Json::Persistence::Save();
        // The slots stay and only lose their arrow, so the shots a test counts come from the
        // arrows it equipped itself or from crates.
        for (auto& [slot, id] : save->arrowsMap) id.reset();
        // A failure here only leaves Lab and is recorded; it does not stop the test that called
        // it.
        ASSERT_TRUE(Calm());
    }
    // Settled, with the columns the last pops emptied refilled too (refills may cascade).
    bool Calm() {
        // The first Settle ends the pops, the half second gives the refills time to start, and the
        // second Settle waits for those and for any matches they make. False as soon as either
        // Settle does not finish.
        if (!battle->Settle()) return false;
        Engine().Advance(0.5f);
        return battle->Settle();
    }
    // Gives the cells the colours (All: a token without colour) and pops them in that order, as a match does.
    std::shared_ptr<PopContext> Pop(const std::vector<std::pair<GridPoint, TokenColor>>& cells) {
        // The context goes back to the caller, which reads the popped tokens from it in the order
        // of the cells.
        auto context = std::make_shared<PopContext>();
        for (const auto& [p, color] : cells) {
            AbstractToken* token = battle->board->GetToken(p);
            // An exception because the function returns a value and so cannot use ASSERT. It also
            // names the empty cell, most likely one popped before the board was calm.
            if (!token) throw std::runtime_error("no token at " + p.ToString());
            if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token))
                colored->SimplySetColor(color);
            // The order matters: the token added first is the one that decides on the arrow.
            context->tokens.Add(token);
        }
        // Locked before the pipeline gets them.
        battle->board->Lock(context->tokens, "test pop");
        battle->pop->PopTokens(context);
        return context;
    }
    static std::vector<std::pair<GridPoint, TokenColor>> Row(const std::vector<TokenColor>& colors, int y = 1) {
        std::vector<std::pair<GridPoint, TokenColor>> cells;
        // The index is the column, so three colours in row 1 take (0, 1), (1, 1) and (2, 1). The
        // row may not be longer than the board is wide.
        for (std::size_t x = 0; x < colors.size(); ++x) cells.push_back({{static_cast<int>(x), y}, colors[x]});
        return cells;
    }
    // Equips an arrow of the given level for the token colour.
    static void EquipArrow(TokenColor color, int level) {
        auto save = Mirelock::App::Json::Persistence::Save();
        auto record = save->AddArrow("VeskArrow");
        record->level = level;
        // The slot's key is the colour's number less one, written as text. Lab has left the slots
        // in the map with no arrow, and a plain insert would keep such an empty entry, so the id
        // has to be assigned over it. Hence this must also come after Lab.
        save->arrowsMap.insert_or_assign(std::to_string(static_cast<int>(color) - 1), record->id);
    }

    ShotRecorder* recorder = nullptr;
    VeskKnight* rogue = nullptr;
    VeskKnight* mage = nullptr;
    VeskKnight* warrior = nullptr;
};

TEST_F(PopEffectsTest, EveryPopScoresEachTokenForEachLivingKnightAndCountsTheTokens) {
    Lab();
    auto& distributor = *battle->distributor;
    struct Case {
        const char* name;
        std::vector<TokenColor> tokens;
        float roguePoints, rogueMana, magePoints, mageMana;
    };
    // A token of a weapon's colour gives 2 points, with 0.6 mana for the first colour and 0.3 for
    // a later one. Any other token gives the neutral Mage 1 point and no mana, and the Rogue
    // nothing. Red, Green, Blue thus gives the Rogue 2 and 0.6, and the Mage 1 + 1 + 2 = 4 and
    // 0.6. A run of four earns no extra: 4 x 2 = 8 and 4 x 0.6 = 2.4.
    const Case cases[] = {
        {"the first weapon colour", {TokenColor::Green, TokenColor::Green, TokenColor::Green}, 6, 1.8f, 3, 0},
        {"a later weapon colour", {TokenColor::Yellow, TokenColor::Yellow, TokenColor::Yellow}, 6, 0.9f, 3, 0},
        {"a run of four of the neutral's colour",
         {TokenColor::Blue, TokenColor::Blue, TokenColor::Blue, TokenColor::Blue},
         0,
         0,
         8,
         2.4f},
        {"mixed colours", {TokenColor::Red, TokenColor::Green, TokenColor::Blue}, 2, 0.6f, 4, 0.6f},
        {"a token without colour", {TokenColor::All, TokenColor::Green, TokenColor::Green}, 4, 1.2f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        distributor.Clear();
        // Read after Clear, so the comparison below holds whether or not Clear touches the running
        // total.
        const int totalBefore = distributor.totalTokens;
        Pop(Row(c.tokens));
        EXPECT_FLOAT_EQ(distributor.pointsMap[rogue], c.roguePoints);
        EXPECT_FLOAT_EQ(distributor.mpMap[rogue], c.rogueMana);
        EXPECT_FLOAT_EQ(distributor.pointsMap[mage], c.magePoints);
        EXPECT_FLOAT_EQ(distributor.mpMap[mage], c.mageMana);
        // Asked with count because the index operator used above would add the missing entry and
        // so hide the difference between no entry and 0 points.
        EXPECT_EQ(distributor.pointsMap.count(warrior), 0u) << "the dead earn nothing";
        EXPECT_EQ(distributor.pointsMap.begin()->first, rogue) << "entries in the roster's order";
        EXPECT_EQ(distributor.totalTokens, totalBefore + static_cast<int>(c.tokens.size()));
        // Both numbers are converted before dividing: a total of 7 over a count of 2 has to give
        // 3.5 and not 3.
        EXPECT_FLOAT_EQ(distributor.avgTokens,
                        static_cast<float>(distributor.totalTokens) / static_cast<float>(distributor.count));
        // The next case pops cells of the same row, which must be filled again by then.
        ASSERT_TRUE(Calm());
    }
}

TEST_F(PopEffectsTest, OnlyThePopsFirstTokenFiresTheArrowEquippedForItsColour) {
    Lab();
    // Two arrows at different levels, so a shot's tint and value both tell which one flew: 28 for
    // Red at level 3, 25 for Green at level 1.
    EquipArrow(TokenColor::Red, 3);
    EquipArrow(TokenColor::Green, 1);
    struct Case {
        const char* name;
        std::vector<TokenColor> tokens;
        bool disableArrows;
        std::optional<TokenColor> arrow;
        int damage;  // the arrow's Damage stat at its record's level
    };
    // In the first case the Green tokens have an arrow too, yet only the Red one flies. In the
    // third the Red tokens behind a Blue one fire nothing. Five tokens still make one shot, so the
    // length of the run does not count.
    const Case cases[] = {
        {"a red first token", {TokenColor::Red, TokenColor::Green, TokenColor::Green}, false, TokenColor::Red, 28},
        {"one arrow for a run of five",
         {TokenColor::Green, TokenColor::Green, TokenColor::Green, TokenColor::Green, TokenColor::Green},
         false,
         TokenColor::Green,
         25},
        {"no arrow for the first token's colour",
         {TokenColor::Blue, TokenColor::Red, TokenColor::Red},
         false,
         std::nullopt,
         0},
        {"arrows switched off", {TokenColor::Red, TokenColor::Red, TokenColor::Red}, true, std::nullopt, 0},
        {"a first token without colour", {TokenColor::All, TokenColor::Red, TokenColor::Red}, false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case because the switch would otherwise stay on after the case that
        // sets it.
        battle->distributor->disableArrows = c.disableArrows;
        battle->distributor->Clear();
        recorder->shots.clear();
        Pop(Row(c.tokens, 2));
        // Pop has only just returned and no frame has passed, so the shot is asked for within the
        // pop call itself.
        ASSERT_EQ(recorder->shots.size(), c.arrow ? 1u : 0u);
        EXPECT_GT(battle->distributor->pointsMap[mage], 0.0f) << "points are given as usual";
        if (c.arrow) {
            const ShotRecorder::Shot& shot = *recorder->shots[0];
            EXPECT_EQ(shot.made, "VeskArrow");
            EXPECT_EQ(shot.tint, c.arrow);
            EXPECT_EQ(shot.value, c.damage);
            EXPECT_TRUE(shot.running);
            EXPECT_EQ(shot.start, GridPoint(0, 2)) << "from the first token's cell";
            EXPECT_EQ(shot.direction, Vec3(0, 1, 0)) << "north";
        }
        ASSERT_TRUE(Calm());
    }
}

TEST_F(PopEffectsTest, ColourDustFliesFromEachTokenToEachKnightOfItsColourOrNeutralAndLandsThere) {
    Lab();
    // The spheres each of our tokens sent off, as they leave.
    std::map<AbstractToken*, std::vector<Platform::Ref<Platform::SceneObject>>> sent;
    // Still empty when the handler below is set up and filled only after Pop has returned. That
    // works because the tokens pop in later frames; one that popped inside Pop would be skipped,
    // and the wait for three would fail.
    std::vector<AbstractToken*> ours;
    // A copy of the dust seen so far. What is in the live set but not in here was sent off by the
    // token now popping.
    auto known = battle->dust->colorDust;
    // This handler needs the new spheres to be in colorDust by the time it is called. Pops of
    // other tokens, such as refills that match by chance, return at once.
    Platform::ScopedSubscription<AbstractToken*> popped(AbstractToken::TokenPoppedEvent, [&](AbstractToken* token) {
        if (std::find(ours.begin(), ours.end(), token) == ours.end()) return;
        for (Platform::SceneObject* sphere : battle->dust->colorDust)
            if (!known.count(sphere)) {
                sent[token].emplace_back(sphere);
                EXPECT_EQ(sphere->Node().Position(), token->Node().Position() + Vec3(0, 0, -5)) << "leaves the token";
            }
        // Brought up to date after each token, or the next one would be credited with these
        // spheres as well.
        known = battle->dust->colorDust;
    });
    auto context = Pop(Row({TokenColor::Green, TokenColor::Green, TokenColor::Red}));
    for (AbstractToken* token : context->tokens) ours.push_back(token);
    ASSERT_TRUE(Engine().RunUntil([&] { return sent.size() == 3; }, 2.0f)) << "the three tokens popped";

    // The Rogue gets its own colour in green; the neutral Mage a larger white sphere for each token; the dead
    // Warrior none.
    const Platform::ColorRgba green{0, 1, 0, 1}, white{1, 1, 1, 1};
    // Colour and size together name the sphere. The third token is Red, the dead Warrior's colour,
    // so it sends only the Mage's white one.
    const std::multiset<std::string> forGreen{"Rogue green 11", "Mage white 15"}, forRed{"Mage white 15"};
    const std::multiset<std::string>* expected[] = {&forGreen, &forGreen, &forRed};
    std::vector<std::pair<Platform::Ref<Platform::SceneObject>, VeskKnight*>> flights;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i));
        std::multiset<std::string> seen;
        for (const auto& sphere : sent[ours[i]]) {
            const Platform::ParticleEffect& particles = *sphere->GetComponent<ColorSphere>()->particleSystem;
            // The sphere itself does not say whom it flies to, so the knight is told from the
            // colour. The check of the positions further down then proves that it really goes
            // there.
            const bool own = particles.startColor == green;
            EXPECT_TRUE(own || particles.startColor == white);
            VeskKnight* knight = own ? rogue : mage;
            seen.insert(knight->knightName + (own ? " green " : " white ") +
                        std::to_string(static_cast<int>(particles.startSize)));
            flights.emplace_back(sphere, knight);
        }
        EXPECT_EQ(seen, *expected[i]);
    }
    EXPECT_TRUE(battle->dust->ShouldWait());

    // Just short of the landing: late enough to be within 2 units of the goal and early enough
    // that no sphere is gone yet.
    Engine().Advance(0.97f);
    for (const auto& [sphere, knight] : flights) {
        ASSERT_TRUE(sphere) << "still in flight";
        // The goal lies 5 in front of the knight on the z axis, the same offset the spheres had
        // from their tokens.
        const Vec3 goal = knight->Object().Node().Position() + Vec3(0, 0, -5);
        EXPECT_LT((sphere->Node().Position() - goal).Length(), 2.0f) << "almost at " << knight->knightName;
    }
    ASSERT_TRUE(Engine().RunUntil([&] { return !battle->dust->ShouldWait(); }, 1.0f)) << "every sphere landed";
    // One more frame, so that the objects of the spheres that landed last are gone too.
    Engine().AdvanceFrames(1);
    for (const auto& [sphere, knight] : flights) EXPECT_FALSE(sphere) << "a landed sphere is gone";
}

TEST_F(PopEffectsTest, ABattlefieldClearForgetsTheDustInFlightWhichStillLandsAndGoes) {
    Lab();
    Pop(Row({TokenColor::Green, TokenColor::Green, TokenColor::Green}));
    // 3 tokens x 2 living knights = 6; the dead Warrior gets none.
    ASSERT_TRUE(Engine().RunUntil([&] { return battle->dust->colorDust.size() == 6; }, 2.0f))
        << "three tokens, each to the Rogue and the Mage";
    // Kept aside before the clear empties the set. The references turn false once their object is
    // destroyed, which is how the test follows the spheres afterwards.
    std::vector<Platform::Ref<Platform::SceneObject>> spheres(battle->dust->colorDust.begin(),
                                                              battle->dust->colorDust.end());
    Mirelock::Battlefield::Board::BattlefieldHandler::ClearEvent.Raise();
    EXPECT_FALSE(battle->dust->ShouldWait()) << "the turn no longer waits for it";
    for (const auto& sphere : spheres) EXPECT_TRUE(sphere) << "not destroyed by the clear";
    // Longer than the flight, even for a sphere that had only just left.
    Engine().Advance(1.1f);
    for (const auto& sphere : spheres) EXPECT_FALSE(sphere) << "gone once landed";
    EXPECT_TRUE(battle->dust->colorDust.empty());
}

TEST_F(PopEffectsTest, ACrateFiresOneShotNorthPerLayerKnockedOff) {
    Lab();
    const GridPoint crated{3, 3};
    AbstractToken* token = battle->board->GetToken(crated);
    ASSERT_NE(token, nullptr);
    // Two layers on the token's own level map, the same entry that the handler below reads.
    token->SetLevel("Crate", 2);
    // Asked at the save's location, because the expected value of a shot follows from it.
    const int power = Mirelock::App::Node::Nodes::Cards()->GetEnemyPowerAtLocation(
        *Mirelock::App::Json::Persistence::Save()->location);
    // At each layer knocked off: the layers left and the shots fired by then.
    std::vector<std::pair<int, std::size_t>> knocks;
    // Notes the state at the moment of each knock and not just at the end. The pairs {1, 1} and
    // {0, 2} show that the level has already gone down and the shot has already been asked for
    // when this handler runs.
    Platform::ScopedSubscription<AbstractToken*> crates(
        Quorvane::Match3::CrateIntMechanic::CratePopEvent,
        [&](AbstractToken* t) { knocks.emplace_back((*t)["Crate"], recorder->shots.size()); });
    // Four neighbour pops for two layers: the last two show that a token without a crate fires
    // nothing more.
    for (int hit = 0; hit < 4; ++hit) {
        SCOPED_TRACE("neighbour pop " + std::to_string(hit));
        // The pop before has emptied the cell, so the next one has to wait until a token stands
        // there again. Pop would throw otherwise.
        ASSERT_TRUE(Engine().RunUntil([&] { return battle->board->GetToken({2, 3}) != nullptr; }, 5.0f));
        Pop({{{2, 3}, TokenColor::Blue}});  // the left neighbour, whichever token stands there now
        ASSERT_TRUE(Calm());
    }
    EXPECT_EQ(knocks, (std::vector<std::pair<int, std::size_t>>{{1, 1}, {0, 2}})) << "one shot at each layer";
    // Lab has emptied the arrow slots, so the Blue pops add no shots of their own.
    ASSERT_EQ(recorder->shots.size(), 2u) << "two layers, two shots";
    for (const auto& shot : recorder->shots) {
        EXPECT_EQ(shot->made, "Projectile");
        EXPECT_EQ(shot->tint, std::nullopt);
        // Whole-number division, which drops the rest: 1250 / 12 = 104.17 gives 104.
        EXPECT_EQ(shot->value, power / 12);
        EXPECT_TRUE(shot->running);
        EXPECT_EQ(shot->start, crated);
        EXPECT_EQ(shot->direction, Vec3(0, 1, 0));
    }
    EXPECT_EQ(power / 12, 104) << "map 1, level 1: 1250 / 12";
}

TEST_F(PopEffectsTest, CollectedGoalPiecesFlyToTheFirstLivingKnightOfTheirColour) {
    // Has to be in place before Lab loads the puzzle by this name. With 30 pieces to collect, the
    // single pops of the test come nowhere near ending the level.
    overlay.Put("M3Puzzles/battle-goal", R"({"width": 8, "height": 7, "colors": 4, "maxSteps": 20,
        "targets": [{"type": "CollectTokens", "amount": 30, "tokenColor": "Green"},
                    {"type": "CollectTokens", "amount": 30, "tokenColor": "Red"}],
        "tokens": [], "cells": [], "Mechanics": {}})");
    Lab("battle-goal");
    VeskKnight* greenToo = Hero("Rogue", {4, 4});  // a second knight of the colour, later in the roster
    ASSERT_NE(greenToo, nullptr);
    const Vec3 origin{0, 0, 0};
    const Vec3 atRogue = rogue->Object().Node().Position() + Vec3(0, 0, -5);
    struct Case {
        const char* name;
        TokenColor color;
        Vec3 end;  // where the piece's flight ends
    };
    // Both ends lie a further 10 in front of the target on the z axis. For the Rogue that makes 5
    // + 10 = 15 in front of its position. Red is the dead Warrior's colour, so its piece goes to
    // the origin as if there were no knight.
    const Case cases[] = {
        {"the first knight of the colour", TokenColor::Green, atRogue + Vec3(0, 0, -10)},
        {"its only knight is dead", TokenColor::Red, origin + Vec3(0, 0, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = Pop({{{5, 5}, c.color}});
        // The popped token's own object is what flies. It is switched off at the end and not
        // destroyed at once, so the reference holds through the wait.
        Platform::SceneObject& piece = context->tokens[0]->Object();
        Vec3 last = piece.Node().Position();
        ASSERT_TRUE(Engine().RunUntil(
            [&] {
                // Read before the check, so that the frame in which the piece is switched off
                // still gives the place where it ended.
                last = piece.Node().Position();
                return !piece.ActiveSelf();
            },
            5.0f))
            << "the flight ends";
        // Leaves room for the last step of the flight. The two possible ends lie far enough apart
        // not to be mixed up.
        EXPECT_LT((last - c.end).Length(), 1.0f);
        ASSERT_TRUE(Calm());
    }
    // The handler's own answers, with and without a goal.
    auto& targets = *battle->targetHandler;
    // The plain target, without the further 10 that the flight adds.
    EXPECT_EQ(targets.GetFlightTarget(Quorvane::Match3::PuzzleTargetType::CollectTokens, TokenColor::Green), atRogue);
    EXPECT_EQ(targets.GetFlightTarget(nullptr), origin);
    // The Mage is Blue and alive, so it is the lack of a goal, not of a knight, that leads to the
    // origin.
    EXPECT_EQ(targets.GetFlightTarget(Quorvane::Match3::PuzzleTargetType::CollectTokens, TokenColor::Blue), origin)
        << "no goal of the colour";
}

TEST_F(PopEffectsTest, AMoveWaitsForItsDustAndTheBoardTakesNoTouchUntilTheUnitsHaveActed) {
    Lab();
    Enemy("Slime", {2, 4});
    ASSERT_TRUE(battle->RunUntilReady(10.0f));
    const auto move = battle->FindMove();
    ASSERT_TRUE(move);
    // The counter is static, so only its rise against this number tells that the turn has ended.
    const int turnsBefore = PlayerNextTurnDispatcher::turnNumber;
    ASSERT_TRUE(battle->Swap(move->first, move->second));
    // Latched inside the wait, because both states come and go between two looks from outside.
    bool sawDust = false, sawQueuedTurn = false;
    // Frame by frame until the game turn has ended: the board never takes a move meanwhile.
    ASSERT_TRUE(Engine().RunUntil(
        [&] {
            // Both states are noted before the return below, so the last frame counts too.
            sawDust = sawDust || battle->dust->ShouldWait();
            sawQueuedTurn = sawQueuedTurn || !battle->turns->queue.empty();
            // Checked before CanMove: once the turn is over the board may take a move again, and
            // the expectation would fail.
            if (PlayerNextTurnDispatcher::turnNumber > turnsBefore) return true;
            EXPECT_FALSE(battle->CanMove()) << "a move while dust flies or units act";
            return false;
        },
        30.0f));
    EXPECT_TRUE(sawDust);
    EXPECT_TRUE(sawQueuedTurn) << "the board settled while the dust still flew";
    EXPECT_FALSE(battle->dust->ShouldWait());
}

TEST(ColorSphereTest, EachTokenColourGivesItsDustColourAndAnythingElseIsRefused) {
    // An engine of its own and no battle: the sphere needs nothing but its object and the particle
    // effect.
    Platform::Engine engine;
    Platform::SceneObject* obj = engine.CreateObject("Sphere");
    // Added before the sphere, which has to find it on the same object.
    auto* particles = obj->AddComponent<Platform::ParticleEffect>();
    auto* sphere = obj->AddComponent<ColorSphere>();
    ASSERT_EQ(sphere->particleSystem.Get(), particles) << "found on its object";
    const std::pair<TokenColor, Platform::ColorRgba> table[] = {
        {TokenColor::All, {1, 1, 1, 1}},
        {TokenColor::Red, {1, 0, 0, 1}},
        {TokenColor::Green, {0, 1, 0, 1}},
        {TokenColor::Blue, {0, 0, 1, 1}},
        {TokenColor::Purple, {1, 0, 1, 1}},
        {TokenColor::Yellow, {1, 0.92156863f, 0.015686275f, 1}},
        {TokenColor::Orange, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& [color, expected] : table) {
        sphere->SetColor(color);
        EXPECT_EQ(particles->startColor, expected) << Platform::EnumName(color);
    }
    // A number that none of the rows above uses. The colour has to be looked up before anything is
    // written, since the next line expects the effect untouched.
    EXPECT_THROW(sphere->SetColor(static_cast<TokenColor>(7)), std::out_of_range);
    // Row 6 is the last one the loop set, so its colour must still be there.
    EXPECT_EQ(particles->startColor, table[6].second) << "a refused colour changes nothing";
}

// A booster card as the food's template carries it: its own words.
class BoosterCard : public Platform::SceneComponent, public Mirelock::UI::CardUI::IVeskCard {
    PLATFORM_TYPE(BoosterCard, Platform::SceneComponent, "Tests.BoosterCard")

public:
    // Null on purpose: a food that passed on its booster's stats instead of its own would fail the
    // check for stats in the test.
    Mirelock::UI::CardUI::Stats* GetStats() override { return nullptr; }
    std::string Title() const override { return Object().Name(); }
    std::string Desc() const override { return "Лечит всех"; }
    void Equip(Mirelock::UI::CardUI::CardUITemplateHolder&) override {}
    std::string Name() const override { return Object().Name(); }
};

class ItemCardsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // The templates name their components by type, so the battle's types and the test's
        // booster must be registered before a template is read.
        Mirelock::Battlefield::RegisterBattleComponentTypes();
        Platform::ComponentRegistry::Register<BoosterCard>();
    }
    static Mirelock::UI::CardUI::IVeskCard& Card(Platform::SceneObject& obj, bool food) {
        // Asked for by the concrete type, since the Apple's object carries a second IVeskCard, the
        // booster, and a search by the interface could return that one. The component must be
        // there, as the pointer is not checked.
        if (food) return *obj.GetComponent<Mirelock::Battlefield::Cards::Food>();
        return *obj.GetComponent<Mirelock::Battlefield::Cards::ResourceItem>();
    }
    // The card's template object, named as the card node names them.
    Platform::SceneObject& Make(const std::string& json) {
        const Platform::ObjectTemplate templ = Platform::ObjectTemplate::FromJson(*Platform::ParseJson(json));
        Platform::SceneObject* obj = Engine().Instantiate(templ);
        // An instance's name may differ from its template's, and the cards answer Name, and the
        // booster its Title, from the object's name.
        obj->SetName(templ.Name());
        return *obj;
    }
};

TEST_F(ItemCardsTest, AResourceShowsItsOwnWordsAndAFoodItsBoostersAndNeitherIsWorn) {
    struct Case {
        const char* json;
        bool food;
        const char *name, *title, *desc;
    };
    // The Souls have words in their own template. The Apple has none and takes title and
    // description from the booster beside it. The Crumb has no booster, so both are empty, though
    // its Name is still "Crumb".
    const Case cases[] = {
        {R"({"name": "Souls", "components": [{"type": "Stats", "rarity": "Rare"},
            {"type": "ResourceItem", "title": "Души", "desc": "Платят за уровни"}]})",
         false, "Souls", "Души", "Платят за уровни"},
        {R"({"name": "Apple", "components": [{"type": "Stats", "rarity": "Rare"}, {"type": "Food"},
            {"type": "BoosterCard"}]})",
         true, "Apple", "Apple", "Лечит всех"},
        {R"({"name": "Crumb", "components": [{"type": "Stats", "rarity": "Rare"}, {"type": "Food"}]})", true, "Crumb",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::SceneObject& obj = Make(c.json);
        Mirelock::UI::CardUI::IVeskCard& card = Card(obj, c.food);
        EXPECT_EQ(card.Name(), c.name);
        EXPECT_EQ(card.Title(), c.title);
        EXPECT_EQ(card.Desc(), c.desc);
        ASSERT_NE(card.GetStats(), nullptr);
        EXPECT_EQ(card.GetStats()->rarity, Mirelock::UI::CardUI::Rarity::Rare) << "the template's own stats";
        Mirelock::UI::CardUI::CardUITemplateHolder* holder =
            obj.AddComponent<Mirelock::UI::CardUI::CardUITemplateHolder>();
        auto save = Save();
        // The whole save as text, so a change in any written field would show, not only in the
        // equipment.
        const std::string before = Platform::ToJsonText(*save);
        card.Equip(*holder);
        EXPECT_EQ(Platform::ToJsonText(*save), before) << "equipping changes nothing";
    }
}

}  // namespace
}  // namespace BattleTest
