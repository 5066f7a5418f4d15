// The overlays' per-move rules on small boards: the move event only for the player's pops (several times in one
// move), beetles hopping every second move and their spawner, dirt spreading and spoiling collect goals, flashers
// recolouring once the board settles, and ducks acting inside the move event itself.
#include <gtest/gtest.h>

#include <set>

#include "OverlayScene.h"
#include "engine/core/PopContext.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/BeetleIntMechanic.h"
#include "engine/mechanics/BeetleMechanicNode.h"
#include "engine/mechanics/DirtIntMechanic.h"
#include "engine/mechanics/DirtMechanicNode.h"
#include "engine/mechanics/FlasherBehaviour.h"
#include "engine/mechanics/FlasherIntMechanic.h"
#include "engine/mechanics/FlasherMechanicNode.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/mechanics/RubberDuckMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/random/EngineRandom.h"

namespace MechanicsTest {
namespace {

using PerMoveRulesTest = OverlaySceneTest;

// One completed player move, then the board settles and the queued mechanics act.
void CompletedMove(OverlayScene& s) {
    // The move is completed directly, without a pop, so no token leaves the board and only the
    // per-move rules act. A failed ASSERT in here returns from this helper alone; the calling test
    // runs on.
    M3Core::OnMoveCompleted();
    ASSERT_TRUE(s.scene.Settle());
}

// Gives null for an empty cell or a token without a duck mechanic. The tests use the result
// unchecked, so set the "RubberDuck" level on the pad first.
M3::RubberDuckIntMechanic* DuckAt(OverlayScene& s, GridPoint p) {
    return s.MechanicOf<M3::RubberDuckIntMechanic>(p, "RubberDuck");
}

// Each call makes a new record. Two prizes of the same kind are therefore different pointers,
// which matters wherever the node's prize set is searched by pointer.
std::shared_ptr<M3::JsonToken> Prize(const std::string& kind) {
    auto record = std::make_shared<M3::JsonToken>();
    record->name = kind;
    return record;
}

// ---- the move event ------------------------------------------------------------------------------------------

TEST_F(PerMoveRulesTest, DucksActInsideTheMoveEventWhileBeetlesWaitForTheBoardToSettle) {
    s.Board({"BGPRYB", "GPRYBG", "LYBGPL"});
    AbstractToken* from = s.At({0, 0});
    from->SetLevel("RubberDuck", 1);
    // Duck and beetle are both put one move short of their hop, so the single player pop below
    // makes both due and shows which acts first.
    DuckAt(s, {0, 0})->moves = 1;
    AbstractToken* bug = s.At({2, 2});
    bug->SetLevel("Beetle", 1);
    s.MechanicOf<M3::BeetleIntMechanic>({2, 2}, "Beetle")->_counter = 1;
    // Writing a beetle level brings in a default limit of 3. With the limit at 1 the one beetle
    // fills the field, so a count of 1 at the end means it hopped and was neither lost nor joined
    // by another.
    s.Setting("Beetle", "maxOnField", 1);  // the spawner stays put

    bool seen = false;
    // The watcher subscribes after the duck was set up and expects to find the hop already done,
    // so it has to stay below those lines.
    Platform::ScopedSubscription<const std::string&> watch(M3Core::MoveCompletedEvent, [&](const std::string& text) {
        seen = true;
        EXPECT_EQ(text, "VOID");
        EXPECT_EQ((*s.At({5, 0}))["RubberDuck"], 1) << "the duck has hopped already";
        EXPECT_EQ((*bug)["Beetle"], 1) << "the beetle is only queued";
    });
    s.PopCells({{3, 1}, {4, 1}}, nullptr, false, true);
    ASSERT_TRUE(s.scene.Settle());
    // Without this check the expectations inside the handler would pass silently if the event
    // never fired.
    EXPECT_TRUE(seen);
    EXPECT_EQ((*from)["RubberDuck"], 0);
    EXPECT_EQ(s.CountWith("Beetle"), 1);
    EXPECT_EQ((*bug)["Beetle"], 0) << "it hopped once the board settled";
}

TEST_F(PerMoveRulesTest, OnlyThePlayersPopsCompleteAMoveAndOneMoveMayCompleteTwice) {
    s.Board({"BGPRYB", "GPRYBG", "LYBGPL"});
    s.At({0, 0})->SetLevel("RubberDuck", 1);
    // byPlayer is false by default in PopCells, which is what makes this a cascade's pop: nothing
    // is completed and the duck's count stays at 0.
    s.PopCells({{2, 2}});  // a cascade's pop
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.movesCompleted, 0);
    EXPECT_EQ(DuckAt(s, {0, 0})->moves, 0);

    // Two requests of one move, both the player's: the event fires twice and the duck counts twice, so it hops.
    s.PopCells({{2, 2}}, nullptr, false, true);
    s.PopCells({{4, 2}}, nullptr, false, true);
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(s.movesCompleted, 2);
    // The duck's count goes 0, 1, 2 within the one settling, and (5, 0) is the only other pad it
    // can hop to.
    EXPECT_EQ((*s.At({0, 0}))["RubberDuck"], 0);
    EXPECT_EQ((*s.At({5, 0}))["RubberDuck"], 1);
}

// ---- beetles -------------------------------------------------------------------------------------------------

TEST_F(PerMoveRulesTest, ABeetleHopsEverySecondMoveToTheNearestPlainToken) {
    // Around (2, 2) the ring at distance 1 holds no plain token; distance 2 does.
    s.Board({"BGPRY", "GEEEB", "REBEP", "YEEEG", "PRYBG"});
    M3::BeetleMechanicNode::Instance();
    s.At({2, 2})->SetLevel("Beetle", 1);
    s.Setting("Beetle", "maxOnField", 1);  // the spawner stays put
    CompletedMove(s);
    EXPECT_EQ((*s.At({2, 2}))["Beetle"], 1) << "no hop after the first move";
    CompletedMove(s);
    EXPECT_EQ((*s.At({2, 2}))["Beetle"], 0);
    ASSERT_EQ(s.CountWith("Beetle"), 1);
    // Distance is the larger of the two offsets, so the ring is a square: (0, 3) gives max(2, 1) =
    // 2, the same as the corner (0, 0). The placeholders fill the whole ring at distance 1.
    for (const auto& [p, t] : s.scene.board->Tokens())
        if ((*t)["Beetle"] > 0) EXPECT_EQ(std::max(std::abs(p.x - 2), std::abs(p.y - 2)), 2) << p.ToString();
}

TEST_F(PerMoveRulesTest, ABeetleWithNowhereToGoWaitsAndTriesAfterTheNextMove) {
    s.Board({"EEE", "EBE", "EEE"});
    M3::BeetleMechanicNode::Instance();
    s.At({1, 1})->SetLevel("Beetle", 1);
    s.Setting("Beetle", "maxOnField", 1);  // the spawner stays put
    auto* beetle = s.MechanicOf<M3::BeetleIntMechanic>({1, 1}, "Beetle");
    CompletedMove(s);
    CompletedMove(s);
    EXPECT_EQ((*s.At({1, 1}))["Beetle"], 1);
    // A failed hop does not restart the wait. With the counter left at 2 the beetle is still due,
    // so the very next move is enough once a cell opens up.
    EXPECT_EQ(beetle->_counter, 2) << "the counter keeps its value";
    // The placeholder has to be removed before a plain token can stand in its cell. This red token
    // becomes the only possible target, which makes the hop predictable.
    s.scene.board->RemoveByPoint({0, 0});
    s.Place({0, 0}, 'R');
    CompletedMove(s);
    EXPECT_EQ((*s.At({0, 0}))["Beetle"], 1);
    // The pointer still refers to the mechanic of the token the beetle left; that one's counter is
    // reset by the hop.
    EXPECT_EQ(beetle->_counter, 0);
}

TEST_F(PerMoveRulesTest, ACollectedBeetleDoesNotHopBackFromTheTokenItLeftWith) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    M3::BeetleMechanicNode::Instance();
    s.AddGoal(PuzzleTargetType::Beetles, 5);
    AbstractToken* token = s.At({2, 1});
    token->SetLevel("Beetle", 1);
    // One move short of a hop, so the next completed move queues this beetle. Otherwise the test
    // would pass without a hop ever being due.
    s.MechanicOf<M3::BeetleIntMechanic>({2, 1}, "Beetle")->_counter = 1;
    M3Core::OnMoveCompleted();
    // The setting goes after the move but before the board settles. With it in place the spawner
    // could add a beetle, and the final count of 0 would say nothing about the hop.
    s.Core().Mechanics.erase("Beetle");  // no spawner
    // Popped after it was queued: the token leaves the board before the board settles and the queue runs.
    token->OnRemovedByPopEvent.Raise();
    // The two halves of a pop are done by hand: the event collects the beetle for the goal, and
    // this takes the token out of the board's model while the queued hop is still waiting.
    s.scene.board->RemoveTokenFromModel(token);
    ASSERT_TRUE(s.scene.Settle());
    EXPECT_EQ(s.Counted(PuzzleTargetType::Beetles), 1);
    EXPECT_EQ(s.CountWith("Beetle"), 0) << "no beetle hops off a token that has left the board";
}

// The goal is 5 and the field limit 3. GoalNearlyMet shows the second bound: with 3 collected only
// 2 are still needed, and 2 are on the field, so none is added although the limit has room.
TEST_F(PerMoveRulesTest, TheBeetleSpawnerStaysWithinTheFieldAndWhatTheGoalStillNeeds) {
    struct Case {
        const char* name;
        bool setting;
        bool goal;
        int collected;
        int onField;
        int expected;
    } cases[] = {
        {"SpawnsOne", true, true, 0, 1, 2}, {"FieldFull", true, true, 2, 3, 3},  {"GoalNearlyMet", true, true, 3, 2, 2},
        {"NoGoal", true, false, 0, 1, 1},   {"NoSetting", false, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Board({"BGPRY", "GPRYB", "RYBGP"});
        s.Core().targets.clear();
        if (c.goal) s.AddGoal(PuzzleTargetType::Beetles, 5);
        const GridPoint spots[] = {{0, 0}, {2, 0}, {4, 0}};
        for (int i = 0; i < c.onField; ++i) s.At(spots[i])->SetLevel("Beetle", 1);
        // Writing a beetle level adds the goal and the setting when they are absent. Both are
        // therefore taken out again after the beetles are placed, and the setting is put back only
        // for the cases that want it.
        if (!c.goal) s.Core().targets.clear();
        s.Core().Mechanics.erase("Beetle");
        if (c.setting) s.Setting("Beetle", "maxOnField", 3);
        if (c.collected) s.Core().PuzzleValues()->IncTarget(PuzzleTargetType::Beetles, TokenColor::All, c.collected);
        // The spawner is run directly, once and without a move, so no beetle hops and at most one
        // can be added.
        M3::BeetleMechanicNode::Instance()->Activate();
        EXPECT_EQ(s.CountWith("Beetle"), c.expected);
    }
}

TEST_F(PerMoveRulesTest, APuzzleThatShowsBeetlesGetsTheirGoalAndSetting) {
    s.Board({"BGP", "GPR"});
    // Goal and setting are emptied first, so whatever is found afterwards was added by the level
    // write.
    s.Core().targets.clear();
    s.Core().Mechanics.clear();
    s.At({0, 0})->SetLevel("Beetle", 1);
    ASSERT_EQ(s.Core().targets.size(), 1u);
    EXPECT_EQ(s.Core().targets[0]->Type(), PuzzleTargetType::Beetles);
    EXPECT_EQ(s.Core().targets[0]->amount, 5);
    EXPECT_EQ(s.Core().GetMechanicValue("Beetle", "maxOnField"), 3);
    // The limit is moved off its default of 3 so that a second beetle overwriting it would be
    // noticed.
    s.Core().Mechanics["Beetle"]->Values.insert_or_assign("maxOnField", 1);
    s.At({1, 0})->SetLevel("Beetle", 1);
    EXPECT_EQ(s.Core().targets.size(), 1u) << "one goal";
    EXPECT_EQ(s.Core().GetMechanicValue("Beetle", "maxOnField"), 1) << "an existing setting stays";
}

// ---- dirt ----------------------------------------------------------------------------------------------------

TEST_F(PerMoveRulesTest, OneDirtyTokenSpoilsItsWholeMatch) {
    for (bool dirty : {true, false}) {
        SCOPED_TRACE(dirty ? "dirty" : "clean");
        s.Board({"BGPRY", "GRRRB", "RYBGP"});
        M3::DirtMechanicNode::Instance();
        s.Core().targets.clear();
        s.AddGoal(PuzzleTargetType::CollectTokens, 10, TokenColor::Red);
        if (dirty) s.At({2, 1})->SetLevel("Dirt", 1);
        // The tokens are remembered before the pop because the refill puts others into the same
        // cells; the later checks compare these pointers.
        std::vector<AbstractToken*> run{s.At({1, 1}), s.At({2, 1}), s.At({3, 1})};
        auto request = s.PopCells({{1, 1}, {2, 1}, {3, 1}});
        // PopTokens has returned but the scene has not advanced, so the popped tokens can still be
        // read. The dirt must have reached all three by now.
        for (AbstractToken* t : run) EXPECT_EQ((*t)["Dirt"], dirty ? 1 : 0) << "spread before the pops";
        EXPECT_EQ(request->events.Contains("dirtMarkedAllMatchedTokens"), dirty);
        ASSERT_TRUE(s.scene.Settle());
        for (int x = 1; x <= 3; ++x) EXPECT_NE(s.At({x, 1}), run[static_cast<std::size_t>(x - 1)]) << "all removed";
        // The whole run leaves the board in both cases, but a dirty match counts 0 of its 3 reds
        // towards the goal.
        EXPECT_EQ(s.Core().PuzzleValues()->GetValue(PuzzleTargetType::CollectTokens, TokenColor::Red), dirty ? 0 : 3);
    }
}

TEST_F(PerMoveRulesTest, BombsAndThePickaxeWashDirtOffAndSpreadNone) {
    for (bool pickaxe : {false, true}) {
        SCOPED_TRACE(pickaxe ? "pickaxe" : "bomb");
        s.Board({"BGPRY", "GRRRB", "4YBGP"});
        M3::DirtMechanicNode::Instance();
        AbstractToken* dirty = s.At({2, 1});
        dirty->SetLevel("Dirt", 1);
        AbstractToken* clean = s.At({3, 1});
        // The request is built by hand because PopCells pops at once and has no way to set
        // byPickaxe. The bomb case is marked by its host, the '4' at (0, 0), and the pickaxe case
        // has no host.
        auto request = s.Request({{2, 1}, {3, 1}}, pickaxe ? nullptr : s.At({0, 0}));
        request->byPickaxe = pickaxe;
        s.pop->PopTokens(request);
        EXPECT_EQ((*clean)["Dirt"], 0) << "no spread";
        ASSERT_TRUE(s.scene.Settle());
        // Dirt takes the hit in place of its token: this one survives washed, while its clean
        // neighbour in the same request is removed.
        EXPECT_EQ(s.At({2, 1}), dirty) << "the dirty token stays";
        EXPECT_EQ((*dirty)["Dirt"], 0) << "and is clean";
        EXPECT_NE(s.At({3, 1}), clean) << "the clean one goes as usual";
    }
}

TEST_F(PerMoveRulesTest, RefillTokensOfTheCollectColourArriveDirtyByTheSettingsWeight) {
    s.Board({"BGP", "GPR"});
    M3::DirtMechanicNode::Instance();
    // Plays a refill many times over with one token: the dirt is cleared, the colour set and the
    // refill hook called by hand. The level is 0 or 1, so the sum is the number of times it came
    // dirty.
    auto dirtiedOf = [&](TokenColor color, int tries) {
        int dirty = 0;
        for (int i = 0; i < tries; ++i) {
            auto* token = dynamic_cast<M3::SimpleToken*>(s.At({0, 0}));
            token->SetLevel("Dirt", 0);
            token->SimplySetColor(color);
            s.Core().OnTopTokenAdded("SimpleToken", token);
            dirty += (*token)["Dirt"];
        }
        return dirty;
    };
    s.Core().targets.clear();
    s.AddGoal(PuzzleTargetType::CollectTokens, 10, TokenColor::Blue);
    // A matching collect goal alone is not enough; without the "Dirt" setting no refill comes
    // dirty.
    EXPECT_EQ(dirtiedOf(TokenColor::Blue, 50), 0) << "no setting";
    s.Setting("Dirt", "freq", 5);
    Platform::Random::Seed(3);
    // One in three of 600 is about 200, and the bounds of 120 and 280 leave wide room around it.
    // The seed above keeps the run repeatable.
    const int blue = dirtiedOf(TokenColor::Blue, 600);
    EXPECT_GT(blue, 120) << "about one in three";
    EXPECT_LT(blue, 280);
    EXPECT_EQ(dirtiedOf(TokenColor::Red, 50), 0) << "other colours stay clean";
    s.Core().targets.clear();
    // The capture starts only now, so the entries come from the two tries below: two tries without
    // a goal give two warnings, not one for the whole board.
    Platform::LogCapture log;
    EXPECT_EQ(dirtiedOf(TokenColor::Blue, 2), 0);
    EXPECT_EQ(log.Entries().size(), 2u) << "one warning per refill token without a collect goal";
}

TEST_F(PerMoveRulesTest, DirtLoadedFromTheFileTakesTheFilesColour) {
    s.Board({"BGP", "GPR"});
    // The puzzle is copied and given a yellow record for (1, 0), since the colour is looked up in
    // the document by the token's cell; the args carry only the level.
    auto document = std::make_shared<M3::NewPuzzleJson>(*s.Core().Puzzle());
    M3::JsonToken record;
    record.x = 1;
    record.y = 0;
    record.color = static_cast<int>(TokenColor::Yellow);
    document->tokens.push_back(record);
    s.Core().SetPuzzle(document);
    M3::JsonArgs args("Dirt", M3::JsonIntMap{{"level", 1}});
    AbstractToken* fromFile = s.At({1, 0});
    fromFile->SetColor(TokenColor::Red);
    fromFile->LoadArgs(&args);
    EXPECT_EQ(fromFile->Color(), TokenColor::Yellow);
    fromFile->SetLevel("Dirt", 0);
    fromFile->SetColor(TokenColor::Red);
    // The dirt and colour are set back so that this call is the only difference from the first
    // load. With it, the same args leave the token red although the document still says yellow.
    fromFile->ModifiedByInsertTokenCommand();
    fromFile->LoadArgs(&args);
    EXPECT_EQ(fromFile->Color(), TokenColor::Red) << "the editor's insert keeps its colour";
}

// ---- flashers ------------------------------------------------------------------------------------------------

TEST_F(PerMoveRulesTest, AFlasherTakesAnotherColourOnceTheBoardSettlesAndIsCheckedForAMatch) {
    s.Board({"BGPRY", "GPRYB", "BRBGP"});
    AbstractToken* flasher = s.At({1, 0});
    flasher->SetLevel("Flasher", 1);
    for (TokenColor c : {TokenColor::Green, TokenColor::Purple, TokenColor::Yellow}) s.Core().SetColorWeight(c, 0);
    M3Core::OnMoveCompleted();
    // The move only queues the flasher. A change made at once would show here, before Settle is
    // called.
    EXPECT_EQ(flasher->Color(), TokenColor::Red) << "not before the board settles";
    ASSERT_TRUE(s.scene.Settle());
    // Red is its own colour and three more are disabled: blue lines up three and the run pops.
    EXPECT_NE(s.At({1, 0}), flasher);
    EXPECT_GE(s.pops.size(), 1u);
}

TEST_F(PerMoveRulesTest, AFlasherNeverTakesItsOwnOrADisabledColour) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* flasher = s.At({2, 1});
    flasher->SetLevel("Flasher", 1);
    s.Core().SetColorWeight(TokenColor::Green, 0);
    Platform::Random::Seed(5);
    for (int move = 0; move < 20; ++move) {
        const TokenColor before = flasher->Color();
        CompletedMove(s);
        // A new colour can complete a match and take the flasher off the board. Another token then
        // stands in the cell, and the old one has nothing more to show.
        if (s.At({2, 1}) != flasher) break;
        EXPECT_NE(flasher->Color(), before);
        EXPECT_NE(flasher->Color(), TokenColor::Green);
    }
}

TEST_F(PerMoveRulesTest, AFlasherWhoseTokenLeftItsCellDoesNothing) {
    s.Board({"BGPRY", "GPRYB", "RYBGP"});
    AbstractToken* flasher = s.At({2, 1});
    flasher->SetLevel("Flasher", 1);
    auto* behaviour = flasher->parts.at("flasher")->GetComponent<M3::FlasherBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->HostToken.Get(), flasher);
    const TokenColor before = flasher->Color();
    // The token leaves the board's model but can still be read through the pointer, so the colour
    // can be compared after the behaviour is run directly.
    s.scene.board->RemoveTokenFromModel(flasher);
    behaviour->Activate();
    EXPECT_EQ(flasher->Color(), before);
}

TEST_F(PerMoveRulesTest, FlasherRefillWeightsAndTheirLevels) {
    s.Board({"BGP", "GPR"});
    s.Setting("Flasher", "freq", 5);
    EXPECT_EQ(M3::FlasherMechanicNode::GetFlasherWeight(1), 5);
    // Level 1 weighs the setting itself, 5, and level 0 weighs 5 + 5 * 10 = 55. A bare refill thus
    // weighs eleven times as much as a flasher, whatever the setting is.
    EXPECT_EQ(M3::FlasherMechanicNode::GetFlasherWeight(0), 5 + 5 * 10);
    try {
        M3::FlasherMechanicNode::GetFlasherWeight(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        // rfind with position 0 tests for a prefix: the message has to begin with the name of the
        // bad argument. FAIL above is reached only if nothing was thrown.
        EXPECT_EQ(std::string(e.what()).rfind("flasherLevel", 0), 0u) << e.what();
    }
    s.scene.board->RemoveByPoint({0, 1});
    AbstractToken* cone = s.scene.board->AddByPoint({0, 1}, "ConeToken");
    ASSERT_NE(cone, nullptr);
    // The cone is tried by both ways a flasher can arrive, first by loaded args and then as a
    // refill, and must refuse both.
    M3::JsonArgs args;
    args.ints.insert_or_assign("FlasherLevel", 1);
    cone->LoadArgs(&args);
    EXPECT_EQ((*cone)["Flasher"], 0) << "a colourless piece takes no flasher";
    M3::FlasherMechanicNode::TryAddFlasher("ConeToken", cone);
    EXPECT_EQ((*cone)["Flasher"], 0);
    s.Core().Mechanics.erase("Flasher");
    AbstractToken* plain = s.At({1, 0});
    // Whether a refill becomes a flasher is drawn at random, so one try could miss by luck; thirty
    // make a wrong result show.
    for (int i = 0; i < 30; ++i) M3::FlasherMechanicNode::TryAddFlasher("SimpleToken", plain);
    EXPECT_EQ((*plain)["Flasher"], 0) << "without the setting no refill is a flasher";
}

TEST_F(PerMoveRulesTest, RemovingAnEditorSettingClearsItsOverlayFromTheBoard) {
    s.Board({"BGP", "GPR"});
    s.At({0, 0})->SetLevel("Flasher", 1);
    s.At({1, 0})->SetLevel("Dirt", 1);
    // TryInit makes sure the settings exist, because the at() calls below throw on a key that is
    // not there.
    M3::FlasherIntMechanic::TryInit();
    M3::DirtIntMechanic::TryInit();
    s.Core().Mechanics.at("Flasher")->OnRemove();
    s.Core().Mechanics.at("Dirt")->OnRemove();
    EXPECT_EQ(s.CountWith("Flasher"), 0);
    EXPECT_EQ(s.CountWith("Dirt"), 0);
    // This token never had dirt. Clearing writes level 0 to the tokens without looking for the
    // mark first, so afterwards even it carries the mechanic.
    EXPECT_TRUE(s.At({2, 1})->ContainsMechanic("Dirt")) << "writing the level attaches a level-0 mark";
}

// ---- rubber ducks --------------------------------------------------------------------------------------------

TEST_F(PerMoveRulesTest, AReleasedDuckWithoutAReadyPlainTokenLeavesWithoutItsPrize) {
    s.Board({"EEE", "ELE", "EEE"});
    s.At({1, 1})->SetLevel("RubberDuck", 1);
    DuckAt(s, {1, 1})->SetJsonToken(Prize("ConeToken"), false);
    // OnPop returns false here, where the duck is let go, and true in the next test, where a duck
    // still appearing stays on its pad.
    EXPECT_FALSE(DuckAt(s, {1, 1})->OnPop());
    EXPECT_EQ((*s.At({1, 1}))["RubberDuck"], 0);
    EXPECT_EQ(s.CountKind("ConeToken"), 0);
}

TEST_F(PerMoveRulesTest, ADuckStillAppearingIgnoresPopsAndMoves) {
    s.Board({"BGPRYB", "GPRYBG", "LYBGPL"});
    s.At({0, 0})->SetLevel("RubberDuck", 1);
    auto* duck = DuckAt(s, {0, 0});
    duck->Appear();
    EXPECT_TRUE(duck->IsShowing());
    EXPECT_TRUE(duck->OnPop());
    // The handler is called directly while the duck is still showing. A move in that time is
    // dropped, not saved up, so the count is still 0 once the duck is ready.
    duck->OnMoveCompleted("VOID");
    EXPECT_EQ(duck->moves, 0) << "the move is not counted";
    s.scene.Advance(0.6f);
    EXPECT_FALSE(duck->IsShowing());
    EXPECT_EQ((*s.At({0, 0}))["RubberDuck"], 1);
}

TEST_F(PerMoveRulesTest, ADuckHopsEverySecondMoveOnlyToEmptyPads) {
    s.Board({"BGPRYB", "GPRYBG", "LYLGPL"});
    s.At({0, 0})->SetLevel("RubberDuck", 1);
    s.At({2, 0})->SetLevel("RubberDuck", 1);
    M3Core::OnMoveCompleted();
    EXPECT_EQ((*s.At({0, 0}))["RubberDuck"], 1);
    M3Core::OnMoveCompleted();
    // Both hop: the first takes the only empty pad, the second finds the pad it just left.
    EXPECT_EQ(s.CountWith("RubberDuck"), 2);
    // The three pads are summed because two ducks share them: whichever hops first, both must
    // still be there and none may be lost or doubled.
    EXPECT_EQ((*s.At({5, 0}))["RubberDuck"] + (*s.At({0, 0}))["RubberDuck"] + (*s.At({2, 0}))["RubberDuck"], 2);

    s.Board({"BGPRYB", "GPRYBG", "LYLGPB"});
    s.At({0, 0})->SetLevel("RubberDuck", 1);
    s.At({2, 0})->SetLevel("RubberDuck", 1);
    M3Core::OnMoveCompleted();
    M3Core::OnMoveCompleted();
    EXPECT_EQ((*s.At({0, 0}))["RubberDuck"], 1) << "no empty pad: the duck stays";
    // A duck that cannot hop starts counting from 0 again and waits two more moves, unlike a
    // beetle, which keeps its count and tries on the next move.
    EXPECT_EQ(DuckAt(s, {0, 0})->moves, 0) << "and its count restarts";
}

TEST_F(PerMoveRulesTest, TheDuckSpawnerPutsANewDuckOnTheThirdMoveBelowTheLimit) {
    s.Board({"BGPRYB", "GPRYBG", "LYLGPL"});
    s.Setting("RubberDuck", "maxOnField", 2);
    s.At({0, 0})->SetLevel("RubberDuck", 1);
    DuckAt(s, {0, 0})->SetJsonToken(Prize("BombMatch5"), false);
    auto* node = M3::RubberDuckMechanicNode::Instance();
    // The set is emptied and the prize registered by hand, so it holds just the one prize,
    // whatever earlier steps put in.
    node->tokens.clear();
    node->RegisterToken(DuckAt(s, {0, 0})->jsonToken);
    // The node's handler is called directly instead of raising the event, so the ducks do not
    // count these moves and none hops during the test.
    auto spawnMove = [&] { node->M3CoreOnMoveCompletedEvent("VOID"); };
    spawnMove();
    spawnMove();
    EXPECT_EQ(s.CountWith("RubberDuck"), 1);
    spawnMove();
    ASSERT_EQ(s.CountWith("RubberDuck"), 2);
    for (const auto& [p, t] : s.scene.board->Tokens())
        if ((*t)["RubberDuck"] > 0) EXPECT_EQ(DuckAt(s, p)->jsonToken->KindName(), "BombMatch5") << "a prize seen";
    // Five further moves would be enough for another duck, which comes on every third, if they
    // counted while two ducks fill the limit of 2.
    for (int i = 0; i < 5; ++i) spawnMove();
    EXPECT_EQ(s.CountWith("RubberDuck"), 2);
    EXPECT_EQ(node->moves, 0) << "no move counts while the field is full";

    // With no prize to draw from, the node falls back to a match-4 bomb.
    node->tokens.clear();
    EXPECT_EQ(node->NextToken()->KindName(), "BombMatch4") << "without a prize seen";
}

TEST_F(PerMoveRulesTest, AnEditedPrizeLeavesThePrizeSetWhenNoOtherDuckCarriesIt) {
    s.Board({"BGPRYB", "GPRYBG", "LYLGPL"});
    // Both ducks carry the same record, not two equal ones, and the set is searched by pointer.
    // The first edit leaves it carried by the duck at (2, 0); the second takes away its last
    // carrier.
    auto shared = Prize("BombMatch5");
    for (GridPoint p : {GridPoint{0, 0}, GridPoint{2, 0}}) {
        s.At(p)->SetLevel("RubberDuck", 1);
        DuckAt(s, p)->SetJsonToken(shared, false);
    }
    auto* node = M3::RubberDuckMechanicNode::Instance();
    DuckAt(s, {0, 0})->SetJsonToken(Prize("ConeToken"), true);
    EXPECT_NE(std::find(node->tokens.begin(), node->tokens.end(), shared), node->tokens.end()) << "still carried";
    DuckAt(s, {2, 0})->SetJsonToken(Prize("ConeToken"), true);
    EXPECT_EQ(std::find(node->tokens.begin(), node->tokens.end(), shared), node->tokens.end());
}

}  // namespace
}  // namespace MechanicsTest
