// The board model: placement, removal, exchange, moving marks, ids, size edits and loading rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Templates.h"
#include "engine/core/SimpleToken.h"
#include "game/battle/VeskM3BoardAlignment.h"

namespace {

using namespace CoreTest;
using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Board;
using Quorvane::Match3::CellMechanicNode;

// Journal of the board's moving-mark lines.
class RecordingLogger : public Quorvane::Match3::ILogger {
public:
    // One entry per mark change, in call order, as "lock <id> <message>" or "unlock <id>
    // <message>", so a test can compare the whole sequence as text.
    std::vector<std::string> lines;
    void LogMarkAsMoving(AbstractToken* token, std::string_view message) override {
        lines.push_back("lock " + std::to_string(token->id) + " " + std::string(message));
    }
    void LogClearMovingMark(AbstractToken* token, std::string_view message) override {
        lines.push_back("unlock " + std::to_string(token->id) + " " + std::string(message));
    }
    // Removals are ignored on purpose of the journal: the lines hold mark changes alone, so tokens
    // leaving the board add nothing to a compared sequence.
    void LogRemoveToken(Platform::SceneNode*) override {}
};

// GoogleTest builds a new fixture for each test, so every test starts with its own scene and must
// call Load before it reads cells or tokens.
class BoardModelTest : public BoardSceneTest {
protected:
    // Starts a level with 20 moves and a time limit of 0. The extra text is pasted into the
    // level's JSON object after a comma, so it must be bare members without outer braces. A failed
    // ASSERT here leaves only this helper; the calling test still runs on.
    void Load(int width, int height, std::string_view extra = {}) {
        ASSERT_TRUE(scene.LoadText("board-1", PlainLevel(width, height, 20, 0, extra)));
    }
    Board& board() { return *scene.board; }
    const Platform::ObjectTemplate& PlainTemplate() { return CellMechanicNode::Instance()->SimpleToken; }
    // Asks the pool rather than the board, so a plain token that is out of the pool counts even if
    // it was never registered in the model.
    int SpawnedTokens() { return scene.pool->SpawnedCount(PlainTemplate()); }
    // A plain token placed outside the model (the caller registers it).
    AbstractToken* Loose(GridPoint p) { return board().AddByPoint(p, PlainTemplate(), std::nullopt, nullptr, true); }
};

TEST_F(BoardModelTest, AddByPointOnATakenPointSpawnsNothing) {
    Load(3, 3);
    const int before = SpawnedTokens();
    AbstractToken* resting = board().GetToken({1, 1});
    ASSERT_NE(resting, nullptr);

    EXPECT_EQ(board().AddByPoint({1, 1}, PlainTemplate(), std::nullopt, nullptr), nullptr);
    // With the point taken, an empty template and an unknown name give null just as a valid
    // template does, and the pool count below shows that nothing was spawned on the way.
    EXPECT_EQ(board().AddByPoint({1, 1}, Platform::ObjectTemplate(), std::nullopt, nullptr), nullptr);
    EXPECT_EQ(board().AddByPoint({1, 1}, "NoSuchToken"), nullptr);
    EXPECT_EQ(SpawnedTokens(), before);
    EXPECT_EQ(board().GetToken({1, 1}), resting);
}

TEST_F(BoardModelTest, AddByPointSetsTheTokenUpInOrderAndRegistersIt) {
    Load(2, 1);
    // Loading has filled the point, and AddByPoint returns null on a taken one, so it is freed
    // first.
    board().RemoveByPoint({0, 0});
    int added = 0;
    AbstractToken* token = Loose({0, 0});
    ASSERT_NE(token, nullptr);
    // Subscribing this late still catches the event, because Loose skips registration and
    // AddTokenToModel below is what raises it.
    token->OnAddedToModelEvent.Subscribe([&] { ++added; });
    EXPECT_FALSE(board().ContainsToken(token)) << "skipAddToModel leaves registration to the caller";
    EXPECT_EQ(token->Point, (GridPoint{0, 0}));
    EXPECT_EQ(token->Node().LocalPosition().x, board().GetPosition({0, 0}).x);

    board().AddTokenToModel({0, 0}, token);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(board().GetCell({0, 0})->Token, token);
    EXPECT_THROW(board().AddTokenToModel({0, 0}, token), std::logic_error) << "a taken point is the caller's error";
}

TEST_F(BoardModelTest, SwapTokensInModelExchangesCellsAndPoints) {
    Load(2, 1);
    AbstractToken* a = board().GetToken({0, 0});
    AbstractToken* b = board().GetToken({1, 0});
    std::vector<std::string> events;
    a->OnRemovedFromModelEvent.Subscribe([&] { events.push_back("a-"); });
    a->OnAddedToModelEvent.Subscribe([&] { events.push_back("a+"); });
    b->OnRemovedFromModelEvent.Subscribe([&] { events.push_back("b-"); });
    b->OnAddedToModelEvent.Subscribe([&] { events.push_back("b+"); });

    board().SwapTokensInModel(a, b);

    EXPECT_EQ(a->Point, (GridPoint{1, 0}));
    EXPECT_EQ(b->Point, (GridPoint{0, 0}));
    EXPECT_EQ(board().GetCell({0, 0})->Token, b);
    EXPECT_EQ(board().GetCell({1, 0})->Token, a);
    EXPECT_EQ(board().GetToken({1, 0}), a);
    // Both tokens leave the model before either one enters it again, so a listener to the first
    // added event finds both removals already done.
    EXPECT_EQ(events, (std::vector<std::string>{"a-", "b-", "a+", "b+"}));
}

TEST_F(BoardModelTest, SwapAndSwapBackKeepTheTokenTableOrder) {
    Load(3, 1);
    // Collects the points in the table's own iteration order, which is what must survive the swap.
    auto order = [&] {
        std::vector<GridPoint> points;
        for (const auto& [p, t] : board().Tokens()) points.push_back(p);
        return points;
    };
    const auto before = order();
    AbstractToken* a = board().GetToken({0, 0});
    AbstractToken* b = board().GetToken({1, 0});
    board().SwapTokensInModel(a, b);
    EXPECT_EQ(order(), before) << "a swap exchanges the tokens of two entries, it does not move the entries";
    // The arguments are the same as before although the tokens have changed places: the swap works
    // from where each token is now, so a returns to (0, 0).
    board().SwapTokensInModel(a, b);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(board().GetToken({0, 0}), a);
}

TEST_F(BoardModelTest, RemovingATokenFromTheModelNeedsItToBeTheOneAtItsPoint) {
    Load(2, 1);
    AbstractToken* resting = board().GetToken({0, 0});
    // Frees a point where the stranger can be spawned; it is never registered there.
    board().RemoveByPoint({1, 0});
    AbstractToken* stranger = Loose({1, 0});
    ASSERT_NE(stranger, nullptr);
    stranger->Point = {0, 0};  // claims a point another token holds

    // Must change nothing: the entry at (0, 0) holds another token, and matching by point alone
    // would throw out the resting one.
    board().RemoveTokenFromModel(stranger);
    EXPECT_EQ(board().GetToken({0, 0}), resting);
    EXPECT_EQ(board().GetCell({0, 0})->Token, resting);

    EXPECT_TRUE(scene.pool->IsSpawned(&stranger->Object()));
    board().RemoveToken(stranger);
    EXPECT_FALSE(scene.pool->IsSpawned(&stranger->Object())) << "a token outside the model still goes back";
    EXPECT_EQ(board().GetToken({0, 0}), resting);

    // Counted from here, so the one expected event belongs to the real removal below.
    int removed = 0;
    resting->OnRemovedFromModelEvent.Subscribe([&] { ++removed; });
    board().RemoveByPoint({0, 0});
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(board().GetCell({0, 0})->Token, nullptr);
    EXPECT_FALSE(board().ContainsToken(resting));
}

// Ids come from a static counter that outlives a board, so the test compares with the highest id
// seen instead of fixed numbers. If that is 3, the single token of the next level gets 4 and the
// counter stands at 5.
TEST_F(BoardModelTest, TokenIdsContinueAfterClear) {
    Load(2, 2);
    int highest = -1;
    for (const auto& [p, t] : board().Tokens()) highest = std::max(highest, t->id);
    scene.core->Clear();
    EXPECT_EQ(scene.TokenCount(), 0);
    Load(1, 1);
    EXPECT_EQ(board().GetToken({0, 0})->id, highest + 1);
    EXPECT_EQ(Board::tokenIds, highest + 2);
}

TEST_F(BoardModelTest, SizeEditsStayWithinOneAndTheScreen) {
    struct Case {
        int width, height, dw, dh, expectW, expectH;
    };
    // Results are clamped to 1 at the bottom, 9 in width and 11 in height: 7 + 5 = 12 gives 9, 7 -
    // 20 = -13 gives 1, 3 + 20 = 23 gives 11, while 3 - 1 = 2 is kept.
    for (const Case& c : {Case{7, 7, +5, 0, 9, 7}, Case{7, 7, 0, -20, 7, 1}, Case{3, 3, -1, +20, 2, 11}}) {
        Load(c.width, c.height);
        board().ChangeWidth(c.dw);
        board().ChangeHeight(c.dh);
        EXPECT_EQ(board().Width(), c.expectW) << c.width << " + " << c.dw;
        EXPECT_EQ(board().Height(), c.expectH) << c.height << " + " << c.dh;
    }
}

TEST_F(BoardModelTest, TokenRecordsOutsideTheGridAreSkipped) {
    // Valid x values are 0 to 8 here, so the records test one step past each edge, then two
    // records for one point, then an unknown name.
    Load(9, 1,
         R"("tokens":[{"x":9,"y":0,"name":"EmptyToken"},{"x":-1,"y":0,"name":"EmptyToken"},)"
         R"({"x":8,"y":0,"name":"EmptyToken"},{"x":8,"y":0,"name":"SimpleToken"},{"x":7,"y":0,"name":"Mystery"}])");
    int empties = 0;
    for (const auto& [p, t] : board().Tokens())
        if (t->TypeName() == "EmptyToken") ++empties;
    EXPECT_EQ(empties, 1) << "(9, 0) and (-1, 0) lie outside a 9-wide board";
    ASSERT_NE(board().GetToken({8, 0}), nullptr);
    EXPECT_EQ(board().GetToken({8, 0})->TypeName(), "EmptyToken") << "the first record of a point wins";
    // Either outcome is accepted, since the point may stay empty or receive a plain token from the
    // level's fill.
    const AbstractToken* unknown = board().GetToken({7, 0});
    EXPECT_TRUE(!unknown || unknown->TypeName() == "SimpleToken") << "a kind without a maker places nothing";
}

TEST_F(BoardModelTest, DepthMaskSitsAboveTheBoard) {
    // Created before Load, because loading is what positions the mask.
    Platform::SceneObject* mask = scene.engine->CreateObject("DepthMask");
    scene.coreObject->Node().SetLocalY(40);
    board().translateY = 3;
    Load(9, 9);
    // The sum is the core object's local y of 40, the 1017 expected for this 9 x 9 board, and
    // translateY of 3: 1060 in all.
    EXPECT_FLOAT_EQ(mask->Node().LocalPosition().y, 40 + 1017 + 3);

    board().manualDepthMask = true;
    // A value unlike the one the first load set, so any repositioning by the second load would
    // show.
    mask->Node().SetLocalY(-7);
    Load(9, 4);
    EXPECT_FLOAT_EQ(mask->Node().LocalPosition().y, -7) << "a manual mask stays where it is";
}

TEST_F(BoardModelTest, MovingMarksChangeOnlyThroughTheBoardAndAreLogged) {
    auto logger = std::make_shared<RecordingLogger>();
    board().logger = logger;
    Load(3, 1);
    AbstractToken* a = board().GetToken({0, 0});
    AbstractToken* b = board().GetToken({1, 0});
    // The set is ordered, and Lock logs its tokens in that order; the expected lines below rely on
    // a coming before b.
    Quorvane::Match3::Utils::CollectionUtils::OrderedSet<AbstractToken*> pair{a, b};
    // Drops whatever loading logged, so the journal starts with the Lock call.
    logger->lines.clear();

    // Lock hands back the very set it was given, by reference, hence the comparison of addresses.
    EXPECT_EQ(&board().Lock(pair, "swap"), &pair);
    EXPECT_TRUE(a->IsMoving());
    EXPECT_EQ(board().movingTokens.Count(), 2);
    EXPECT_EQ(board().GetInteractiveToken({0, 0}), nullptr) << "moving tokens are left out of taps";
    EXPECT_EQ(board().GetNotMovingToken({0, 0}), nullptr);
    EXPECT_EQ(board().GetTokenReadyForMatching({0, 0}), nullptr) << "and out of scans";
    // The third token is not in the set and stays available, so the nulls above come from the
    // marks.
    EXPECT_NE(board().GetInteractiveToken({2, 0}), nullptr);

    board().SelectToken({0, 0}, true);
    EXPECT_FALSE(a->IsSelected()) << "a moving token is not selected";

    board().ClearMovingMark(a, "landed");
    EXPECT_FALSE(a->IsMoving());
    EXPECT_FALSE(board().movingTokens.Contains(a));

    // b is still marked at this point, so Clear has to release it and logs that with its own
    // message, "Clear".
    board().Clear();
    EXPECT_TRUE(board().movingTokens.Empty());
    EXPECT_FALSE(b->IsMoving());
    const std::vector<std::string> expected{
        "lock " + std::to_string(a->id) + " swap", "lock " + std::to_string(b->id) + " swap",
        "unlock " + std::to_string(a->id) + " landed", "unlock " + std::to_string(b->id) + " Clear"};
    // std::equal reads as many journal lines as there are expected ones, so the size is asserted
    // first. Further lines after these four are allowed.
    ASSERT_GE(logger->lines.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), logger->lines.begin()));
}

TEST_F(BoardModelTest, ClearReturnsCellsAndTokensAndDropsTheGrid) {
    Load(3, 2);
    const auto& cellTemplate = CellMechanicNode::Instance()->Cell;
    // 3 x 2 gives six cells, each with a plain token, so both counts must fall from 6 to 0.
    EXPECT_EQ(scene.pool->SpawnedCount(cellTemplate), 6);
    EXPECT_EQ(SpawnedTokens(), 6);
    board().HiddenCells.Add({0, 0});

    board().Clear();
    EXPECT_EQ(scene.pool->SpawnedCount(cellTemplate), 0);
    EXPECT_EQ(SpawnedTokens(), 0);
    EXPECT_FALSE(board().HasCells());
    EXPECT_EQ(board().Width(), 0);
    EXPECT_TRUE(board().HiddenCells.Contains({0, 0})) << "hidden points stay until the next set-up";
}

TEST_F(BoardModelTest, CellsAreNamedAndPlacedByPoint) {
    Load(2, 3);
    auto* cell = board().GetCell({1, 2});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Object().Name(), "1,2");
    EXPECT_EQ(cell->Point, (GridPoint{1, 2}));
    EXPECT_FLOAT_EQ(cell->Node().LocalPosition().z, 1.0f);
    // The two cells are two rows apart, so 230 means 115 per row, with y growing upwards.
    EXPECT_FLOAT_EQ(cell->Node().LocalPosition().y - board().GetCell({1, 0})->Node().LocalPosition().y, 230.0f);
    EXPECT_EQ(scene.gravity->TEST_Map.size(), 6u);
    // On a board 2 wide x ends at 1, so (2, 0) lies outside and counts as having no cell.
    EXPECT_TRUE(board().IsNoCellOrHidden({2, 0}));
}

}  // namespace

namespace {

TEST_F(BoardModelTest, TheBattleAlignmentPlacesTheBoard) {
    auto* gridCenter = scene.engine->CreateObject("GridCenter");
    gridCenter->Node().SetPosition(Platform::Vec3(1000, 500, 0));
    auto* alignment = scene.coreObject->AddComponent<Mirelock::Battlefield::VeskM3BoardAlignment>();
    // Set before Load, so the centre is known when the board is laid out.
    alignment->gridCenter = &gridCenter->Node();
    Load(2, 2);
    // (0, 0) and (1, 1) are opposite corners of a 2 x 2 board, so their midpoint is the board's
    // centre and must fall on gridCenter at (1000, 500), whatever the cell size.
    const Platform::Vec3 a = board().GetPosition({0, 0});
    const Platform::Vec3 b = board().GetPosition({1, 1});
    EXPECT_FLOAT_EQ((a.x + b.x) / 2, 1000.0f);
    EXPECT_FLOAT_EQ((a.y + b.y) / 2, 500.0f);
}

}  // namespace
