// The battle's visual effects: which swoosh sprite an attack flashes and how the boss's and the ranged swooshes are
// laid toward the target, the flash's life (opaque, fading, back in place, no tween left), the charge glow's tweens,
// the red flash, the arcane lines, the hit moment in the battle and in the character scene, and what is left of the
// effects once a battle has been fought.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "game/battle/effects/ArcaneAttack.h"
#include "game/battle/effects/Glows.h"
#include "game/battle/effects/Swooshes.h"
#include "game/battle/unit/AnimController.h"
#include "game/battle/view/PooledEffects.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/LineDrawer.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/loop/SceneManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

namespace BattleTest {
namespace {

using Platform::ColorRgba;
using Platform::SceneObject;
using Platform::SpriteDrawer;
using Platform::Vec3;

Platform::ObjectTemplate Templ(const char* json) {
    return Platform::ObjectTemplate::FromJson(Platform::Json::parse(json));
}

// Builds effect components on bare objects, without loading a battle, so a test can place a swoosh
// and its sprites at exact points and check the geometry by hand.
class BattleEffectsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::Battlefield::RegisterBattleComponentTypes();
    }
    // Sliced mode goes with a sprite whose width is set by size rather than by scale, which is how
    // the boss and ranged swooshes stretch. The default height of 20 is what the boss test later
    // expects to be unchanged.
    SpriteDrawer* SpriteChild(SceneObject* parent, const char* name, Platform::Vec2 size = {100, 20}) {
        auto* sprite = parent->CreateChild(name)->AddComponent<SpriteDrawer>();
        sprite->SetDrawMode(Platform::SpriteDrawMode::Sliced);
        sprite->SetSize(size);
        return sprite;
    }
    // A swoosh of kind T at the world point with its three sprites (the up and down ones when asked).
    template <class T>
    T* MakeSwoosh(Vec3 at, bool upAndDown = true) {
        // The component is added last. Tests read its sprite references straight after this call
        // with no frame in between, so the named children have to exist by the time the component
        // looks for them.
        SceneObject* holder = Engine().CreateObject("Swooshes");
        holder->Node().SetPosition(at);
        SpriteChild(holder, "Swoosh");
        if (upAndDown) {
            SpriteChild(holder, "SwooshUp");
            SpriteChild(holder, "SwooshDown");
        }
        return holder->AddComponent<T>();
    }
};

// The limit is strict and measured from the swoosh's own height. With the swoosh at y 100, a
// target at 150 still gets the main sprite and one at 150.01 gets the up sprite; below, the same
// holds for 50 and 49.99.
TEST_F(BattleEffectsTest, ASwooshPicksTheUpOrDownSpriteOnlyPastFiftyUnitsOfHeight) {
    auto* full = MakeSwoosh<Swoosh>({0, 100, 0});
    auto* plain = MakeSwoosh<Swoosh>({0, 100, 0}, false);
    // Sprites start invisible, so nothing shows until PlaySwoosh makes one opaque.
    EXPECT_EQ(full->SwooshSprite->Alpha(), 0.0f) << "made transparent";
    struct Case {
        float dy;
        SpriteDrawer* expected;
    };
    const Case table[] = {
        {0.0f, full->SwooshSprite.Get()},        {50.0f, full->SwooshSprite.Get()},
        {50.01f, full->SwooshUpSprite.Get()},    {-50.0f, full->SwooshSprite.Get()},
        {-50.01f, full->SwooshDownSprite.Get()}, {400.0f, full->SwooshUpSprite.Get()},
    };
    for (const Case& c : table) {
        EXPECT_EQ(full->PickSwoosh({300, 100 + c.dy, 0}, 0), c.expected) << c.dy;
        // A swoosh without up and down children falls back to its main sprite at any height
        // instead of returning null.
        EXPECT_EQ(plain->PickSwoosh({300, 100 + c.dy, 0}, 0), plain->SwooshSprite.Get()) << "no up or down: " << c.dy;
    }
}

TEST_F(BattleEffectsTest, TheBossSwooshTakesItsSpriteByAttackNumberAndLaysTheThirdTowardTheTarget) {
    auto* boss = MakeSwoosh<BossSwoosh>({0, 0, 0});
    boss->Node().SetLocalScale({-2, 1, 1});  // the down sprite's grandparent: only the size of its scale counts
    // The extra "Arm" object makes the boss the grandparent of the down sprite, so the boss's
    // scale of -2 is the one that the width is divided by.
    boss->SwooshDownSprite->Object().SetParent(Engine().CreateObject("Arm", &boss->Object()), false);
    // The target is 300 units higher, well past the limit of the plain swoosh, yet number 0 still
    // gives the main sprite: for the boss the attack number decides, not the height.
    EXPECT_EQ(boss->PickSwoosh({400, 300, 0}, 0), boss->SwooshSprite.Get());
    EXPECT_EQ(boss->PickSwoosh({400, 300, 0}, 1), boss->SwooshUpSprite.Get());
    EXPECT_EQ(boss->PickSwoosh({400, 300, 0}, 3), nullptr) << "the boss's events pass only 0 to 2";
    EXPECT_EQ(boss->PickSwoosh({400, 300, 0}, -1), nullptr);

    SpriteDrawer* down = boss->SwooshDownSprite.Get();
    const Vec3 own = boss->Node().Position();
    const Vec3 target = own + Vec3(400, 300, 0);
    // For number 2 the call also moves, turns and resizes the sprite, so it has to run before the
    // values below are read. The offset of 400 by 300 gives a distance of 500, a midpoint of 200
    // by 150 and a slope of 36.87 degrees.
    ASSERT_EQ(boss->PickSwoosh(target, 2), down);
    const Vec3 middle = down->Node().Position();
    EXPECT_NEAR(middle.x, own.x + 200, 0.01f);
    EXPECT_NEAR(middle.y, own.y + 150, 0.01f);
    // Adding 360 before the modulo brings a negative angle into the range from 0 to 360, so either
    // way of storing the same rotation passes.
    EXPECT_NEAR(std::fmod(down->Node().RotationZ() + 360.0f, 360.0f), 36.87f, 0.05f) << "along the slope";
    // (500 x 0.5 - 1) over the grandparent's |x scale| of 2.
    EXPECT_NEAR(down->Size().x, 124.5f, 0.01f);
    EXPECT_FLOAT_EQ(down->Size().y, 20.0f) << "the height stays";
    // At distance 1 the formula gives 1 x 0.5 - 1 = -0.5. That is raised to 1 and then divided by
    // the scale of 2, which leaves 0.5.
    EXPECT_NEAR(boss->PickSwoosh(own + Vec3(1, 0, 0), 2)->Size().x, 0.5f, 0.01f) << "at least 1 before the scale";
}

// The width is the distance less 200, held between 1 and 10000, over the size of the scale. So 150
// gives -50 and is raised to 1, 500 at scale 2 gives 300 / 2 = 150, and 20000 gives 19800 and is
// cut to 10000. A negative scale keeps the width positive and sets the flip instead.
TEST_F(BattleEffectsTest, ARangedSwooshStretchesFromItselfToTheTargetLessTwoHundred) {
    struct Case {
        float distance;
        float worldScaleX;
        float width;
        bool flipped;
    };
    const Case table[] = {
        {150, 1, 1, false},   {200.5f, 1, 1, false}, {201, 1, 1, false},       {500, 1, 300, false},
        {500, 2, 150, false}, {500, -2, 150, true},  {20000, 1, 10000, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.distance) + " at scale " + std::to_string(c.worldScaleX));
        auto* ranged = MakeSwoosh<RangedSwoosh>({10, 20, 0}, false);
        // The holder is unscaled, so the sprite's local scale is also its world scale.
        ranged->SwooshSprite->Node().SetLocalScale({c.worldScaleX, 1, 1});
        EXPECT_FLOAT_EQ(ranged->Time, 0.3f);
        // The target lies straight above, so length, midpoint and direction can all be read from y
        // alone. The attack number 7 is arbitrary, as this swoosh ignores it.
        SpriteDrawer* sprite = ranged->PickSwoosh({10, 20 + c.distance, 0}, 7);
        ASSERT_EQ(sprite, ranged->SwooshSprite.Get()) << "always the main sprite";
        EXPECT_NEAR(sprite->Size().x, c.width, 0.01f);
        EXPECT_EQ(sprite->FlipX(), c.flipped);
        // The sprite is centred on the full distance, not on the shortened width, so the gap of
        // 200 is shared equally between both ends.
        EXPECT_NEAR(sprite->Node().Position().y, 20 + c.distance / 2, 0.01f);
        // This holds in the mirrored row too: the turn toward the target does not depend on the
        // sign of the scale.
        EXPECT_NEAR(sprite->Node().Right().y, 1.0f, 1e-4f) << "its right axis points at the target";
        Engine().DestroyNow(&ranged->Object());
    }
}

TEST_F(BattleEffectsTest, AFlashFadesMovesAndGrowsThenItsSpriteIsBackInPlaceWithNoTweenLeft) {
    auto* swoosh = MakeSwoosh<Swoosh>({0, 0, 0});
    SpriteDrawer* sprite = swoosh->SwooshSprite.Get();
    // Position and scale are deliberately not the defaults, so a flash that resets to zero and one
    // instead of to the stored values fails at the end.
    sprite->Node().SetLocalPosition({30, 5, -1});
    sprite->Node().SetLocalScale({2, 2, 1});
    // Tweens already running are counted first, and the flash is judged by the count returning to
    // this number rather than to zero.
    const int tweensBefore = Engine().Tweens().ActiveCount();
    ASSERT_TRUE(swoosh->PlaySwoosh({300, 0, 0}, 0).IsActive());
    EXPECT_EQ(sprite->Color(), ColorRgba::White) << "opaque at the start";
    Engine().Advance(0.15f);
    EXPECT_GT(sprite->Alpha(), 0.0f);
    EXPECT_LT(sprite->Alpha(), 1.0f);
    EXPECT_GT(sprite->Node().LocalScale().x, 2.0f) << "growing toward 1.1 times";
    Engine().Advance(0.2f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f) << "faded out after Time";
    // The sprite is checked for its old place at 0.6 seconds, later than the fade, because the
    // movement and growth are undone after it has become invisible.
    Engine().Advance(0.25f);
    EXPECT_EQ(sprite->Node().LocalPosition(), Vec3(30, 5, -1));
    EXPECT_EQ(sprite->Node().LocalScale(), Vec3(2, 2, 1));
    EXPECT_EQ(Engine().Tweens().ActiveCount(), tweensBefore);
    // Two attacks within half a second overlap on the same sprite and still end in place.
    swoosh->PlaySwoosh({300, 0, 0}, 0);
    Engine().Advance(0.2f);
    // The second flash starts while the first has the sprite moved and enlarged. It must not take
    // that state as the resting one, or every overlap would leave the sprite a little further off
    // and larger.
    swoosh->PlaySwoosh({300, 0, 0}, 0);
    Engine().Advance(1.0f);
    EXPECT_EQ(sprite->Node().LocalPosition(), Vec3(30, 5, -1));
    EXPECT_EQ(sprite->Node().LocalScale(), Vec3(2, 2, 1));
    EXPECT_EQ(Engine().Tweens().ActiveCount(), tweensBefore);
}

// Two glows pulse side by side so that the end of the test can tell a kill by owner from a kill of
// everything.
TEST_F(BattleEffectsTest, TheChargeGlowPulsesUntilHiddenAndHidingKillsOnlyItsOwnTweens) {
    const auto makeGlow = [this](const char* name) {
        SceneObject* character = Engine().CreateObject(name);
        SpriteChild(character, "ChargeGlow")->SetColor(ColorRgba(0, 1, 0, 1));
        return character->AddComponent<GlowChargeController>();
    };
    GlowChargeController* mine = makeGlow("Mine");
    GlowChargeController* other = makeGlow("Other");
    // One frame runs before the dim colour is read. It is the sprite's own colour with half its
    // alpha, here 1 down to 0.5, so the sprite must have its colour before that frame.
    Engine().AdvanceFrames(1);
    EXPECT_EQ(mine->_dimColor, ColorRgba(0, 1, 0, 0.5f));
    mine->SetVisible(true);
    other->SetVisible(true);
    Engine().Advance(0.25f);
    SpriteDrawer* glow = mine->Glows[0].Get();
    EXPECT_TRUE(glow->Object().ActiveSelf());
    EXPECT_LT(glow->Alpha(), 1.0f);
    // The tweens are registered under the component's address, which is why the lookup passes the
    // controller itself and not the glow sprite.
    EXPECT_TRUE(Engine().Tweens().IsTweening(static_cast<const void*>(mine)));
    Engine().Advance(5.0f);
    EXPECT_TRUE(Engine().Tweens().IsTweening(static_cast<const void*>(mine))) << "loops for ever";
    mine->SetVisible(false);
    EXPECT_FALSE(glow->Object().ActiveSelf());
    // Hiding must also stop the endless loop; a tween left alive would go on driving a sprite that
    // is switched off.
    EXPECT_FALSE(Engine().Tweens().IsTweening(static_cast<const void*>(mine)));
    EXPECT_TRUE(Engine().Tweens().IsTweening(static_cast<const void*>(other)));
}

TEST_F(BattleEffectsTest, ARedFlashFadesBackToWhiteAndADeathStaysRedWithItsAlpha) {
    SceneObject* character = Engine().CreateObject("Character");
    SpriteDrawer* body = SpriteChild(character, "Body");
    SpriteDrawer* shadow = SpriteChild(character, "Shadow");
    shadow->SetAlpha(0.4f);
    auto* flash = character->AddComponent<RedFlash>();
    // Only the body is listed, so the shadow shows the difference between the two paths: Flash
    // touches the listed sprites, while death also reaches the unlisted child.
    flash->Sprites = {Platform::Ref<SpriteDrawer>(body)};
    flash->Flash();
    EXPECT_EQ(body->Color(), ColorRgba::Red);
    EXPECT_FLOAT_EQ(shadow->Alpha(), 0.4f) << "not in the list";
    Engine().Advance(0.25f);
    EXPECT_EQ(body->Color(), ColorRgba::White);
    EXPECT_TRUE(character->SendMessage("Die"));
    EXPECT_EQ(body->Color(), ColorRgba(1, 0, 0, 1));
    // Death replaces the colour but keeps each sprite's alpha, so the shadow turns red at 0.4 and
    // does not become solid.
    EXPECT_EQ(shadow->Color(), ColorRgba(1, 0, 0, 0.4f));
}

TEST_F(BattleEffectsTest, ArcaneLinesLiveFromTheLineStepToTheExplosionAndScrollMeanwhile) {
    Platform::ObjectTemplate spark = Templ(R"({"name": "Spark"})");
    Platform::ObjectTemplate line = Templ(R"({"name": "ArcLine", "components": [{"type": "LineDrawer"}]})");
    SceneObject* caster = Engine().CreateObject("Caster");
    SceneObject* castPoint = caster->CreateChild("CastPoint");
    castPoint->Node().SetLocalPosition({0, 50, 0});
    auto* arcane = caster->AddComponent<ArcaneAttack>();
    // Targets on both sides of the caster show that each line gets its own end point.
    for (float x : {300.0f, -300.0f}) {
        SceneObject* target = Engine().CreateObject("Target");
        target->Node().SetPosition({x, 200, 0});
        arcane->_targets.emplace_back(target);
    }
    // The target effect is left unset on purpose. StartLine then has its line template and both
    // targets and must still create nothing.
    arcane->_casterFX = arcane->_arcaneExplosion = spark;
    arcane->_arcaneLine = line;

    arcane->StartLine();
    EXPECT_TRUE(arcane->_arcaneLines.empty()) << "no target effect: no line";
    arcane->_targetFX = spark;
    EXPECT_TRUE(caster->SendMessage("StartCasterFX"));
    EXPECT_EQ(castPoint->ChildCount(), 1u) << "the caster effect rides on the cast point";
    caster->SendMessage("StartLine");
    ASSERT_EQ(arcane->_arcaneLines.size(), 2u);
    // Point 0 is the cast point in world space and point 1 is the target. The caster stands at the
    // origin, so the cast point's local offset is also its world position.
    EXPECT_EQ(arcane->_arcaneLines[0]->GetPosition(0), Vec3(0, 50, 0));
    EXPECT_EQ(arcane->_arcaneLines[1]->GetPosition(1), Vec3(-300, 200, 0));
    ASSERT_NE(arcane->_mat, nullptr);
    Engine().Advance(0.5f);
    // The offset follows the negated engine clock, not the time since the line appeared, so it is
    // compared with Time() and not with the half second just advanced.
    EXPECT_NEAR(arcane->_mat->MainTextureOffset().x, -Platform::FrameClock::Time(), 1e-4f);
    // Guards the check above, which would also pass without any scrolling if the clock still stood
    // at zero.
    EXPECT_LT(arcane->_mat->MainTextureOffset().x, 0.0f);

    caster->SendMessage("Explode");
    // A frame passes before the scene is searched, so that objects destroyed by Explode have
    // really left it.
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(arcane->_arcaneLines.empty());
    EXPECT_EQ(Engine().ActiveScene().FindObjectsOfType<Platform::LineDrawer>(true).size(), 0u);
    EXPECT_NE(arcane->_mat, nullptr) << "the material stays known";
}

TEST_F(BattleEffectsTest, InTheCharacterSceneTheTargetReactsAndBleedsAndFallsAfterFiveHits) {
    // The same component behaves differently in this scene, so an empty one is registered under
    // its name and loaded. The frame after the load lets the switch take effect before any
    // character is created.
    Platform::SceneManager::Register(AnimController::kCharactersScene, [](Platform::Scene&) {});
    Engine().Scenes().LoadScene(AnimController::kCharactersScene);
    Engine().AdvanceFrames(1);
    const auto character = [this](const char* name, float x) {
        SceneObject* obj = Engine().CreateObject(name);
        obj->Node().SetPosition({x, 0, 0});
        auto* player = obj->AddComponent<Platform::AnimationPlayer>();
        auto* controller = obj->AddComponent<AnimController>();
        controller->Animator = player;
        controller->BloodFXTemplate = Templ(R"({"name": "Blood"})");
        return controller;
    };
    AnimController* hero = character("Hero", 0);
    AnimController* dummy = character("Dummy", 300);
    int unitHits = 0;
    const Platform::EventToken token = hero->TakeDamageEvent.Subscribe([&unitHits] { ++unitHits; });
    // PlayAttack must come first, as it stores the target that the later animation event strikes.
    hero->PlayAttack(dummy);
    EXPECT_GT(hero->Node().LocalScale().x, 0.0f) << "faces the dummy on its right";
    // The event arrives as a message with the attack number wrapped in std::any, the way an
    // animation would send it; the later hits call the method directly.
    EXPECT_TRUE(hero->Object().SendMessage("AttackAnimEvent", std::any(0)));
    EXPECT_EQ(unitHits, 0) << "no battle unit takes this hit";
    EXPECT_EQ(dummy->_dmgCounter, 1);
    SceneObject* blood = Engine().Find("Blood(Clone)");
    ASSERT_NE(blood, nullptr);
    EXPECT_FLOAT_EQ(blood->Node().RotationZ(), 0.0f) << "the attacker stands on the left";
    EXPECT_TRUE(dummy->Animator->IsTriggerSet("Damage"));
    // The first hit was counted above, so four more bring the counter to 5. That is the first
    // value past the limit of four, and it triggers Death.
    for (int hit = 2; hit <= 5; ++hit) hero->AttackAnimEvent(0);
    EXPECT_EQ(dummy->_dmgCounter, 5);
    EXPECT_TRUE(dummy->Animator->IsTriggerSet("Death")) << "more than four hits";
    // The handler holds a reference to a local variable, so it is removed before that variable
    // goes out of scope.
    hero->TakeDamageEvent.Unsubscribe(token);
}

class BattleEffectsInBattleTest : public BattleLabBase {};

// The counterpart of the character scene test: the same animation event now raises TakeDamageEvent
// once and leaves the target's own hit counter at 0, so a hit is never applied twice.
TEST_F(BattleEffectsInBattleTest, TheHitMomentIsTheUnitsInBattleAndTheTargetsOwnInTheCharacterScene) {
    LoadLab();
    VeskKnight* rogue = Hero("Rogue", {2, 1});
    VeskKnight* slime = Enemy("Slime", {2, 2});
    AnimController* attacker = rogue->animController.Get();
    AnimController* target = slime->animController.Get();
    ASSERT_NE(attacker->Swoosh.Get(), nullptr) << "the scene's default swoosh";
    int hits = 0;
    const Platform::EventToken token = attacker->TakeDamageEvent.Subscribe([&hits] { ++hits; });
    attacker->PlayAttack(target);
    attacker->AttackAnimEvent(0);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(target->_dmgCounter, 0) << "the battle's damage is the unit's";
    // No time passes between the event and this check, so the flash is still fully opaque. The up
    // sprite is the one chosen because the slime stands more than fifty units above the rogue.
    EXPECT_EQ(attacker->Swoosh->SwooshUpSprite->Color(), ColorRgba::White) << "the swoosh flashes up at the slime";
    attacker->TakeDamageEvent.Unsubscribe(token);
}

// With a lifetime of 0.5 seconds the effect must still be out at 0.4 and be back at 0.6.
TEST_F(BattleEffectsInBattleTest, APooledEffectGoesBackToThePoolAfterItsTime) {
    LoadLab();
    M3Pool* pool = M3Core::Instance()->Pool.Get();
    Platform::ObjectTemplate spark =
        Templ(R"({"name": "HitSpark", "components": [{"type": "AutoDespawn", "_timeAlive": 0.5}]})");
    SceneObject* first = pool->Spawn(spark);
    ASSERT_TRUE(pool->IsSpawned(first));
    Engine().Advance(0.4f);
    EXPECT_TRUE(pool->IsSpawned(first));
    Engine().Advance(0.2f);
    EXPECT_FALSE(pool->IsSpawned(first)) << "back in the pool";
    SceneObject* second = pool->Spawn(spark);
    EXPECT_EQ(second, first) << "reused";
    // A reused object keeps its component, so the elapsed time has to be reset on spawning; a
    // value left past 0.5 would send the effect straight back to the pool.
    EXPECT_FLOAT_EQ(second->GetComponent<Mirelock::Battlefield::Board::Knight::AutoDespawn>()->secondsPassed, 0.0f)
        << "its clock starts over";
}

TEST_F(BattleEffectsInBattleTest, AFoughtBattleLeavesNoFlashNoBloodAndNoSwooshTweenBehind) {
    BattleScene& scene = LoadLevelRecord(R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Slime"]}]})");
    // The loop is capped at 60 rounds so that a battle that cannot be won ends in a failed
    // assertion instead of running for ever. A round spent waiting for a move counts too.
    for (int move = 0; move < 60 && scene.Result() == BattleScene::Outcome::Playing; ++move) {
        ASSERT_TRUE(scene.RunUntilReady(60.0f));
        // The battle can end while RunUntilReady is running, so the result is read again before a
        // move is looked for.
        if (scene.Result() != BattleScene::Outcome::Playing) break;
        const auto swap = scene.FindMove();
        if (!swap) {
            Engine().Advance(1.0f);
            continue;
        }
        scene.Swap(swap->first, swap->second);
    }
    ASSERT_EQ(scene.Result(), BattleScene::Outcome::Victory);
    // Gives the last flashes, blood and pooled effects time to run out, so that whatever is found
    // afterwards is a real leftover.
    Engine().Advance(3.0f);
    int swooshes = 0;
    for (Swoosh* swoosh : Engine().ActiveScene().FindObjectsOfType<Swoosh>(true)) {
        ++swooshes;
        for (SpriteDrawer* sprite : {swoosh->SwooshSprite.Get(), swoosh->SwooshUpSprite.Get()}) {
            if (!sprite) continue;
            EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f) << swoosh->Object().Path();
            EXPECT_EQ(sprite->Node().LocalScale(), Vec3(1, 1, 1)) << "back at rest";
        }
    }
    // Without a minimum count the checks in the loop would pass on a scene that has no swooshes at
    // all.
    EXPECT_GE(swooshes, 3) << "every hero carries one";
    // Spawned copies carry the "(Clone)" suffix, so both forms of the name are searched.
    for (SceneObject* root : {Engine().Find("BloodFx"), Engine().Find("BloodFx(Clone)")})
        EXPECT_EQ(root, nullptr) << "the blood is gone";
    EXPECT_TRUE(Engine().ActiveScene().FindObjectsOfType<Platform::LineDrawer>(true).empty());
}

}  // namespace
}  // namespace BattleTest
