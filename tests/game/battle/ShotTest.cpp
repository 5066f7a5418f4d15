// The battle's shots over a field the test sets: what each kind does to the units it crosses, its bursts and wraps,
// the timed damage area, and that the turn waits while any flies. The shots move by their frames and meet units
// through the trigger contacts of the fixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotContacts.h"
#include "game/battle/spell/ShotFactory.h"
#include "game/battle/spell/ShotPaths.h"
#include "game/battle/spell/TimedDamageArea.h"
#include "game/battle/turn/CratePopHandler.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/SceneUtils.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/TriggerWorld.h"

namespace BattleTest {
namespace {

namespace P = Mirelock::Battlefield::Board::Spell::Projectile;
namespace S = P::BubbleCollisionSolver;
using Mirelock::App::AssetsCollections::SkillType;
using Platform::SceneObject;
using Platform::Vec3;

// A trinket's per-shot values.
class FakeTrinket : public Platform::SceneComponent, public P::IProjectileValueSource {
public:
    // The three defaults differ on purpose, so a wrong skill type shows in the numbers: the solver
    // cases expect a loss of 4 and a gain of 5, and the shield status carries 7.
    int damage = 4, heal = 5, shield = 7;
    // Only Heal and Shield are told apart; any other type gets the damage value.
    int GetProjectileValue(SkillType type) const override {
        return type == SkillType::Heal ? heal : type == SkillType::Shield ? shield : damage;
    }
};

// A skill that notes the statuses contacts give instead of putting them on.
struct StatusNotes {
    // The list is static because the skills are built inside templates, which leaves a test no
    // pointer to the instance that ran. Being shared, it must be emptied before each use: SetUp
    // does it per test and the status test again per case.
    static inline std::vector<std::string> given;
};
class FakePoisonSkill : public Platform::SceneComponent, public S::IPoisonByContact {
public:
    // The co_return makes this a coroutine, as the FrameRoutine return type needs; it finishes
    // without waiting for a frame. The unit's health stays untouched, so only the note tells that
    // the contact happened.
    Platform::FrameRoutine ApplyPoison(Platform::Ref<VeskKnight> unit, int value) override {
        StatusNotes::given.push_back("poison " + unit->Object().Name() + " " + std::to_string(value));
        co_return;
    }
};
class FakeShieldSkill : public Platform::SceneComponent, public S::IShieldByContact {
public:
    Platform::FrameRoutine Apply(Platform::Ref<VeskKnight> unit, int value) override {
        StatusNotes::given.push_back("shield " + unit->Object().Name() + " " + std::to_string(value));
        co_return;
    }
};

// Shots and units move only when a test advances the engine. That lets a test fire a shot, then
// set its value or read its state, before any contact can take place.
class ShotTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        StatusNotes::given.clear();
    }
    // A shot template: the shot, a round trigger, and what the case adds.
    static Platform::ObjectTemplate ShotTemplate(const std::string& name,
                                                 std::function<void(SceneObject&)> extra = {}) {
        // The extra function is copied into the template's builder, as the template can outlive
        // the argument. It runs last, so whatever a case adds finds the shot and its collider
        // already on the object.
        return Platform::ObjectTemplate(name, [extra](SceneObject& o) {
            o.AddComponent<P::VeskProjectile>();
            auto* c = o.AddComponent<Platform::Collider2D>();
            c->SetCircle(18);
            c->SetTrigger(true);
            if (extra) extra(o);
        });
    }
    // Creates the shot from the factory, then starts it at the world position of a battle cell.
    // Row -1 lies one row under the field, so with the default upward direction the shot enters at
    // row 0 and climbs its column.
    P::VeskProjectile* Fire(const Platform::ObjectTemplate& t, Platform::GridPoint fromBelow,
                            Vec3 direction = {0, 1, 0}, Platform::SceneComponent* trinket = nullptr) {
        P::VeskProjectile* shot = battle->shotFactory->CreateProjectile(t, trinket, std::nullopt);
        // Throwing ends the test here with a message, where going on would dereference a null
        // shot.
        if (!shot) throw std::runtime_error("no shot");
        shot->Run(direction, battle->field->WorldPosition(fromBelow));
        return shot;
    }
    // Both conditions are needed: the pool must count the object as handed out, and the object
    // itself must be active.
    bool Spawned(const P::VeskProjectile* shot) const {
        return M3Core::Instance()->Pool->IsSpawned(&shot->Object()) && shot->Object().ActiveSelf();
    }
    // Measured from full health, so it equals the damage taken only for a unit that nobody lowered
    // or healed before. The solver test starts its hero 10 short and therefore compares hp
    // directly.
    int Lost(const VeskKnight* unit) const { return unit->maxHP - unit->hp; }
    // Each call adds another component to the battle root, so a test must keep the returned
    // pointer to change the values its shot reads.
    FakeTrinket* Trinket() { return battle->battleRoot->AddComponent<FakeTrinket>(); }
};

TEST_F(ShotTest, APlainShotPassesTheHeroesAndStopsAtTheFirstEnemy) {
    VeskKnight* hero = Hero("Rogue", {2, 1});
    VeskKnight* near = Enemy("Slime", {2, 3});
    VeskKnight* far = Enemy("Slime", {2, 4});
    // The hit areas answer point queries on their side's layer.
    const Platform::Vec2 heroCell = battle->field->WorldPosition(hero->point).xy();
    // The same point is asked for on both layers: the hero's layer finds its hit area and the
    // enemies' layer finds nothing, which shows that a query is kept to one side.
    EXPECT_EQ(Platform::TriggerWorld::OverlapPoint(heroCell, VeskKnight::kHeroesLayer), hero->hitArea.Get());
    EXPECT_EQ(Platform::TriggerWorld::OverlapPoint(heroCell, VeskKnight::kEnemiesLayer), nullptr);
    EXPECT_EQ(S::AbstractProjectileCollisionSolver::GetKnightByCollider2D(*near->hitArea), near);
    P::VeskProjectile* shot = Fire(ShotTemplate("PlainShot"), {2, -1});
    // Set after the launch but before any frame runs, so the value is in place at the first
    // contact.
    shot->SetValue(3);
    EXPECT_TRUE(battle->projectiles->ShouldWait());
    EXPECT_TRUE(battle->turns->ShouldWait()) << "the next turn waits while it flies";
    // Time enough to reach row 4 as well: the solver shots below cross from row -1 past row 4
    // within 0.4 seconds. The far enemy's zero loss therefore comes from the stop, not from a
    // short flight.
    Engine().Advance(1.0f);
    EXPECT_EQ(Lost(near), 3);
    EXPECT_EQ(Lost(far), 0);
    EXPECT_EQ(Lost(hero), 0);
    EXPECT_FALSE(Spawned(shot));
    EXPECT_FALSE(battle->projectiles->ShouldWait());
}

// The arrow of a pop, as the points fire it: from its board cell up the column, through the contact of the fixed step.
TEST_F(ShotTest, AnArrowFromTheBoardHurtsTheFirstEnemyAboveItsCell) {
    auto save = Mirelock::App::Json::Persistence::Save();
    const auto arrow = save->GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor::Red);
    ASSERT_NE(arrow, nullptr);
    const Platform::ObjectTemplate arrowTemplate =
        Mirelock::App::Node::Nodes::Cards()->GetArrowTemplateByName(arrow->name);
    ASSERT_TRUE(arrowTemplate);
    Quorvane::Match3::Board* grid = M3Core::Instance()->Board();
    const GridPoint cell{3, 0};
    // The board cell is turned into world space because the match board and the battle field have
    // separate grids. Only x matters, as the arrow flies straight up.
    const float x = grid->Node().TransformPoint(grid->GetPosition(cell)).x;
    GridPoint above{0, 3};
    // Finds the battle column whose x is nearest to the cell's. With columns at -200, -100, 0, 100
    // and 200 and the cell at 60, it ends on column 3, whose distance of 40 beats the 60 of column
    // 2. On a tie the column further left stays.
    for (int column = 1; column < 5; ++column)
        if (std::fabs(battle->field->WorldPosition({column, 3}).x - x) <
            std::fabs(battle->field->WorldPosition(above).x - x))
            above = {column, 3};
    VeskKnight* enemy = Enemy("Golem", above);
    Mirelock::Battlefield::CratePopHandler::BoomArrow(cell, GridPoint::N, arrowTemplate, *arrow,
                                                      Quorvane::Match3::TokenColor::Red);
    EXPECT_TRUE(battle->projectiles->ShouldWait());
    Engine().Advance(1.0f);
    // The damage comes from the arrow's saved data, so the test asks only for some loss and not
    // for a fixed number.
    EXPECT_GT(Lost(enemy), 0);
    EXPECT_FALSE(battle->projectiles->ShouldWait()) << "the arrow stopped at the enemy";
}

TEST_F(ShotTest, SolverShotsActOnEveryUnitTheyCrossAndFlyOn) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> solver;
        int enemyLoss;
        int heroGain;
    };
    const std::vector<Case> cases = {
        {"damage", [](SceneObject& o) { o.AddComponent<S::DamageBubbleTriggerCollisionSolver>(); }, 4, 0},
        {"heal", [](SceneObject& o) { o.AddComponent<S::HealthBubbleTriggerCollisionSolverImpl>(); }, 0, 5},
        {"both", [](SceneObject& o) { o.AddComponent<S::DamageAndHealthBubbleTriggerCollisionSolver>(); }, 4, 5},
        {"nothing", [](SceneObject& o) { o.AddComponent<S::NullCollisionSolver>(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearField();
        VeskKnight* hero = Hero("Rogue", {1, 1});
        // Ten points of room let the heal of 5 show in full: the hero ends at its maximum minus 5.
        // At full health a heal could not be told from no heal.
        hero->SetHP(hero->maxHP - 10);
        std::vector<VeskKnight*> enemies = {Enemy("Slime", {1, 2}), Enemy("Slime", {1, 3}), Enemy("Slime", {1, 4})};
        P::VeskProjectile* shot =
            Fire(ShotTemplate(std::string("Bubble-") + c.name, c.solver), {1, -1}, {0, 1, 0}, Trinket());
        // The flight must be long enough to cross the enemy in row 4, yet short enough that the
        // shot is still spawned for the check below.
        Engine().Advance(0.4f);
        for (VeskKnight* enemy : enemies) EXPECT_EQ(Lost(enemy), c.enemyLoss) << "each enemy once";
        EXPECT_EQ(hero->hp, hero->maxHP - 10 + c.heroGain);
        EXPECT_TRUE(Spawned(shot)) << "a solver never despawns its shot";
        // The shot is still flying, so it is returned by hand; otherwise it would remain in the
        // field of the next case.
        M3Core::Instance()->Pool->Despawn(&shot->Object());
    }
}

TEST_F(ShotTest, ABurstMakesOneFragmentPerAngleWithTheTrinketsValues) {
    FakeTrinket* trinket = Trinket();
    // A value other than the default 4, so a fragment carrying 9 must have got it from this
    // trinket.
    trinket->damage = 9;
    P::VeskProjectile* shot = Fire(ShotTemplate("Bomb",
                                                [](SceneObject& o) {
                                                    auto* burst = o.AddComponent<P::ExplosiveProjectile>();
                                                    // Angles count counterclockwise from straight up: 0
                                                    // gives (0, 1), 90 gives (-1, 0), 180 gives (0, -1)
                                                    // and 270 gives (1, 0).
                                                    burst->angles = {0, 90, 180, 270};
                                                }),
                                   {2, -1}, {0, 0, 0}, trinket);
    // The two advances bracket the burst: the bomb is still there after 0.25 seconds and gone
    // after 0.35.
    Engine().Advance(0.25f);
    EXPECT_TRUE(Spawned(shot));
    Engine().Advance(0.1f);
    EXPECT_FALSE(Spawned(shot));
    std::vector<std::pair<int, int>> directions;
    // The search covers the whole scene, so the running flag picks out the fragments in flight.
    // Rounding the vectors removes the small float errors that turning by an angle leaves, such as
    // a cosine of 90 degrees that is not quite zero.
    for (auto* p : Engine().ActiveScene().FindObjectsOfType<P::VeskProjectile>())
        if (p->running) {
            directions.emplace_back(std::lround(p->vector.x), std::lround(p->vector.y));
            EXPECT_EQ(p->trinketHandler.Get(), trinket);
            EXPECT_EQ(p->damageValue, 9);
        }
    // The order in which the scene yields objects doesn't matter here; sorted pairs compare by x
    // and then by y, which is the order of the expected list.
    std::sort(directions.begin(), directions.end());
    // Up, left, down and right.
    EXPECT_EQ(directions, (std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}));
}

TEST_F(ShotTest, AShotBehindTheScreenComesBackOnTheNearestEnemysRowOrGoes) {
    auto wrapping = ShotTemplate("Wrap", [](SceneObject& o) { o.AddComponent<P::BehindScreenProjectile>(); });
    // The shot will fly at the height of row 1, so this enemy's row is the nearest and the one in
    // row 4 must not be chosen.
    VeskKnight* nearRow = Enemy("Golem", {4, 1});
    Enemy("Golem", {0, 4});
    // From the left of row 1, flying right, far past the field.
    P::VeskProjectile* shot = battle->shotFactory->CreateProjectile(wrapping, nullptr, std::nullopt);
    shot->SetValue(1);
    shot->Run({1, 0, 0}, Vec3(500.0f, battle->field->WorldPosition({0, 1}).y, 0.0f));
    Engine().Advance(0.1f);  // out past the right edge
    ASSERT_TRUE(Spawned(shot));
    EXPECT_TRUE(shot->running);
    const Vec3 at = shot->Node().Position();
    EXPECT_LT(at.x, -400.0f) << "back in from the left edge";
    EXPECT_NEAR(at.y, battle->field->WorldPosition(nearRow->point).y, 1e-3f);
    EXPECT_TRUE(battle->projectiles->ShouldWait()) << "it stays in flight throughout";
    Engine().Advance(1.0f);
    EXPECT_EQ(Lost(nearRow), 1) << "it meets the enemy on the way back in";

    ClearField();
    // The same launch with the field emptied: without an enemy there is no row to return on, so
    // the shot must leave and release the turn.
    P::VeskProjectile* alone = battle->shotFactory->CreateProjectile(wrapping, nullptr, std::nullopt);
    alone->Run({1, 0, 0}, Vec3(500.0f, 0.0f, 0.0f));
    Engine().Advance(0.1f);
    EXPECT_FALSE(Spawned(alone)) << "no enemy left: it goes";
    EXPECT_FALSE(battle->projectiles->ShouldWait());
}

TEST_F(ShotTest, TheWrapGoesToMinus560AndAStraightShotWrapsOnTheColumn) {
    auto wrapping = ShotTemplate("Wrap", [](SceneObject& o) { o.AddComponent<P::BehindScreenProjectile>(); });
    VeskKnight* enemy = Enemy("Golem", {3, 2});
    struct Case {
        Vec3 direction;
        Vec3 start;
        // Tells which axis the shot wraps along: x for a sideways flight, y for a vertical one.
        // The other axis is then taken from the enemy's cell.
        bool sideways;
        float edge;
    };
    const Case cases[] = {
        {{1, 0, 0}, {600, 0, 0}, true, -560},
        {{-1, 0, 0}, {-600, 0, 0}, true, 560},
        {{0, 1, 0}, {0, 1000, 0}, false, -1080},
    };
    for (const Case& c : cases) {
        P::VeskProjectile* shot = battle->shotFactory->CreateProjectile(wrapping, nullptr, std::nullopt);
        // With no speed, and with no frame advanced in the loop, the position read below is
        // exactly what the wrap set.
        shot->speed = 0.0f;
        shot->Run(c.direction, c.start);
        // Called directly in place of a real exit from view. A shot flying right from x 600 lands
        // at x -560 on the height of row 2; one flying up from y 1000 lands at y -1080 on the x of
        // column 3.
        shot->Object().GetComponent<P::BehindScreenProjectile>()->OnBecameInvisible();
        const Vec3 at = shot->Node().Position();
        const Vec3 cell = battle->field->WorldPosition(enemy->point);
        EXPECT_FLOAT_EQ(c.sideways ? at.x : at.y, c.edge);
        EXPECT_FLOAT_EQ(c.sideways ? at.y : at.x, c.sideways ? cell.y : cell.x);
        M3Core::Instance()->Pool->Despawn(&shot->Object());
    }
}

TEST_F(ShotTest, TheScreenBoundIsWiderToTheRightAndTop) {
    auto bounded = ShotTemplate("Bounded", [](SceneObject& o) { o.AddComponent<P::OnScreenProjectile>(); });
    const Platform::Vec2 screen = Mirelock::UI::ScreenUtils::GetSize();
    struct Case {
        float x, y;
        bool stays;
    };
    // Each pair sits just inside and just outside a limit, given as a fraction of the screen's
    // size from its centre. Right and top therefore end between 0.69 and 0.71, left and bottom
    // between 0.49 and 0.51.
    const Case cases[] = {
        {0.69f, 0, true}, {0.71f, 0, false}, {-0.49f, 0, true}, {-0.51f, 0, false},
        {0, 0.69f, true}, {0, 0.71f, false}, {0, -0.49f, true}, {0, -0.51f, false},
    };
    for (const Case& c : cases) {
        P::VeskProjectile* shot = battle->shotFactory->CreateProjectile(bounded, nullptr, std::nullopt);
        shot->Run({0, 0, 0}, Vec3(c.x * screen.x, c.y * screen.y, 0.0f));
        Engine().AdvanceFrames(2);
        EXPECT_EQ(Spawned(shot), c.stays) << c.x << ", " << c.y;
        // A shot that went out of bounds is already back in the pool, so only the ones that stayed
        // are returned here.
        if (Spawned(shot)) M3Core::Instance()->Pool->Despawn(&shot->Object());
    }
}

TEST_F(ShotTest, StatusShotsGiveTheirSkillsStatusToTheirSideOnly) {
    Hero("Rogue", {1, 1});
    Enemy("Slime", {1, 3});
    struct Case {
        S::SolverType side;
        const char* skill;
        std::vector<std::string> given;
    };
    // With the trinket's damage at 5 the poison arrives as 15, while the shield arrives as its
    // plain 7. The last case casts a number that names no side, and must give no status and log a
    // message.
    const Case cases[] = {
        {S::SolverType::Enemy, "poison", {"poison Slime(Clone) 15"}},
        {S::SolverType::Ally, "shield", {"shield Rogue(Clone) 7"}},
        {S::SolverType::Ally, "poison", {"poison Rogue(Clone) 15"}},
        {static_cast<S::SolverType>(5), "shield", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        // The same two units serve every case, so a note left from the case before would spoil the
        // comparison.
        StatusNotes::given.clear();
        const std::string skillName = c.skill;
        Platform::ObjectTemplate skill(skillName + "Skill", [skillName](SceneObject& o) {
            if (skillName == "poison")
                o.AddComponent<FakePoisonSkill>();
            else
                o.AddComponent<FakeShieldSkill>();
        });
        FakeTrinket* trinket = Trinket();
        trinket->damage = 5;
        Platform::LogCapture log;
        P::VeskProjectile* shot =
            Fire(ShotTemplate("Status",
                              [&](SceneObject& o) {
                                  // The fields are set while the template builds the object, so
                                  // the solver is complete before the shot is launched. The lambda
                                  // holds references to this pass's locals, which is valid because
                                  // the shot is created within the pass.
                                  auto* solver = o.AddComponent<S::AddStatusTriggerCollisionSolver>();
                                  solver->type = c.side;
                                  solver->skillType = skillName == "poison" ? SkillType::Damage : SkillType::Shield;
                                  solver->specialSkill = skill;
                              }),
                 {1, -1}, {0, 1, 0}, trinket);
        Engine().Advance(0.4f);
        // Comparing the whole list also proves that the other side got nothing and that the
        // crossed unit was noted just once.
        EXPECT_EQ(StatusNotes::given, c.given);
        EXPECT_TRUE(Spawned(shot)) << "it flies on";
        if (c.given.empty()) EXPECT_TRUE(log.Contains("out of range"));
        M3Core::Instance()->Pool->Despawn(&shot->Object());
    }
}

TEST_F(ShotTest, TheTimedAreaDamagesTheEnemiesItOverlapsOnceItsTimeIsUp) {
    VeskKnight* inside = Enemy("Golem", {2, 2});
    VeskKnight* outside = Enemy("Golem", {4, 4});
    VeskKnight* hero = Hero("Rogue", {2, 3});
    Platform::ObjectTemplate area("Area", [](SceneObject& o) {
        o.AddComponent<P::VeskProjectile>()->damageValue = 6;
        o.AddComponent<S::NullCollisionSolver>();  // the area's shot part only gives the value
        auto* c = o.AddComponent<Platform::Collider2D>();
        c->SetBox({300, 300});
        c->SetTrigger(true);
        o.AddComponent<S::ColliderHandler>();
        // The checks at 0.3 and 0.6 seconds lie on either side of this delay: first the enemy is
        // listed but unhurt, then it has lost the 6 set above.
        o.AddComponent<S::DamageByTime>()->seconds = 0.5f;
    });
    SceneObject* obj = M3Core::Instance()->Pool->Spawn(area);
    obj->Node().SetPosition(battle->field->WorldPosition({2, 2}));
    // The area was put in place by hand after spawning, so its sweep is restarted here, before the
    // first step looks for contacts.
    obj->GetComponent<Platform::Collider2D>()->ResetSweep();
    Engine().Advance(0.3f);
    EXPECT_EQ(obj->GetComponent<S::ColliderHandler>()->List().size(), 1u) << "enemies only";
    EXPECT_EQ(Lost(inside), 0);
    Engine().Advance(0.3f);
    EXPECT_EQ(Lost(inside), 6);
    EXPECT_EQ(Lost(outside), 0);
    EXPECT_EQ(Lost(hero), 0);
    EXPECT_FALSE(obj->ActiveSelf()) << "back in the pool";
}

TEST_F(ShotTest, TheAreasListFollowsTheEnemiesInAndOutOfIt) {
    VeskKnight* enemy = Enemy("Golem", {2, 2});
    Platform::ObjectTemplate area("Watch", [](SceneObject& o) {
        auto* c = o.AddComponent<Platform::Collider2D>();
        c->SetBox({100, 100});
        c->SetTrigger(true);
        o.AddComponent<S::ColliderHandler>();
    });
    // This area has no timed damage and so no end of its own, which leaves its list open to
    // watching through several changes.
    SceneObject* obj = Engine().Instantiate(area, battle->field->WorldPosition({2, 2}));
    auto* handler = obj->GetComponent<S::ColliderHandler>();
    Engine().AdvanceFrames(3);
    ASSERT_EQ(handler->List().size(), 1u);
    // The enemy doesn't move; switching off its hit area alone must take it off the list, and
    // switching it on must bring it back.
    enemy->hitArea->SetEnabled(false);  // as at its death
    Engine().AdvanceFrames(3);
    EXPECT_TRUE(handler->List().empty());
    enemy->hitArea->SetEnabled(true);
    Engine().AdvanceFrames(3);
    EXPECT_EQ(handler->List().size(), 1u) << "back in: counted again";
}

TEST_F(ShotTest, TheSpinnerTurnsItsPartClockwise) {
    SceneObject* spinner = Engine().CreateObject("Spinner");
    SceneObject* part = Engine().CreateObject("Part", spinner);
    auto* rotator = spinner->AddComponent<Mirelock::Battlefield::Board::Spell::SimpleRotator>();
    // Only the part named here turns. The spinner's own angle must stay 0, or the child would be
    // turned twice over.
    rotator->rotatable = part;
    Engine().Advance(1.0f);
    // A negative angle is clockwise, so one second gives -45 degrees; the tolerance of 1 leaves
    // room for the frame steps.
    EXPECT_NEAR(part->Node().LocalRotationZ(), -45.0f, 1.0f);
    EXPECT_FLOAT_EQ(spinner->Node().LocalRotationZ(), 0.0f);
}

TEST_F(ShotTest, ASwayingShotClimbsAt900AndSwaysUpTo600) {
    P::VeskProjectile* shot =
        Fire(ShotTemplate("Sway", [](SceneObject& o) { o.AddComponent<P::GeneticProjectile>(); }), {2, -1});
    Engine().AdvanceFrames(2);
    // The sway component writes whole velocities into the vector, so speed has to be 1 to leave
    // them unscaled.
    EXPECT_FLOAT_EQ(shot->speed, 1.0f);
    EXPECT_FLOAT_EQ(shot->vector.y, 900.0f);
    EXPECT_LE(std::fabs(shot->vector.x), 600.0f);
    const float y0 = shot->Node().Position().y;
    Engine().Advance(0.1f);
    // At 900 units a second, 0.1 seconds climbs 90; the margin of 20 allows for time being cut
    // into whole frames.
    EXPECT_NEAR(shot->Node().Position().y - y0, 90.0f, 20.0f);
}

TEST_F(ShotTest, AShotThatNothingStopsStillEndsItsFlight) {
    Platform::LogCapture log;
    // The field holds no units, so no contact can end this flight. It must still end by itself,
    // since the next turn waits as long as a shot is in the air.
    P::VeskProjectile* shot = Fire(ShotTemplate("Stray"), {2, -1}, {0, 1, 0});
    EXPECT_TRUE(battle->projectiles->ShouldWait());
    Engine().Advance(4.0f);
    EXPECT_FALSE(Spawned(shot));
    EXPECT_FALSE(battle->projectiles->ShouldWait());
}

}  // namespace
}  // namespace BattleTest
