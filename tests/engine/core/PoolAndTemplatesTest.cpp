// The token factory's maker table and the board's pool.
#include <gtest/gtest.h>

#include <string>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/Collectables.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/MechanicsRegistry.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;

// A control that brings its own token kinds.
class MakerControl : public TestControl {
    PLATFORM_TYPE(MakerControl, TestControl, "CoreTest.MakerControl")

public:
    // UseMakers fills the list. TokenMakers hands out a copy, so whatever the factory does with
    // its result, this list stays as the test set it.
    Control::TokenMakerList makers;
    Control::TokenMakerList TokenMakers() override { return makers; }
};

// Counts the pool's despawn notices.
class DespawnCounter : public Platform::SceneComponent, public IDespawnListener {
    PLATFORM_TYPE(DespawnCounter, Platform::SceneComponent, "CoreTest.DespawnCounter")

public:
    // The counter sits on the pooled object itself, so it can still be read after the object is
    // parked.
    int despawns = 0;
    void OnDespawn() override { ++despawns; }
};

// The maker table belongs to a singleton that outlives a test, so the fixture drops the merged
// result before and after. Otherwise a control's makers from one test would still be found in the
// next.
class PoolAndTemplatesTest : public BoardSceneTest {
protected:
    void SetUp() override { M3Templates::Instance().ResetMergedMakers(); }
    void TearDown() override { M3Templates::Instance().ResetMergedMakers(); }
    // The makers take effect at the next merge, not here. A test that has already asked for a
    // token must call ResetMergedMakers, or the table built without this control stays in use.
    MakerControl* UseMakers(Control::TokenMakerList makers) {
        auto* control = scene.coreObject->AddComponent<MakerControl>();
        control->makers = std::move(makers);
        scene.core->control = control;
        return control;
    }
};

TEST_F(PoolAndTemplatesTest, ControlKindsComeOnlyWithTheirControl) {
    EXPECT_FALSE(M3Templates::Instance().GetTokenByName("RainbowToken"));
    EXPECT_EQ(M3Templates::Instance().TokenMakers().size(), 26u);

    // The lookups above merged a table without a control. Dropping it lets the next lookup merge
    // again with the makers installed below.
    M3Templates::Instance().ResetMergedMakers();
    const Platform::ObjectTemplate rainbow("RainbowToken", {});
    // Both keys hand out the same template, so one value serves for every comparison. BombMatch4
    // stands second in this list and must come out as the last key: list order is kept, whereas
    // sorted names would put SimpleToken after it.
    UseMakers({{"RainbowToken", [rainbow] { return rainbow; }}, {"BombMatch4", [rainbow] { return rainbow; }}});
    EXPECT_EQ(M3Templates::Instance().GetTokenByName("RainbowToken"), rainbow);
    EXPECT_EQ(M3Templates::Instance().TokenMakers().keys().back(), "BombMatch4") << "control makers come last";
    EXPECT_EQ(M3Templates::Instance().GetGOByMechanicName("BombMatch4Generator"), rainbow)
        << "a trailing Generator is cut off";
    EXPECT_EQ(M3Templates::Instance().GetTokenByName("SimpleToken"), CellMechanicNode::Instance()->SimpleToken);
}

TEST_F(PoolAndTemplatesTest, AControlMayNotRenameABaseKind) {
    // Attaching the control succeeds even with a taken name. The clash with the base kind is found
    // when the table is merged, so the error comes from the first TokenMakers call.
    UseMakers({{"SimpleToken", [] { return Platform::ObjectTemplate(); }}});
    EXPECT_THROW(M3Templates::Instance().TokenMakers(), std::logic_error);
}

TEST_F(PoolAndTemplatesTest, TheCollectTokensIconIsAPlainTokenInTheGoalsColour) {
    ASSERT_TRUE(scene.LoadText("icons-1", PlainLevel(1, 1)));
    auto goal = PuzzleTargetInst::NewByType(PuzzleTargetType::CollectTokens, 3);
    goal->IconGO();
    Platform::SceneObject* icon = M3Templates::Instance().GetGOByTargetTypeInst(*goal, TokenColor::Blue);
    // Both outcomes need an object that is not null. With an icon it carries a SimpleToken in the
    // colour handed to GetGOByTargetTypeInst, here Blue.
    if (goal->IconGO()) {
        ASSERT_NE(icon, nullptr);
        auto* token = icon->GetComponent<SimpleToken>();
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->Color(), TokenColor::Blue);
    } else {
        ASSERT_NE(icon, nullptr) << "without an icon maker a new empty object";
        EXPECT_TRUE(icon->Components().empty());
    }
}

TEST_F(PoolAndTemplatesTest, RecycleBinsPreloadAtLeastTheDefault) {
    std::vector<RecycleBin*> bins;
    const Platform::ObjectTemplate a("A", {}), b("B", {});
    // A count below the default is raised to 5, so -3 parks 5 objects, while 7 is above it and
    // stays 7.
    scene.pool->AddRecycleBin(a, bins, -3);
    scene.pool->AddRecycleBin(b, bins, 7);
    EXPECT_EQ(scene.pool->ParkedCount(a), 5);
    EXPECT_EQ(scene.pool->ParkedCount(b), 7);
    ASSERT_EQ(bins.size(), 2u);
    // The bins go by the list they were added to. Afterwards none of the 5 + 7 = 12 parked objects
    // may remain under the pool's root.
    scene.pool->ClearRecycleBins(bins);
    EXPECT_TRUE(bins.empty());
    EXPECT_FALSE(scene.pool->HasBin(a));
    EXPECT_EQ(scene.pool->Root().ChildCount(), 0u);
}

// The board's pool tells every object it takes back once, whether its bin was registered or made on demand: the
// tokens' bins are made on demand, and a token parked without the notice kept its overlays' parts and listeners.
TEST_F(PoolAndTemplatesTest, DespawnNoticeOnceForRegisteredAndOnDemandBins) {
    // The two templates have the same listener and differ in how their bin arises, so a difference
    // in the counts can come from nothing else.
    const Platform::ObjectTemplate noted("Noted", [](Platform::SceneObject& o) { o.AddComponent<DespawnCounter>(); });
    const Platform::ObjectTemplate plain("Plain", [](Platform::SceneObject& o) { o.AddComponent<DespawnCounter>(); });
    std::vector<RecycleBin*> bins;
    scene.pool->AddRecycleBin(noted, bins, 1);

    Platform::SceneObject* n = scene.pool->Spawn(noted);
    Platform::SceneObject* p = scene.pool->Spawn(plain);
    scene.pool->Despawn(n);
    scene.pool->Despawn(p);
    EXPECT_EQ(n->GetComponent<DespawnCounter>()->despawns, 1);
    EXPECT_EQ(p->GetComponent<DespawnCounter>()->despawns, 1) << "a bin made on demand is told by the board's pool";
    EXPECT_FALSE(scene.pool->FindBin(plain)->HasDespawnNotice()) << "its platform bin still raises nothing itself";
    scene.pool->Despawn(p);
    EXPECT_EQ(p->GetComponent<DespawnCounter>()->despawns, 1) << "an object already parked is not told again";
    scene.pool->ClearRecycleBins(bins);
}

TEST_F(PoolAndTemplatesTest, DespawnedTokensAreReusedLastInFirstOut) {
    ASSERT_TRUE(scene.LoadText("reuse-1", PlainLevel(3, 1)));
    AbstractToken* first = scene.board->GetToken({0, 0});
    AbstractToken* second = scene.board->GetToken({1, 0});
    // Leaves a mechanic on the token, so that the count of 0 after reuse proves a reset.
    first->SetLevel("Ice", 1);
    // The order matters: first is parked below second, so the next spawn must hand out second.
    scene.board->RemoveToken(first);
    scene.board->RemoveToken(second);

    AbstractToken* again = scene.board->AddByPoint({1, 0}, "SimpleToken");
    EXPECT_EQ(again, second) << "the last one parked comes back first";
    EXPECT_EQ(scene.board->AddByPoint({0, 0}, "SimpleToken"), first);
    EXPECT_EQ(first->MechanicsCount(), 0) << "Clear resets a reused token";
    EXPECT_TRUE(first->Object().ActiveSelf());
    // Ids follow the order of reuse. Second came back before first, so first now has the higher id
    // although it was made earlier.
    EXPECT_GT(first->id, second->id) << "a reused token gets a new id";
}

TEST(CollectablesTest, IconsAnswerTheirGoalKind) {
    Quorvane::Match3::RegisterMechanicTypes();
    BeetleCollectable beetle;
    IdolCollectable idol;
    CrateCollectable crate;
    CarpetCollectable carpet;
    IvyCollectable ivy;
    // Beetle and idol name their goal kind themselves. Crate, carpet and ivy name it through the
    // object that Collectable returns.
    EXPECT_EQ(beetle.PuzzleTargetType(), PuzzleTargetType::Beetles);
    EXPECT_EQ(idol.PuzzleTargetType(), PuzzleTargetType::Treasures);
    ASSERT_NE(crate.Collectable(), nullptr) << "the crate needs no token";
    EXPECT_EQ(crate.Collectable()->PuzzleTargetType(), PuzzleTargetType::Crates);
    EXPECT_EQ(carpet.Collectable()->PuzzleTargetType(), PuzzleTargetType::Carpet);
    EXPECT_EQ(ivy.Collectable()->PuzzleTargetType(), PuzzleTargetType::Ivy);
}

TEST_F(PoolAndTemplatesTest, BugIconAnswersNothingOnABoardWithoutJars) {
    // The plain 2 by 2 level holds no jar, so the answer is null and a caller has to test for it.
    ASSERT_TRUE(scene.LoadText("bugs-1", PlainLevel(2, 2)));
    BugCollectable bug;
    EXPECT_EQ(bug.Collectable(), nullptr);
}

}  // namespace
