// The token's look: selection pulse, refusal and hint shakes, landing jump, removal tween, parts and effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/SimpleToken.h"
#include "platform/app/AppHost.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;
using Platform::GridPoint;

// Differs from the base token only in IsBomb, so the missing pulse can be put down to that answer.
class FakeBomb : public AbstractToken {
    PLATFORM_TYPE(FakeBomb, AbstractToken, "CoreTest.FakeBomb")

public:
    bool IsBomb() const override { return true; }
};

class TokenViewTest : public BoardSceneTest {
protected:
    void SetUp() override { ASSERT_TRUE(scene.LoadText("view-1", PlainLevel(3, 3))); }
    AbstractToken* At(GridPoint p) { return scene.board->GetToken(p); }
    // Gives the first child of the pool's root whose name starts with the prefix, or null. The
    // object may be in use at that moment, not only parked, and it stays owned by the pool.
    Platform::SceneObject* PooledNamed(const std::string& prefix) {
        for (const auto& child : scene.pool->Root().Children())
            if (child->Name().rfind(prefix, 0) == 0) return child.get();
        return nullptr;
    }
};

TEST_F(TokenViewTest, SelectionPulsesOnceAndNeverOnABomb) {
    AbstractToken* token = At({1, 1});
    token->SetIsSelected(true);
    // The handle is copied so that a later comparison shows whether the field still refers to the
    // same sequence or a new one was started.
    const Platform::Sequence first = token->selectionSeq;
    EXPECT_TRUE(first.IsActive());
    token->SetIsSelected(true);
    EXPECT_EQ(token->selectionSeq, first) << "a second selection starts no second pulse";
    scene.Advance(0.5f);
    EXPECT_GT(token->Object().FindChild("Scaler")->Node().LocalScale().x, 1.0f) << "the pulse grows the Scaler";
    token->SetIsSelected(false);
    EXPECT_FALSE(token->selectionSeq.IsActive());

    // The cell has to be empty before the bomb is added, because AddByPoint gives null for a taken
    // point.
    scene.board->RemoveByPoint({0, 0});
    static const Platform::ObjectTemplate bomb("FakeBomb",
                                               [](Platform::SceneObject& o) { o.AddComponent<FakeBomb>(); });
    AbstractToken* b = scene.board->AddByPoint({0, 0}, bomb, std::nullopt, nullptr);
    ASSERT_NE(b, nullptr);
    b->SetIsSelected(true);
    // The selection itself is recorded for a bomb; only the animation is left out.
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(b->selectionSeq.IsActive()) << "bombs get no pulse";
}

TEST_F(TokenViewTest, RefusalShakeSqueezesTowardTheDirectionAndComesBack) {
    AbstractToken* token = At({1, 1});
    // The resting position is read before the shake starts, as the base line for both the shift
    // and the return.
    const Platform::Vec3 p = token->Node().LocalPosition();
    token->CantGoShake(GridPoint::E);
    const Platform::Sequence shake = token->cantGoSeq;
    ASSERT_TRUE(shake.IsActive());
    EXPECT_FLOAT_EQ(shake.Duration(), 0.34f);
    token->CantGoShake(GridPoint::N);
    EXPECT_EQ(token->cantGoSeq, shake) << "a second shake during the first does nothing";

    // 0.12 s lies inside the 0.34 s shake. E runs along x, so scale and position change on that
    // axis and y must stay exactly as it was.
    scene.Advance(0.12f);
    EXPECT_LT(token->Node().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(token->Node().LocalScale().y, 1.0f);
    EXPECT_GT(token->Node().LocalPosition().x, p.x);
    EXPECT_FLOAT_EQ(token->Node().LocalPosition().y, p.y);

    // 0.52 s in total is past the end, so position and scale must be back. A remainder would add
    // up over repeated refusals.
    scene.Advance(0.4f);
    EXPECT_FALSE(token->cantGoSeq.IsActive());
    EXPECT_FLOAT_EQ(token->Node().LocalPosition().x, p.x);
    EXPECT_FLOAT_EQ(token->Node().LocalScale().x, 1.0f);
}

// The second argument sets the wait: 2 gives 1.3 s, and -1 starts at once. Each shaken token is
// also added to the list passed in, in the order of the calls.
TEST_F(TokenViewTest, HintShakesStartOneAfterAnother) {
    std::vector<AbstractToken*> shaking;
    EXPECT_FLOAT_EQ(At({0, 0})->Shake(shaking, 2).Delay(), 1.3f);
    EXPECT_FLOAT_EQ(At({1, 0})->Shake(shaking, -1).Delay(), 0.0f);
    EXPECT_EQ(shaking, (std::vector<AbstractToken*>{At({0, 0}), At({1, 0})}));
}

TEST_F(TokenViewTest, ASnowedTokenLandsWithoutAJump) {
    AbstractToken* plain = At({0, 0});
    plain->Jump();
    EXPECT_TRUE(plain->_jumpSeq.IsActive());
    plain->KillJump();
    EXPECT_FALSE(plain->_jumpSeq.IsActive());

    AbstractToken* snowed = At({1, 0});
    // One layer of snow is enough to keep Jump from starting a sequence.
    snowed->SetLevel("Snow", 1);
    snowed->Jump();
    EXPECT_FALSE(snowed->_jumpSeq.IsActive());
}

TEST_F(TokenViewTest, TheRemovalTweenLastsOneCellTime) {
    // Set before Pop, because the length of the tween is taken from it when the sequence is built.
    scene.core->simulationDurationPerCell = 0.187f;
    AbstractToken* token = At({1, 1});
    scene.board->MarkAsMoving(token, "pop");
    Platform::Sequence pop = token->Pop(std::make_shared<Control::PopTokensHandler::PopContext>(), false, 0.0f);
    EXPECT_NEAR(pop.Duration(), 0.187f, 1e-4f);
    // 0.15 s is just short of the 0.187 s tween and the next step ends at 0.25 s, so the two
    // checks stand on either side of the removal.
    scene.Advance(0.15f);
    EXPECT_EQ(At({1, 1}), token) << "removed only at the end of the tween";
    EXPECT_LT(token->Node().LocalScale().x, 1.2f);
    scene.Advance(0.1f);
    EXPECT_EQ(At({1, 1}), nullptr);
    EXPECT_FALSE(token->_popSeq.IsActive());
    ASSERT_NE(token->sprite, nullptr);
    // Pooled objects are used again, so a faded sprite left as it was would show on the next token
    // that gets this object.
    EXPECT_FLOAT_EQ(token->sprite->Alpha(), 1.0f) << "it goes back to the pool looking whole";
}

// Two tokens pop side by side, one built with drawing on and one with it off. Both must leave the
// board at the same time, so that the course of the game does not depend on whether it is shown.
TEST_F(TokenViewTest, AnUnseenRemovalTakesAsLongAndLeavesTheTokenWhole) {
    scene.core->simulationDurationPerCell = 0.187f;
    AbstractToken* seen = At({0, 1});
    AbstractToken* unseen = At({2, 1});
    scene.board->MarkAsMoving(seen, "pop");
    scene.board->MarkAsMoving(unseen, "pop");
    const auto context = std::make_shared<Control::PopTokensHandler::PopContext>();
    const Platform::Sequence drawn = seen->Pop(context, false, 0.0f);
    // The switch is global. It surrounds only the building of the second pop, which keeps its
    // unseen form although drawing is on again while the scene advances.
    Platform::AppHost::SetNothingDrawn(true);
    const Platform::Sequence pop = unseen->Pop(context, false, 0.0f);
    Platform::AppHost::SetNothingDrawn(false);
    EXPECT_EQ(pop.Duration(), drawn.Duration()) << "the removal waits as long";
    scene.Advance(0.15f);
    EXPECT_EQ(At({2, 1}), unseen);
    // Partway through, a drawn removal would have changed the scale; this one only waits.
    EXPECT_FLOAT_EQ(unseen->Node().LocalScale().x, 1.0f);
    scene.Advance(0.1f);
    EXPECT_EQ(At({2, 1}), nullptr);
    EXPECT_EQ(At({0, 1}), nullptr);
}

TEST_F(TokenViewTest, ClearKillsTheSequencesAndDropsTheParts) {
    AbstractToken* token = At({2, 2});
    // Gives Clear a running sequence to stop, next to the part added below.
    token->Jump();
    const auto& lock = CellMechanicNode::Instance()->MovingLock;
    AbstractToken::UpdateTokenPartView(token->parts, true, "mark", &token->Object(), lock,
                                       AbstractToken::SimplyRemovePart, nullptr, -0.2f);
    Platform::SceneObject* part = *token->parts.get("mark");
    // The same key again: the part already in the map is kept, so the pointer must be the same and
    // the count stays at 1.
    AbstractToken::UpdateTokenPartView(token->parts, true, "mark", &token->Object(), lock,
                                       AbstractToken::SimplyRemovePart, nullptr, -0.2f);
    EXPECT_EQ(token->parts.size(), 1u);
    EXPECT_EQ(*token->parts.get("mark"), part) << "a part is never shown twice";
    EXPECT_EQ(part->Parent(), &token->Object());
    EXPECT_FLOAT_EQ(part->Node().LocalPosition().z, -0.2f);
    // Hiding a part that is not in the map does nothing and leaves "mark" alone.
    AbstractToken::UpdateTokenPartView(token->parts, false, "other", &token->Object(), lock,
                                       AbstractToken::SimplyRemovePart, nullptr, 0);
    EXPECT_EQ(token->parts.size(), 1u);

    token->Clear();
    EXPECT_TRUE(token->parts.empty());
    // The part was handed back to the pool and not destroyed, so its pointer can still be asked
    // about.
    EXPECT_FALSE(scene.pool->IsSpawned(part));
    EXPECT_FALSE(token->_jumpSeq.IsActive());
}

TEST_F(TokenViewTest, MovingLocksShowOnlyWithShowLocks) {
    AbstractToken* token = At({0, 1});
    scene.board->MarkAsMoving(token, "a");
    EXPECT_FALSE(token->parts.contains("movingLock"));
    scene.board->ClearMovingMark(token, "a");
    // The setting is read when a mark is placed. The first mark was placed with it off and got no
    // lock part.
    scene.core->showLocks = true;
    scene.board->MarkAsMoving(token, "b");
    EXPECT_TRUE(token->parts.contains("movingLock"));
    scene.board->ClearMovingMark(token, "b");
    EXPECT_FALSE(token->parts.contains("movingLock"));
}

TEST_F(TokenViewTest, ARunThatIsNeverDrawnSparesTheMovingLocks) {
    AbstractToken* token = At({0, 1});
    scene.core->showLocks = true;
    Platform::AppHost::SetNothingDrawn(true);
    scene.board->MarkAsMoving(token, "a");
    // Both values are read while drawing is off and checked after it is on again, so the global
    // switch is back before any expectation runs.
    const bool lockedUnseen = token->parts.contains("movingLock");
    const bool moving = token->IsMoving();
    scene.board->ClearMovingMark(token, "a");
    Platform::AppHost::SetNothingDrawn(false);
    EXPECT_FALSE(lockedUnseen);
    EXPECT_TRUE(moving) << "the mark itself is kept";
    EXPECT_FALSE(token->IsMoving());
    EXPECT_TRUE(token->parts.empty());
}

TEST_F(TokenViewTest, TheAppearanceEffectShowsOnlyWhenSomethingIsDrawn) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->BonusFx);
    // The parked count is the base line: one less means that an effect was taken from the pool,
    // and the same number means that none was or that it came back.
    const int parked = scene.pool->ParkedCount(node->BonusFx);
    Platform::AppHost::SetNothingDrawn(true);
    At({1, 1})->ShowAppearenceFx();
    Platform::AppHost::SetNothingDrawn(false);
    EXPECT_EQ(scene.pool->ParkedCount(node->BonusFx), parked);
    At({1, 1})->ShowAppearenceFx();
    EXPECT_EQ(scene.pool->ParkedCount(node->BonusFx), parked - 1);
    scene.Advance(5.1f);
    EXPECT_EQ(scene.pool->ParkedCount(node->BonusFx), parked) << "back in the pool after its five seconds";
}

TEST_F(TokenViewTest, TheExplosionCircleOfAPricelessTokenGrowsToOne) {
    At({1, 2})->ShowExplosionTween();
    // Fetched while the effect runs. The pointer is kept to read the final scale after the circle
    // has gone back to the pool.
    Platform::SceneObject* circle = PooledNamed("Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(scene.pool->IsSpawned(circle));
    scene.Advance(0.45f);
    EXPECT_FALSE(scene.pool->IsSpawned(circle)) << "despawned when the sequence completes";
    EXPECT_FLOAT_EQ(circle->Node().LocalScale().x, 1.0f);
}

TEST_F(TokenViewTest, GloveSelectionStartsOnePulse) {
    CellController* cell = scene.board->GetCell({1, 1});
    cell->StartGloveSelectionTween();
    // The copy still refers to the first pulse after the stop, so its being inactive shows that
    // this very sequence was ended and not merely dropped from the field.
    const Platform::Sequence pulse = cell->_selectionSeq;
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_TRUE(cell->IsInGameSelected());
    cell->StartGloveSelectionTween();
    EXPECT_EQ(cell->_selectionSeq, pulse);
    cell->StopGloveSelectionTween();
    EXPECT_FALSE(cell->IsInGameSelected());
    EXPECT_FALSE(pulse.IsActive());
}

}  // namespace
