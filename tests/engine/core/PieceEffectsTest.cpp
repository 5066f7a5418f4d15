// Pooled piece effects: the pop and blast particles, the collected token's flight and the plasma scroll.
#include <gtest/gtest.h>

#include <string>

#include "BoardSceneFixture.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/EditorDiagnostics.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "platform/app/AppHost.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;
using Platform::GridPoint;

// A bomb whose price can be set freely, since the price decides which blast is shown.
class PricedBomb : public AbstractToken {
    PLATFORM_TYPE(PricedBomb, AbstractToken, "CoreTest.PricedBomb")

public:
    int price = 0;
    bool IsBomb() const override { return true; }
    int BombPrice() const override { return price; }
};

class PieceEffectsTest : public BoardSceneTest {
protected:
    void SetUp() override {
        // The level asks for two red tokens, so that a collected red one is counted and the goal
        // is still open after the single pop below.
        ASSERT_TRUE(scene.LoadText("fx-1", PlainLevel(3, 3, 20, 0,
                                                      R"("targets":[{"type":"CollectTokens","amount":2,)"
                                                      R"("tokenColor":"Red","argsList":[]}])")));
    }
    // The live (spawned) copy of a pooled template, found under the pool.
    Platform::SceneObject* LiveCopy(const std::string& prefix) {
        // Parked copies hang under the pool root as well, so only an active child is accepted. The
        // name is compared by its beginning, which lets a copy's name be longer than that of its
        // template.
        for (const auto& child : scene.pool->Root().Children())
            if (child->ActiveSelf() && child->Name().rfind(prefix, 0) == 0) return child.get();
        return nullptr;
    }
    // Gives false for a missing object or one without a particle effect, so callers need no check
    // of their own.
    static bool Playing(Platform::SceneObject* obj) {
        auto* fx = obj ? obj->GetComponentInChildren<Platform::ParticleEffect>(true) : nullptr;
        return fx && fx->IsPlaying();
    }
};

TEST_F(PieceEffectsTest, TokenPopPlaysAtTheCellAndReturnsAfterItsTime) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    // Counts are compared with this starting value, because the pool already holds parked copies
    // before the effect is shown.
    const int parked = scene.pool->ParkedCount(node->TokenPop);
    CellMechanicNode::ShowTokenPopFx({2, 1});
    Platform::SceneObject* fx = LiveCopy("TokenPop");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(Playing(fx));
    const Platform::Vec3 cell = scene.board->GetPosition({2, 1});
    EXPECT_FLOAT_EQ(fx->Node().LocalPosition().x, cell.x);
    EXPECT_FLOAT_EQ(fx->Node().LocalPosition().y, cell.y);
    // Only x and y follow the cell; z is fixed at -5.
    EXPECT_FLOAT_EQ(fx->Node().LocalPosition().z, -5.0f);
    // After 1.0 s the copy is still out, and after 1.2 s it is back, which places its return
    // between the two.
    scene.Advance(1.0f);
    EXPECT_EQ(scene.pool->ParkedCount(node->TokenPop), parked - 1);
    scene.Advance(0.2f);
    EXPECT_EQ(scene.pool->ParkedCount(node->TokenPop), parked);
}

TEST_F(PieceEffectsTest, ARunThatIsNeverDrawnShowsNoTokenPop) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    const int parked = scene.pool->ParkedCount(node->TokenPop);
    Platform::AppHost::SetNothingDrawn(true);
    CellMechanicNode::ShowTokenPopFx({2, 1});
    // The switch is static, so it is turned off right after the call and before the checks, and
    // later tests draw again.
    Platform::AppHost::SetNothingDrawn(false);
    EXPECT_EQ(LiveCopy("TokenPop"), nullptr);
    // An unchanged count shows that nothing was even taken from the pool, not just that nothing is
    // visible.
    EXPECT_EQ(scene.pool->ParkedCount(node->TokenPop), parked);
}

TEST_F(PieceEffectsTest, ARunThatIsNeverDrawnShowsNoBombBlast) {
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->BlowFxs.empty());
    // The bomb is never placed on the board; the blast needs only its price and its Point, which
    // is set by hand.
    PricedBomb bomb;
    bomb.price = 1;
    bomb.Point = GridPoint{1, 2};
    const int parked = scene.pool->ParkedCount(node->BlowFxs[0]);
    Platform::AppHost::SetNothingDrawn(true);
    const Platform::Sequence seq = node->ShowBombBlowFx(&bomb);
    Platform::AppHost::SetNothingDrawn(false);
    // The caller still receives a sequence, but an inactive one, so there is nothing to wait for.
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(scene.pool->ParkedCount(node->BlowFxs[0]), parked);
}

TEST_F(PieceEffectsTest, BombBlastPicksItsEffectByPriceAndReturnsWhenTheSequenceEnds) {
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->BlowFxs.size(), 2u);
    struct Case {
        int price;
        int effect;
        bool killEarly;
    };
    // Prices 0 and 1 use the first blast, 2 and 5 the second: prices below or above the range take
    // the nearest end of the list. Each blast is once played to its end and once killed early.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{2, 1, false}, Case{5, 1, true}}) {
        PricedBomb bomb;
        bomb.price = c.price;
        bomb.Point = GridPoint{1, 2};
        const Platform::ObjectTemplate& templ = node->BlowFxs[c.effect];
        const int parked = scene.pool->ParkedCount(templ);
        Platform::Sequence seq = node->ShowBombBlowFx(&bomb);
        ASSERT_TRUE(seq.IsActive()) << c.price;
        // The sequence lasts as long as the copy is in use, 5 s, and its end is what returns the
        // copy to the pool.
        EXPECT_FLOAT_EQ(seq.Duration(), 5.0f);
        EXPECT_EQ(scene.pool->ParkedCount(templ), parked - 1) << c.price;
        Platform::SceneObject* fx = LiveCopy(templ.Name());
        ASSERT_NE(fx, nullptr) << c.price;
        EXPECT_TRUE(Playing(fx)) << c.price;
        EXPECT_FLOAT_EQ(fx->Node().LocalPosition().y, scene.board->GetPosition({1, 2}).y);
        EXPECT_FLOAT_EQ(fx->Node().LocalPosition().z, -5.0f);
        if (c.killEarly)
            seq.Kill();
        else
            scene.Advance(5.1f);
        // Killing the sequence must return the copy just as its normal end does, or every
        // interrupted blast would cost the pool one.
        EXPECT_EQ(scene.pool->ParkedCount(templ), parked) << c.price;
    }
    // A null bomb is accepted and gives an inactive sequence.
    EXPECT_FALSE(node->ShowBombBlowFx(nullptr).IsActive());
}

TEST_F(PieceEffectsTest, CollectedTokenIsCountedAtOnceAndFliesOffBeforeGoingBack) {
    scene.core->simulationDurationPerCell = 0.1f;
    auto* token = dynamic_cast<SimpleToken*>(scene.board->GetToken({1, 1}));
    ASSERT_NE(token, nullptr);
    // Forces the colour the level's goal asks for, since the token loaded at this cell may have
    // another one.
    token->SimplySetColor(TokenColor::Red);
    // Read before the pop and used afterwards as the base of the flight.
    const float cellY = scene.board->GetPosition({1, 1}).y;
    scene.board->MarkAsMoving(token, "pop");
    token->Pop(std::make_shared<Control::PopTokensHandler::PopContext>(), false, 0.0f);

    EXPECT_EQ(scene.board->GetToken({1, 1}), nullptr) << "unregistered when the pop is scheduled";
    // Checked before any time passes: the goal is credited when the pop is called, not when the
    // flight ends.
    EXPECT_EQ(scene.core->PuzzleValues()->GetValue(PuzzleTargetType::CollectTokens, TokenColor::Red), 1);
    EXPECT_TRUE(token->Object().ActiveSelf()) << "still on screen, flying";
    scene.Advance(0.12f);
    // The rise is about 30 units above the cell; the tolerance allows for where the 0.12 s step
    // falls in the movement.
    EXPECT_NEAR(token->Node().LocalPosition().y, cellY + 30.0f, 1.0f) << "first it rises over its cell";
    EXPECT_TRUE(token->Object().ActiveSelf());
    scene.Advance(0.7f);
    EXPECT_FALSE(token->Object().ActiveSelf()) << "despawned when the flight ends";
}

TEST_F(PieceEffectsTest, PlasmaScrollsVerticallyOnlyWhilePlasmaIsShown) {
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->PlasmaMaterial, nullptr);
    // The counter is static, so a ray left over from elsewhere would make the material scroll and
    // spoil the first check.
    ASSERT_EQ(VisiblePlasmaCountHandler::visiblePlasmaCounter, 0);
    // Starting y at 0.9 makes the next quarter second cross 1, and an x other than 0 shows that it
    // is left alone.
    node->PlasmaMaterial->SetMainTextureOffset({0.3f, 0.9f});
    scene.Advance(0.25f);
    EXPECT_FLOAT_EQ(node->PlasmaMaterial->MainTextureOffset().y, 0.9f) << "no plasma shown";

    Platform::SceneObject* ray = scene.engine->CreateObject("Ray");
    // The component raises the counter for as long as its object is active; that alone starts the
    // scroll, with no real plasma needed.
    ray->AddComponent<VisiblePlasmaCountHandler>();
    scene.Advance(0.25f);
    const Platform::Vec2 moved = node->PlasmaMaterial->MainTextureOffset();
    EXPECT_FLOAT_EQ(moved.x, 0.3f);
    // The offset moves by one per second: 0.9 + 0.25 = 1.15, which wraps to 0.15.
    EXPECT_NEAR(moved.y, 0.15f, 0.02f) << "wraps past 1";

    // Deactivating the object is enough to lower the counter, so y stays where it stopped and does
    // not return to its start.
    ray->SetActive(false);
    scene.Advance(0.25f);
    EXPECT_FLOAT_EQ(node->PlasmaMaterial->MainTextureOffset().y, moved.y);
    // Destroyed at once, so that the ray does not outlive the test and affect the static counter.
    scene.engine->DestroyNow(ray);
}

}  // namespace
