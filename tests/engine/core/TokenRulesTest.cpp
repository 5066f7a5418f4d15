// The token base rules, the colour token and the plain token.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/TokenMechanics.h"
#include "engine/mechanics/TopCoverMechanicNode.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;
using Platform::GridPoint;
using PopContext = Control::PopTokensHandler::PopContext;
using TokenSet = Utils::CollectionUtils::OrderedSet<AbstractToken*>;
using Mechanic::Cell::TopCoverMechanicNode;

// A piece that records its own neighbour reaction.
class ListeningToken : public AbstractToken {
    PLATFORM_TYPE(ListeningToken, AbstractToken, "CoreTest.ListeningToken")

public:
    // No test sets this back to 0, so callers read it just before the call under test and compare
    // the difference.
    int neighbourPops = 0;
    // Leaves the victim set untouched, so a token found in that set after BaseOnNeighbourPop was
    // put there by the base rules and not by this reaction.
    void OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>&) override { ++neighbourPops; }
};

class TokenRulesTest : public BoardSceneTest {
protected:
    // Points run from (0, 0) to (2, 2), with (1, 1) the only cell that has four neighbours. The
    // tests set no colours here, so those that depend on one write it themselves or read it from
    // the token.
    void SetUp() override { ASSERT_TRUE(scene.LoadText("tokens-1", PlainLevel(3, 3))); }
    // The covered points are static and outlive the scene. Left in place, a cover from one test
    // would make the token at the same point count as moving in the next.
    void TearDown() override { TopCoverMechanicNode::coveredPoints.Clear(); }
    AbstractToken* At(GridPoint p) { return scene.board->GetToken(p); }
    // Gives null when the point holds a piece that is not a SimpleToken, for example one put there
    // by Replace.
    SimpleToken* PlainAt(GridPoint p) { return dynamic_cast<SimpleToken*>(At(p)); }
    // Swaps the piece at p for a new one whose object carries a T component. The result is null
    // when the add fails or the piece is not a T.
    template <class T>
    T* Replace(GridPoint p) {
        // The old piece has to go first, because AddByPoint gives null for a point that is taken.
        scene.board->RemoveByPoint(p);
        // A static inside a function template exists once per T, so repeated calls for one type
        // share a single template object.
        static const Platform::ObjectTemplate templ(std::string(T::StaticType().name),
                                                    [](Platform::SceneObject& o) { o.AddComponent<T>(); });
        return dynamic_cast<T*>(scene.board->AddByPoint(p, templ, std::nullopt, nullptr));
    }
    // A new context for each call, with no flag set, stands for an ordinary match. Tests turn on
    // byTractor or byPickaxe on their own copy, so no flag carries over to the next pop.
    std::shared_ptr<PopContext> Match() { return std::make_shared<PopContext>(); }
};

// Pop only builds the sequence; its effects come while the scene advances. Snow goes from 1 to 0
// and the colour token event is raised once, yet the token stays on the board, because what
// happens at the end was settled while the snow was still there.
TEST_F(TokenRulesTest, OneSnowLayerTakesAMatchPopTheTokenStaysAndReacts) {
    AbstractToken* token = At({1, 1});
    token->SetLevel("Snow", 1);
    int ownPops = 0;
    // The event is shared by all tokens, so the handler adds 1 only when the popped token is the
    // one under test.
    Platform::ScopedSubscription<AbstractToken*> sub(M3Core::ColorTokenPoppedEvent,
                                                     [&](AbstractToken* t) { ownPops += t == token; });
    // The mark is set by hand so that the last expectation can show that the pop clears it.
    scene.board->MarkAsMoving(token, "pop");

    token->Pop(Match(), false, 0.0f);
    EXPECT_EQ((*token)["Snow"], 1) << "nothing happens while the pop is being built";
    scene.Advance(0.5f);
    EXPECT_EQ((*token)["Snow"], 0);
    EXPECT_EQ(ownPops, 1) << "the last layer gone, the snow lets the token's own pop run";
    EXPECT_EQ(At({1, 1}), token) << "removal was decided when the pop started, under snow";
    EXPECT_FALSE(token->IsMoving()) << "only its moving mark is cleared";
}

// With two layers of snow the token is removed in a single pop, which shows that byTractor passes
// over the overlay instead of taking one layer off.
TEST_F(TokenRulesTest, ATractorPopRemovesACoveredToken) {
    AbstractToken* token = At({1, 1});
    token->SetLevel("Snow", 2);
    int popped = 0;
    Platform::ScopedSubscription<AbstractToken*> sub(AbstractToken::TokenPoppedEvent,
                                                     [&](AbstractToken* t) { popped += t == token; });
    auto tractor = Match();
    tractor->byTractor = true;
    scene.board->MarkAsMoving(token, "pop");

    // The last argument is the start delay. After 0.1 s the 0.2 s delay is still running; at 0.6 s
    // both the delay and the removal are over.
    token->Pop(tractor, false, 0.2f);
    scene.Advance(0.1f);
    EXPECT_EQ(At({1, 1}), token) << "still waiting for its start delay";
    scene.Advance(0.5f);
    EXPECT_EQ(At({1, 1}), nullptr);
    EXPECT_EQ(popped, 1);
    // The pointer can still be used after the removal, because the object goes back to the pool
    // and is not destroyed.
    EXPECT_FALSE(scene.pool->IsSpawned(&token->Object()));
}

// RemoveFromModelByPop is called directly, with no sequence and no Advance, so both events have
// been raised by the time it returns. The argument true keeps the host on its cell and still
// clears its moving mark.
TEST_F(TokenRulesTest, TheHostOfANewBombRaisesThePopEventsButStays) {
    AbstractToken* host = At({0, 0});
    int removedByPop = 0, popped = 0;
    host->OnRemovedByPopEvent.Subscribe([&] { ++removedByPop; });
    Platform::ScopedSubscription<AbstractToken*> sub(AbstractToken::TokenPoppedEvent,
                                                     [&](AbstractToken* t) { popped += t == host; });
    scene.board->MarkAsMoving(host, "pop");
    host->RemoveFromModelByPop(true);
    EXPECT_EQ(removedByPop, 1);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(At({0, 0}), host);
    EXPECT_FALSE(host->IsMoving());
}

TEST_F(TokenRulesTest, ATokenUnderATopCoverCountsAsMoving) {
    AbstractToken* covered = At({1, 0});
    // Only the point is registered, with no cover object behind it. The token's answers below
    // follow from its point being in this set.
    TopCoverMechanicNode::coveredPoints.Add({1, 0});
    EXPECT_TRUE(covered->IsMoving());
    EXPECT_FALSE(covered->IsFree());
    EXPECT_FALSE(covered->IsReadyForMatching());
    EXPECT_TRUE(covered->IsFixed());
    EXPECT_FALSE(scene.board->movingTokens.Contains(covered)) << "the cover is not a moving mark";

    std::vector<AbstractToken*> reached;
    // The walk around (1, 1) starts at S, which is (1, 0), the covered token. N is (1, 2), since y
    // grows to the North.
    At({1, 1})->ApplyByMainDirections([&](AbstractToken* t) { reached.push_back(t); });
    EXPECT_EQ(reached, (std::vector<AbstractToken*>{At({2, 1}), At({1, 2}), At({0, 1})})) << "S skipped, then E, N, W";

    TokenSet victims;
    // (1, 1) is a direct neighbour of the covered token, so without the cover the pop would be put
    // to its overlays and subscribers.
    covered->BaseOnNeighbourPop(At({1, 1}), victims);
    EXPECT_TRUE(victims.Empty());
}

TEST_F(TokenRulesTest, ACrateIsHitByItsColourOrByAnyWhenPlain) {
    struct Case {
        TokenColor crate;
        TokenColor popped;
        bool hit;
    };
    for (const Case& c : {Case{TokenColor::All, TokenColor::Blue, true}, Case{TokenColor::Red, TokenColor::Red, true},
                          Case{TokenColor::Red, TokenColor::Blue, false}}) {
        // A new piece for each case; Replace takes the one from the case before off the cell
        // first.
        auto* listener = Replace<ListeningToken>({2, 2});
        ASSERT_NE(listener, nullptr);
        listener->SetLevel("Crate", 1);
        // The mechanic is looked up after SetLevel, which attaches it. Its colour is written
        // straight to the field, where All stands for a plain crate.
        dynamic_cast<CrateIntMechanic*>(listener->TryGetMechanic("Crate"))->_color = c.crate;
        auto* popped = PlainAt({1, 2});
        // SimplySetColor writes the colour as given. SetColor could swap it for another one when
        // the level does not use it, and the case would then check the wrong pair.
        popped->SimplySetColor(c.popped);
        TokenSet victims;
        const int before = listener->neighbourPops;  // pooled: the object keeps its count between uses
        listener->BaseOnNeighbourPop(popped, victims);
        EXPECT_EQ(victims.Contains(listener), c.hit)
            << static_cast<int>(c.crate) << " vs " << static_cast<int>(c.popped);
        EXPECT_EQ(listener->neighbourPops, before + 1) << "its own reaction runs either way";
    }
}

// A piece without a crate is hit only if a subscriber of its own event answers with success. The
// same call is made before and after subscribing, so the answer is the only difference.
TEST_F(TokenRulesTest, NeighbourHitAsksTheNeighbourPopEvent) {
    auto* listener = Replace<ListeningToken>({2, 2});
    TokenSet victims;
    listener->BaseOnNeighbourPop(At({1, 2}), victims);
    EXPECT_TRUE(victims.Empty());
    listener->NeighbourPopEvent.Subscribe([](M3Gravity::EventResponse& r) { r.success = true; });
    listener->BaseOnNeighbourPop(At({1, 2}), victims);
    EXPECT_TRUE(victims.Contains(listener));
}

TEST_F(TokenRulesTest, LoadArgsAttachesOnlyKnownOverlaysFromLevelIntegers) {
    AbstractToken* token = At({0, 2});
    JsonArgs args;
    // The key is the mechanic's name followed by "Level": "SnowLevel" with 2 gives the mechanic
    // "Snow" at level 2.
    args.ints.insert_or_assign("SnowLevel", 2);
    args.ints.insert_or_assign("DirtLevel", 1);
    args.ints.insert_or_assign("IceLevel", 0);
    token->LoadArgs(&args);
    EXPECT_EQ((*token)["Snow"], 2);
    EXPECT_FALSE(token->ContainsMechanic("Dirt")) << "dirt is not attached by its level integer";
    EXPECT_FALSE(token->ContainsMechanic("Ice")) << "a level of 0 attaches nothing";

    JsonArgs named;
    named.mechArgs.insert_or_assign("Dirt", JsonIntMap{{"level", 1}});
    token->LoadArgs(&named);
    EXPECT_EQ((*token)["Dirt"], 1) << "mechArgs names it";
    // The second load names only Dirt, and Snow from the first load is still there: loading adds
    // to the mechanics, which keep the order they were attached in.
    EXPECT_EQ(token->_mechanics.keys(), (std::vector<std::string>{"Snow", "Dirt"}));

    // Null arguments are accepted and leave the mechanics as they are.
    token->LoadArgs(nullptr);
    EXPECT_EQ((*token)["Snow"], 2);
}

TEST_F(TokenRulesTest, ToJsonWritesNoArgsWithoutMechanics) {
    auto* empty = scene.board->AddByPoint({0, 0}, "EmptyToken");
    EXPECT_EQ(empty, nullptr) << "the point is taken";
    scene.board->RemoveByPoint({0, 0});
    empty = scene.board->AddByPoint({0, 0}, "EmptyToken");
    ASSERT_NE(empty, nullptr);
    JsonToken record = empty->ToJson();
    EXPECT_EQ(record.name, "EmptyToken");
    // A piece without a colour is written as 0, and its args are absent, not an empty record.
    EXPECT_EQ(record.color, 0);
    EXPECT_FALSE(record.args.has_value());

    SimpleToken* plain = PlainAt({1, 0});
    // Ice at level 1 comes out as "IceLevel" 1, the same kind of key that LoadArgs reads, so a
    // written overlay can be loaded again.
    plain->SetLevel("Ice", 1);
    record = plain->ToJson();
    EXPECT_EQ(record.x, 1);
    EXPECT_EQ(record.color, static_cast<int>(plain->Color()));
    ASSERT_TRUE(record.args.has_value());
    EXPECT_EQ(record.args->ints.at("IceLevel"), 1);
}

// No colours are set, so a line is found by the kind of the pieces alone.
TEST_F(TokenRulesTest, M3NeighboursPreferNorth) {
    // (0, 0) has plain pairs to the North and to the East.
    auto line = At({0, 0})->GetM3Neighbours();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, (std::vector<GridPoint>{{0, 0}, {0, 1}, {0, 2}}));
    // Breaks the North pair (0, 1), (0, 2), which leaves the East pair (1, 0), (2, 0).
    Replace<ListeningToken>({0, 2});
    line = At({0, 0})->GetM3Neighbours();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(*line, (std::vector<GridPoint>{{0, 0}, {1, 0}, {2, 0}}));
    // The piece just replaced at (0, 2) lies diagonally to (1, 1), so all four direct neighbours
    // are still plain.
    EXPECT_EQ(At({1, 1})->GetNeighbourResults().size(), 4u);
    Replace<ListeningToken>({1, 2});
    const auto results = At({1, 1})->GetNeighbourResults();
    ASSERT_EQ(results.size(), 3u) << "one neighbour is not a plain token";
    EXPECT_EQ(results[0].direction, GridPoint::E) << "North, East, South, West, skipping the North piece";
}

TEST_F(TokenRulesTest, ColourWritesKeepTheLevelsColours) {
    SimpleToken* token = PlainAt({1, 1});
    scene.core->colors = 4;  // Blue, Green, Purple, Red
    std::set<TokenColor> seen;
    // Yellow is not among the four colours, so each write draws one of them. If they are equally
    // likely, the chance that 60 draws miss one is about 1 in 8 million.
    for (int i = 0; i < 60; ++i) {
        token->SetColor(TokenColor::Yellow);
        seen.insert(token->Color());
    }
    EXPECT_EQ(seen, (std::set<TokenColor>{TokenColor::Blue, TokenColor::Green, TokenColor::Purple, TokenColor::Red}));
    token->SetColor(TokenColor::Red);
    EXPECT_EQ(token->Color(), TokenColor::Red);
    // All is no colour of the level either, but it does not draw a new one: the token keeps Red.
    token->SetColor(TokenColor::All);
    EXPECT_EQ(token->Color(), TokenColor::Red);
    token->SimplySetColor(TokenColor::All);
    EXPECT_EQ(token->Color(), TokenColor::All) << "goal icons keep what they are given";
    EXPECT_EQ(token->GetIndexOfColor(), -1);
}

// With one colour in the level the random draw has a known result, so Blue proves that the
// document's Red was ignored. The flag of the call or loadColors on the core is enough by itself
// to let the document's colour through.
TEST_F(TokenRulesTest, InitColorUsesTheDocumentColourOnlyWhenAsked) {
    SimpleToken* token = PlainAt({1, 1});
    scene.core->colors = 1;  // the random colour can only be Blue
    scene.core->loadColors = false;
    token->InitColor(TokenColor::Red, false);
    EXPECT_EQ(token->Color(), TokenColor::Blue);
    scene.core->colors = 4;
    token->InitColor(TokenColor::Red, true);
    EXPECT_EQ(token->Color(), TokenColor::Red);
    scene.core->loadColors = true;
    token->InitColor(TokenColor::Purple, false);
    EXPECT_EQ(token->Color(), TokenColor::Purple);
}

TEST_F(TokenRulesTest, OneDirtLayerResistsBombsAndThePickaxe) {
    SimpleToken* dirty = PlainAt({1, 1});
    dirty->SetLevel("Dirt", 1);
    auto pickaxe = Match();
    pickaxe->byPickaxe = true;
    // CanBeRemovedByThisPop and OnPop judge by the assigned context, so it has to be set before
    // either is asked.
    dirty->AssignPopContext(pickaxe);
    EXPECT_FALSE(dirty->CanBeRemovedByThisPop());
    dirty->AssignPopContext(Match());
    EXPECT_TRUE(dirty->CanBeRemovedByThisPop());
    // The ordinary match context is still assigned; only the second layer changes the answer from
    // yes to no.
    dirty->SetLevel("Dirt", 2);
    EXPECT_FALSE(dirty->CanBeRemovedByThisPop());

    dirty->SetLevel("Dirt", 1);
    auto marked = Match();
    // This entry in the context makes OnPop leave the dirt alone. With a context that lacks it,
    // the same call takes the layer from 1 to 0.
    marked->events.Add("dirtMarkedAllMatchedTokens");
    dirty->AssignPopContext(marked);
    dirty->OnPop();
    EXPECT_EQ((*dirty)["Dirt"], 1);
    dirty->AssignPopContext(Match());
    dirty->OnPop();
    EXPECT_EQ((*dirty)["Dirt"], 0);
}

TEST_F(TokenRulesTest, StopCollectableKeepsATokenFromItsGoal) {
    auto goal = PuzzleTargetInst::NewByType(PuzzleTargetType::CollectTokens, 1);
    SimpleToken* token = PlainAt({1, 1});
    // The goal takes the token's own colour, since the fill decides which one that is.
    goal->tokenColor = token->Color();
    scene.core->targets.push_back(goal);
    EXPECT_EQ(token->GetCollectableTarget(), goal);
    auto sub = SimpleToken::StopCollectableEvent.Subscribe(
        [](SimpleToken*, M3Gravity::EventResponse& r) { r.success = true; });
    EXPECT_EQ(token->GetCollectableTarget(), nullptr);
    // The event is static, so a handler left on it would go on stopping collection in later tests.
    SimpleToken::StopCollectableEvent.Unsubscribe(sub);
}

}  // namespace
