// Two-part levels: summed moves and goals, part 1's own win test, the carry-over into part 2, restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/NPartCoreHandler.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/resources/ResourceStore.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::N2PartPuzzleHandler;
using Quorvane::Match3::NewPuzzleJson;
using Quorvane::Match3::NPartPuzzleHandler;
using Quorvane::Match3::Part1CoreHandlerImpl;
using Quorvane::Match3::Part2CoreHandler;
using Quorvane::Match3::PuzzleTarget;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;

// Loads nothing in advance: each test picks its own level or works on documents alone.
class TwoPartLevelTest : public BoardSceneTest {};

// The running totals are sums over both documents: 20 + 12 = 32 moves and 10 + 15 = 25 nuts. The 8
// honey come from the second part alone, and the panel already shows them during the first.
TEST_F(TwoPartLevelTest, PartOneCarriesTheMovesAndGoalsOfBothParts) {
    ASSERT_TRUE(scene.LoadResource("set-63"));
    auto* core = scene.core;
    EXPECT_EQ(core->maxSteps, 32);
    ASSERT_NE(core->Part2Json(), nullptr);
    EXPECT_EQ(core->Part2Json()->maxSteps, 12);
    EXPECT_NE(dynamic_cast<Part1CoreHandlerImpl*>(core->NPartCoreHandler.get()), nullptr);
    ASSERT_EQ(core->targets.size(), 2u);
    EXPECT_EQ(core->targets[0]->Type(), PuzzleTargetType::Nuts);
    EXPECT_EQ(core->targets[0]->amount, 25);
    EXPECT_EQ(core->targets[1]->Type(), PuzzleTargetType::Honey);
    EXPECT_EQ(core->targets[1]->amount, 8);
    EXPECT_EQ(scene.display.lastTargetCount, 2u);
}

TEST_F(TwoPartLevelTest, PartOneIsWonOnItsOwnGoals) {
    ASSERT_TRUE(scene.LoadResource("set-63"));
    auto* core = scene.core;
    // One short of the 10 nuts the first part's own document asks for, so the next one decides.
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 9);
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 1);
    EXPECT_TRUE(core->IsWin());
    EXPECT_TRUE(core->PuzzleValues()->IsComplete) << "10 nuts meet part 1 although the panel asks for 25";
}

// The second part is loaded into the same core straight after the first, and the run goes on: 15
// of 32 moves stay used and the 10 nuts stay counted. A fresh load would start both at 0.
TEST_F(TwoPartLevelTest, PartTwoKeepsMovesCountersAndGoals) {
    ASSERT_TRUE(scene.LoadResource("set-63"));
    auto* core = scene.core;
    for (int i = 0; i < 15; ++i) core->IncStep();
    core->PuzzleValues()->IncTarget(PuzzleTargetType::Nuts, TokenColor::All, 10);
    ASSERT_TRUE(core->PuzzleValues()->IsComplete);
    // The address is kept to show that the second load goes on using the same values object
    // instead of making another.
    auto* valuesBefore = core->PuzzleValues();

    ASSERT_TRUE(scene.LoadResource("set-63-1"));
    EXPECT_EQ(core->puzzleName, "set-63-1");
    EXPECT_NE(dynamic_cast<Part2CoreHandler*>(core->NPartCoreHandler.get()), nullptr);
    EXPECT_EQ(core->currentStep, 15);
    EXPECT_EQ(core->maxSteps, 32);
    EXPECT_EQ(core->PuzzleValues(), valuesBefore);
    EXPECT_EQ(core->PuzzleValues()->GetValue(PuzzleTargetType::Nuts, TokenColor::All), 10);
    // The first part's win has to be taken back, or the second part would start as already won.
    EXPECT_FALSE(core->PuzzleValues()->IsComplete);
    EXPECT_FLOAT_EQ(core->simulationDurationPerCell, 0.187f);
    EXPECT_EQ(core->Part2Json(), nullptr);
    ASSERT_NE(core->BasePuzzleJson(), nullptr);
    // The base document is that of the first part, with its own 20 moves, while the core runs on
    // the sum of 32.
    EXPECT_EQ(core->BasePuzzleJson()->maxSteps, 20);
    ASSERT_EQ(core->targets.size(), 2u);
    EXPECT_EQ(core->targets[0]->amount, 25);
    // 10 of 25 nuts and no honey so far.
    EXPECT_FALSE(core->IsWin()) << "part 2 is won on the merged goals";

    // A restart from the second part leads back to the first, not to the start of the second.
    core->OnRestart();
    EXPECT_EQ(core->puzzleName, "set-63");
    EXPECT_NE(dynamic_cast<Part1CoreHandlerImpl*>(core->NPartCoreHandler.get()), nullptr);
}

// Without a second document nothing is added, so the moves and goals are those of the level
// itself.
TEST_F(TwoPartLevelTest, ALevelWithoutSecondPartIsOrdinary) {
    ASSERT_TRUE(scene.LoadResource("set-71"));
    EXPECT_EQ(scene.core->Part2Json(), nullptr);
    EXPECT_EQ(scene.core->maxSteps, 30);
    EXPECT_EQ(scene.core->targets.size(), 1u);
}

TEST_F(TwoPartLevelTest, HandlerFollowsTheShapeOfTheName) {
    struct Case {
        const char* name;
        bool part2;
    };
    const Case cases[] = {{"set-63", false}, {"set-63-1", true}, {"a-1-1-1", false}, {"plain", false}};
    for (const auto& c : cases) {
        // Create takes no argument and goes by the name on the live core, so the name has to be
        // written first.
        scene.core->puzzleName = c.name;
        auto handler = Quorvane::Match3::NPartCoreHandler::Create();
        EXPECT_EQ(dynamic_cast<Part2CoreHandler*>(handler.get()) != nullptr, c.part2) << c.name;
    }
    // A name with several "-1" endings gets no second part either, and the lookup answers with
    // null.
    EXPECT_EQ(Quorvane::Match3::M3FileUtils::TryLoadPart2("a-1-1-1"), nullptr);
}

TEST_F(TwoPartLevelTest, ADocumentThatStandsAloneLooksUpNoPartsByItsName) {
    // The shipped set-63 and set-63-1 texts, loaded as documents of their own (a level file opened by path).
    auto text = [](const char* name) {
        auto document = NewPuzzleJson::FromText(*Platform::ResourceStore::LoadText(std::string("M3Puzzles/") + name));
        return std::make_shared<NewPuzzleJson>(std::move(*document));
    };
    auto* core = scene.core;
    // The same name loaded with lookup gives 32 moves and two goals; with None it gives the
    // document's own 20 moves and 10 nuts.
    core->LoadPuzzle("set-63", text("set-63"), M3Core::PartLookup::None);
    EXPECT_EQ(core->Part2Json(), nullptr);
    EXPECT_EQ(core->maxSteps, 20) << "the moves of the document alone";
    ASSERT_EQ(core->targets.size(), 1u);
    EXPECT_EQ(core->targets[0]->amount, 10);

    core->LoadPuzzle("set-63-1", text("set-63-1"), M3Core::PartLookup::None);
    EXPECT_NE(dynamic_cast<Part1CoreHandlerImpl*>(core->NPartCoreHandler.get()), nullptr)
        << "a second part's name alone makes no second part";
    // These are the second document's own 12 moves and its goals for nuts and honey, with nothing
    // carried over from the load before.
    EXPECT_EQ(core->maxSteps, 12);
    EXPECT_EQ(core->targets.size(), 2u);

    // A rebuild keeps the document alone; a load by name looks the parts up again.
    core->Rebuild();
    // The lookup mode is stored on the core and used again by Rebuild. If it fell back to ByName,
    // a rebuild would add the second part to a document opened alone.
    EXPECT_EQ(core->Parts(), M3Core::PartLookup::None);
    ASSERT_TRUE(scene.LoadResource("set-63"));
    EXPECT_EQ(core->Parts(), M3Core::PartLookup::ByName);
    EXPECT_EQ(core->maxSteps, 32);
}

TEST_F(TwoPartLevelTest, PuzzleHandlerFindsTheSecondDocument) {
    auto two = NPartPuzzleHandler::Create("set-63");
    ASSERT_NE(dynamic_cast<N2PartPuzzleHandler*>(two.get()), nullptr);
    EXPECT_EQ(two->Part2Json->maxSteps, 12);
    auto one = NPartPuzzleHandler::Create("set-71");
    // A level with a single document still gets a handler, with a null second document, and
    // GetTargets then gives back the goals unchanged.
    EXPECT_EQ(one->Part2Json, nullptr);
    NewPuzzleJson doc;
    doc.targets = {PuzzleTarget{PuzzleTargetType::Nuts, 4, TokenColor::All, {}}};
    EXPECT_EQ(one->GetTargets(doc), doc.targets);
}

TEST_F(TwoPartLevelTest, UnionMergesByKindInFirstSeenOrder) {
    NewPuzzleJson first, second;
    first.targets = {PuzzleTarget{PuzzleTargetType::CollectTokens, 5, TokenColor::Red, {}},
                     PuzzleTarget{PuzzleTargetType::Nuts, 10, TokenColor::All, {}}};
    second.targets = {PuzzleTarget{PuzzleTargetType::Honey, 8, TokenColor::All, {}},
                      PuzzleTarget{PuzzleTargetType::CollectTokens, 3, TokenColor::Blue, {}},
                      PuzzleTarget{PuzzleTargetType::Nuts, 15, TokenColor::All, {}}};
    // Kinds keep the place where they first appear, the first document before the second:
    // CollectTokens 5 + 3 = 8, Nuts 10 + 15 = 25, then Honey, which only the second has.
    const auto merged = N2PartPuzzleHandler::UnionPuzzleTargets(first, &second);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], (PuzzleTarget{PuzzleTargetType::CollectTokens, 8, TokenColor::Red, {}}))
        << "colours are ignored: the first record's colour wins";
    EXPECT_EQ(merged[1], (PuzzleTarget{PuzzleTargetType::Nuts, 25, TokenColor::All, {}}));
    EXPECT_EQ(merged[2], (PuzzleTarget{PuzzleTargetType::Honey, 8, TokenColor::All, {}}));

    // The same document twice holds the same records, which count once.
    const auto self = N2PartPuzzleHandler::UnionPuzzleTargets(first, &first);
    EXPECT_EQ(self, first.targets);

    // A third record of a kind adds nothing.
    NewPuzzleJson three;
    three.targets = {PuzzleTarget{PuzzleTargetType::Nuts, 1, TokenColor::All, {}},
                     PuzzleTarget{PuzzleTargetType::Nuts, 2, TokenColor::All, {}},
                     PuzzleTarget{PuzzleTargetType::Nuts, 4, TokenColor::All, {}}};
    // The second document may be null. Of the three records the first two are added, 1 + 2 = 3,
    // and the 4 is left out.
    const auto capped = N2PartPuzzleHandler::UnionPuzzleTargets(three, nullptr);
    ASSERT_EQ(capped.size(), 1u);
    EXPECT_EQ(capped[0].amount, 3);
}

// What a document of the live puzzle holds, by kind and amount.
std::vector<std::pair<PuzzleTargetType, int>> Goals(const NewPuzzleJson& document) {
    std::vector<std::pair<PuzzleTargetType, int>> goals;
    // Colour is left out, so comparisons made through this helper check only kind, amount and
    // order.
    for (const auto& record : document.targets) goals.emplace_back(record.type, record.amount);
    return goals;
}

TEST_F(TwoPartLevelTest, SavingTheRunningFirstPartWritesItsOwnMovesAndGoals) {
    ASSERT_TRUE(scene.LoadResource("set-63"));
    auto* core = scene.core;
    using Goals_t = std::vector<std::pair<PuzzleTargetType, int>>;
    // 32 moves and Nuts 25, Honey 8 run; set-63 itself has 20 moves and Nuts 10.
    auto written = core->GetNewPuzzleJson();
    // Saving takes the second part's share off the running totals: 32 - 12 = 20 moves and 25 - 15
    // = 10 nuts. Honey belongs wholly to the second part and is not written.
    EXPECT_EQ(written->maxSteps, 20);
    EXPECT_EQ(Goals(*written), (Goals_t{{PuzzleTargetType::Nuts, 10}}));

    // The designer asks for 5 more nuts and adds an Eggs goal: the part's own goals change by that.
    core->targets[0]->amount = 30;
    core->targets.push_back(Quorvane::Match3::PuzzleTargetInst::NewByType(PuzzleTargetType::Eggs, 3));
    core->maxSteps = 35;
    written = core->GetNewPuzzleJson();
    // The edited totals are split the same way: 35 - 12 = 23 moves and 30 - 15 = 15 nuts. Eggs has
    // no share in the second part, so all 3 go to the first.
    EXPECT_EQ(written->maxSteps, 23);
    EXPECT_EQ(Goals(*written), (Goals_t{{PuzzleTargetType::Nuts, 15}, {PuzzleTargetType::Eggs, 3}}));

    // A rebuild (a board-size change) goes through the document: the second part is added once, not twice.
    Quorvane::Match3::M3FileUtils::SavePuzzle(true);
    core->Rebuild();
    // The sums come out as edited: 23 + 12 = 35 moves and 15 + 15 = 30 nuts. Eggs is now a goal of
    // the first document, so it stands before Honey.
    EXPECT_EQ(core->maxSteps, 35);
    ASSERT_EQ(core->targets.size(), 3u);
    EXPECT_EQ(core->targets[0]->amount, 30);
    EXPECT_EQ(core->targets[1]->Type(), PuzzleTargetType::Eggs);
    EXPECT_EQ(core->targets[2]->amount, 8);
}

TEST_F(TwoPartLevelTest, SavingTheSecondPartWritesItsOwnMovesAndGoals) {
    ASSERT_TRUE(scene.LoadResource("set-63"));
    // Loaded after the first part, so that the core runs on the merged totals that are split
    // below.
    ASSERT_TRUE(scene.LoadResource("set-63-1"));
    auto* core = scene.core;
    ASSERT_EQ(core->maxSteps, 32);
    const auto written = core->GetNewPuzzleJson();
    // Here the first part's share is taken off: 32 - 20 = 12 moves and 25 - 10 = 15 nuts. The
    // first part has no honey, so all 8 remain.
    EXPECT_EQ(written->maxSteps, 12);
    EXPECT_EQ(Goals(*written), (std::vector<std::pair<PuzzleTargetType, int>>{{PuzzleTargetType::Nuts, 15},
                                                                              {PuzzleTargetType::Honey, 8}}));
}

TEST_F(TwoPartLevelTest, AnEditedMergedGoalLessThanTheOtherPartsShareIsDropped) {
    NewPuzzleJson first, second;
    first.targets = {PuzzleTarget{PuzzleTargetType::Nuts, 10, TokenColor::All, {}},
                     PuzzleTarget{PuzzleTargetType::CollectTokens, 5, TokenColor::Red, {}},
                     PuzzleTarget{PuzzleTargetType::CollectTokens, 6, TokenColor::Yellow, {}}};
    second.targets = {PuzzleTarget{PuzzleTargetType::Nuts, 15, TokenColor::All, {}}};
    // Gives Nuts 25 and a single CollectTokens goal of 5 + 6 = 11 in Red, the colour of the first
    // record.
    const auto merged = N2PartPuzzleHandler::UnionPuzzleTargets(first, &second);
    // Untouched, the first part writes both of its colour goals back although the panel merged them.
    auto own = N2PartPuzzleHandler::OwnPartTargets(merged, first, second, true);
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[2].tokenColor, TokenColor::Yellow);
    auto edited = merged;
    // 12 - 15 would be negative, so Nuts is left out of the first part, and only the Red and
    // Yellow goals remain.
    edited[0].amount = 12;  // Nuts: 15 of them are the second part's
    own = N2PartPuzzleHandler::OwnPartTargets(edited, first, second, true);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].type, PuzzleTargetType::CollectTokens);
    // The second part's own view of the same goals.
    own = N2PartPuzzleHandler::OwnPartTargets(merged, second, first, false);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].amount, 15);
}

}  // namespace
}  // namespace CoreTest
