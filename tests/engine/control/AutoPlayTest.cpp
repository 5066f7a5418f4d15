// The level-testing bot: the move it picks, the bomb fallback, the slow goal-seeking variant, and the control's
// fixed-step drive that plays a level to its end and moves on to the next one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ControlScene.h"
#include "engine/control/AutoPlayUtils.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "engine/goals_ui/PuzzleTargets.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/resources/ResourceStore.h"

namespace ControlTest {
namespace {

using Bot = Ctl::AutoPlayUtils;

// No match on the board; the swaps (2,0)-(3,0), (2,0)-(2,1) at the bottom and (3,3)-(3,4) at the top make runs.
const std::vector<std::string> kTwoCorners{"BGPRBB", "PRYBGP", "YBGPRY", "GPRYBG", "RRBRPR"};
// No move at all; the centre is the special piece when there is one.
const std::vector<std::string> kStuck{"YGB", "RBP", "BPY"};

// Works on a copy, so the shared constant stays as it is. The row needs at least two letters:
// "RBP" with '4' gives "R4P".
std::string Row(const std::string& row, char centre) {
    std::string r = row;
    r[1] = centre;
    return r;
}

// A goal with fixed board points, so distances are known.
class PointsGoal : public Quorvane::Match3::Code::Puzzle::PuzzleTargets::TilesTarget {
public:
    // The amount of 5 makes the goal an open one from the start; a test that needs a reached goal
    // sets it to 0 afterwards.
    explicit PointsGoal(std::vector<GridPoint> points) : _points(std::move(points)) { amount = 5; }
    // The points stay the same whatever the board holds, so a move's distance depends on its own
    // cells alone.
    std::vector<GridPoint> GetTargetPoints() override { return _points; }
    // Reports the amount itself instead of counting tiles, so writing to `amount` is enough to
    // open or close the goal.
    int CountTargets() override { return amount; }

private:
    std::vector<GridPoint> _points;
};

// The bot keeps its mode, its marks and its event in static members that outlive a test. The
// fixture therefore clears them on both sides of each test and gathers the played moves in
// `played`, which Load empties for every new scene.
class AutoPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bot::Reset();
        // The handler captures this fixture while the event is static, so the token is kept and
        // given back in TearDown before the fixture dies.
        _token = Bot::MovePlayedEvent.Subscribe([this](const Bot::PlayedMove& m) { played.push_back(m); });
    }
    void TearDown() override {
        Bot::MovePlayedEvent.Unsubscribe(_token);
        // The bot is reset while the scene still stands, then the scene goes, then the host. Left
        // to the destructor, the scene would outlive the host's reset.
        Bot::Reset();
        _scene.reset();
        Platform::AppHost::Reset();
    }

    // A fresh scene (one engine at a time) with a labelled mark template; the seed is set after the load.
    ControlScene& Load(const std::vector<std::string>& rows, std::uint32_t seed = 1, int maxSteps = 20,
                       std::string_view extra = {}) {
        // The old scene has to go first: make_unique builds the new one before the assignment
        // frees the old, and for that moment two engines would exist.
        _scene.reset();
        _scene = std::make_unique<ControlScene>();
        auto* editor =
            _scene->scene.engine->CreateObject("Editor")->AddComponent<Quorvane::Match3::EditorMechanicNode>();
        // The label sits on a child object because MarkTexts looks for it among the mark's
        // children. A template without it would leave MarkTexts nothing to read.
        editor->Mark = Platform::ObjectTemplate(
            "Mark", [](Platform::SceneObject& o) { o.CreateChild("Label")->AddComponent<Platform::TextLabel>(); });
        _scene->Load(rows, maxSteps, extra);
        _scene->Core().disableWaitingForShake = true;
        // Seeding after the load keeps random draws made while loading from shifting the bot's
        // choices for a given seed.
        Platform::Random::Seed(seed);
        // Drops the moves of an earlier scene, so in tests that load in a loop played[0] belongs
        // to the current seed or case.
        played.clear();
        return *_scene;
    }
    // Changes just the middle letter of the stuck board: 'B' leaves it as it was, '4' puts a bomb
    // at (1,1) and '@' a rainbow piece.
    ControlScene& LoadStuckWith(char centre, std::uint32_t seed = 1) {
        return Load({kStuck[0], Row(kStuck[1], centre), kStuck[2]}, seed);
    }

    // Empty entries are skipped, so a text's index matches the mark's index only while all marks
    // exist. The caller that pairs texts with candidates relies on that.
    static std::vector<std::string> MarkTexts() {
        std::vector<std::string> texts;
        for (const auto& mark : Bot::_marks)
            if (mark) texts.push_back(mark->GetComponentInChildren<Platform::TextLabel>()->Text());
        return texts;
    }

    std::vector<Bot::PlayedMove> played;

private:
    std::unique_ptr<ControlScene> _scene;
    Platform::EventToken _token = 0;
};

TEST_F(AutoPlayTest, FastMoveSwapsTheScannersBestMoveAndSpeedsTheBoardUp) {
    ControlScene& s = Load(kTwoCorners);
    // The scan and the token pointer are taken before NextMove, because the swap changes the board
    // and the same scan would then answer for another position.
    const auto best = s.Core().Scanner()->ScanFor2();
    ASSERT_TRUE(best);
    AbstractToken* mover = s.At(best->one);

    s.Core().NextMove();

    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, Bot::MoveKind::Swap);
    EXPECT_EQ(played[0].from, best->one);
    EXPECT_EQ(played[0].to, best->GetKeyPoint());
    EXPECT_EQ(s.At(best->GetKeyPoint()), mover);  // the model swaps at once
    EXPECT_FLOAT_EQ(s.Core().simulationDurationPerCell, 0.04675f);
    EXPECT_TRUE(s.Core().autoPlay);
    EXPECT_TRUE(s.Core().hideFloadingText);
    EXPECT_TRUE(s.Core().showLocks);
    EXPECT_TRUE(Platform::AppHost::RunInBackground());
    // The fast bot does not wait for the board: a second call plays elsewhere, away from the moving pair.
    s.Core().NextMove();
    ASSERT_EQ(played.size(), 2u);
    // Checks both ends of the second move against both ends of the first, so the two moves share
    // no cell even though the first pair may still be moving.
    for (GridPoint p : {played[1].from, played[1].to}) {
        EXPECT_NE(p, played[0].from);
        EXPECT_NE(p, played[0].to);
    }
}

// With 'B' in the centre the stuck board is plain: no swap makes a run and there is no special
// piece to fall back on. The call must leave autoPlay off and count no step.
TEST_F(AutoPlayTest, WithoutAMoveOrABombNothingHappens) {
    ControlScene& s = LoadStuckWith('B');
    s.Core().NextMove();
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(s.Core().autoPlay);
    EXPECT_EQ(s.Core().currentStep, 0);
}

TEST_F(AutoPlayTest, StuckBoardBombIsSwappedWithANeighbourOrTapped) {
    // Over several seeds both outcomes turn up, and every swap goes to one of the four neighbours.
    std::set<Bot::MoveKind> kinds;
    // The seeds are fixed, so the mix of taps and swaps is the same in each run. If the order of
    // the bot's random draws changes, 24 seeds leave room for both kinds to turn up again.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        ControlScene& s = LoadStuckWith('4', seed);
        s.Core().NextMove();
        ASSERT_EQ(played.size(), 1u) << "seed " << seed;
        const Bot::PlayedMove& m = played[0];
        EXPECT_EQ(m.from, (GridPoint{1, 1}));
        kinds.insert(m.kind);
        if (m.kind == Bot::MoveKind::BombTap) {
            EXPECT_EQ(s.Core().currentStep, 1) << "a tap counts a move at once";
            EXPECT_TRUE(s.At({1, 1})->IsMoving()) << "the bomb goes off";
        } else {
            ASSERT_EQ(m.kind, Bot::MoveKind::BombSwap);
            // A distance of 1 from (1,1) leaves just (1,0), (0,1), (2,1) and (1,2), which also
            // rules out diagonals and the bomb's own cell.
            EXPECT_EQ(Platform::ManhattanDistance(m.from, m.to), 1);
        }
    }
    EXPECT_TRUE(kinds.count(Bot::MoveKind::BombTap));
    EXPECT_TRUE(kinds.count(Bot::MoveKind::BombSwap));
}

// The counterpart of the test before: with the same bomb and seeds out of the same range, a swap
// is no longer among the outcomes once the neighbours cannot move.
TEST_F(AutoPlayTest, BombAmongFixedNeighboursIsTapped) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ControlScene& s = LoadStuckWith('4', seed);
        // These are all four cells at distance 1 from the bomb. Leaving one without a crate would
        // allow a swap there and make the outcome depend on the seed.
        for (GridPoint p : {GridPoint{1, 2}, GridPoint{0, 1}, GridPoint{2, 1}, GridPoint{1, 0}})
            s.At(p)->SetLevel("Crate", 1);
        s.Core().NextMove();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].kind, Bot::MoveKind::BombTap) << "seed " << seed;
    }
}

// Unlike the bomb, the rainbow piece is not tapped for any of these seeds. Its neighbours are G
// above, R on the left and P on the right and below, so each side offers a colour.
TEST_F(AutoPlayTest, StuckBoardRainbowIsSwappedWithAColouredNeighbour) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ControlScene& s = LoadStuckWith('@', seed);
        s.Core().NextMove();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].kind, Bot::MoveKind::RainbowSwap) << "seed " << seed;
        EXPECT_EQ(Platform::ManhattanDistance(played[0].from, played[0].to), 1);
    }
}

// ---- slow variant ----------------------------------------------------------------------------------------------

TEST_F(AutoPlayTest, SlowVariantShowsTheScoresThenPlaysTheClosestMove) {
    // The goal point sits in one corner of the 6 by 5 board and decides which of the two groups of
    // moves is nearer.
    struct Case {
        const char* name;
        GridPoint goalPoint;
        int row;  // the lower row of the played move
    };
    // For (5,4) the near move is (3,3)-(3,4), whose lower row is 3. For (0,0) both bottom moves,
    // (2,0)-(3,0) and (2,0)-(2,1), have lower row 0, so a tie between them does not matter.
    for (const Case& c : {Case{"top right", {5, 4}, 3}, Case{"bottom left", {0, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        ControlScene& s = Load(kTwoCorners);
        s.Core().targets = {std::make_shared<PointsGoal>(std::vector<GridPoint>{c.goalPoint})};
        Bot::slowAutoPlay = true;
        // Part 0 makes the next call show the marks and part 1 makes it play. Setting it here
        // starts the second case from the showing call too.
        Bot::autoMovePart = 0;

        Bot::CandidateList candidates;
        // The list is filled before the showing call to know how many marks to expect; that call
        // moves nothing, so the bot scores the same board.
        Bot::PopulateListWithBestMatches(candidates);
        // The board offers three swaps, and each must be a candidate, or the choice between the
        // corners would prove nothing.
        ASSERT_GE(candidates.size(), 3u);

        s.Core().NextMove();  // the showing call
        EXPECT_TRUE(played.empty());
        EXPECT_EQ(Bot::_marks.size(), candidates.size());
        EXPECT_EQ(Bot::autoMovePart, 1);

        s.Core().NextMove();  // the playing call
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(Bot::_marks.empty()) << "each call clears the previous marks";
        // The smaller y is taken because a vertical move may be reported from either of its two
        // cells.
        EXPECT_EQ(std::min(played[0].from.y, played[0].to.y), c.row);
    }
}

TEST_F(AutoPlayTest, MarksCarryTheDistancesAndSitBetweenTheCells) {
    ControlScene& s = Load(kTwoCorners);
    s.Core().targets = {std::make_shared<PointsGoal>(std::vector<GridPoint>{{5, 4}})};
    Bot::CandidateList candidates;
    Bot::PopulateListWithBestMatches(candidates);
    // Called directly instead of through NextMove, so marks can be compared with this very list:
    // mark i, text i and candidate i belong together.
    Bot::DrawMarks(candidates, s.Core());
    ASSERT_EQ(Bot::_marks.size(), candidates.size());
    const std::vector<std::string> texts = MarkTexts();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& move = candidates[i].move;
        EXPECT_EQ(texts[i], std::to_string(candidates[i].distance));
        const Platform::Vec3 a = s.scene.board->GetCell(move.one)->Node().Position();
        const Platform::Vec3 b = s.scene.board->GetCell(move.GetKeyPoint())->Node().Position();
        const Platform::Vec3 at = Bot::_marks[i]->Node().Position();
        EXPECT_FLOAT_EQ(at.x, (a.x + b.x) / 2);
        EXPECT_FLOAT_EQ(at.y, (a.y + b.y) / 2);
        // The mark lies halfway between the two cells in x and y but one unit lower in z than
        // their midpoint: cells at z 0 give a mark at -1.
        EXPECT_FLOAT_EQ(at.z, (a.z + b.z) / 2 - 1.0f);
        // Starting from S at 0, each further direction takes off a quarter turn; the last branch
        // is the one direction left. The stored angle is compared as it is, so 90 would not pass
        // for -270.
        const float turn = move.direction == GridPoint::S   ? 0.0f
                           : move.direction == GridPoint::W ? -90.0f
                           : move.direction == GridPoint::N ? -180.0f
                                                            : -270.0f;
        EXPECT_FLOAT_EQ(Bot::_marks[i]->Node().LocalRotationZ(), turn);
    }
}

TEST_F(AutoPlayTest, SlowVariantWithoutOpenGoalsPlaysTheScannersMove) {
    ControlScene& s = Load(kTwoCorners);
    auto goal = std::make_shared<PointsGoal>(std::vector<GridPoint>{{5, 4}});
    goal->amount = 0;  // already reached
    s.Core().targets = {goal};
    // All three sources are asked, since each could add a move of its own. With the single goal at
    // 0 none does, and the bot has to fall back on the plain scan.
    Bot::CandidateList candidates;
    Bot::PopulateListWithBestMatches(candidates);
    Bot::PopulateListWithBestBombs(candidates);
    Bot::PopulateListWithBestRainbows(candidates);
    EXPECT_TRUE(candidates.empty());
    const auto best = s.Core().Scanner()->ScanFor2();
    Bot::slowAutoPlay = true;
    // Starts at the playing part, so one call is enough to get a move.
    Bot::autoMovePart = 1;
    s.Core().NextMove();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].from, best->one);
}

TEST_F(AutoPlayTest, BombAndRainbowMovesAreScoredPerOpenGoal) {
    // The last row is y = 0, which puts the bomb '4' at (1,2) and the rainbow '@' at (1,0). The
    // goals lie in opposite corners, so each scores the moves differently.
    ControlScene& s = Load({"YGBR", "R4PY", "BPYG", "G@GB"});
    s.Core().targets = {std::make_shared<PointsGoal>(std::vector<GridPoint>{{3, 3}}),
                        std::make_shared<PointsGoal>(std::vector<GridPoint>{{0, 0}})};
    Bot::CandidateList bombs;
    Bot::PopulateListWithBestBombs(bombs);
    // The bomb at (1,2) has four plain neighbours: four moves per goal.
    ASSERT_EQ(bombs.size(), 8u);
    for (const auto& c : bombs) EXPECT_EQ(c.move.one, (GridPoint{1, 2}));
    Bot::CandidateList rainbows;
    Bot::PopulateListWithBestRainbows(rainbows);
    // One best rainbow move per goal, scored by its own landing cell.
    ASSERT_EQ(rainbows.size(), 2u);
    // The rainbow moves come in the order of the goals, so entry i is measured against targets[i].
    // Both start at the same piece and may differ in where they go.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rainbows[i].move.one, (GridPoint{1, 0}));
        EXPECT_EQ(rainbows[i].distance, rainbows[i].move.GetDistanceToTarget(*s.Core().targets[i]));
    }
}

// ---- the fixed-step drive --------------------------------------------------------------------------------------

struct PlayResult {
    std::vector<std::string> moves;
    int steps = 0;
    bool complete = false;
    bool failed = false;
    // True when autoPlay went off within the simulated time limit, false when the limit ended the
    // run.
    bool botStopped = false;
    // One entry per cell with its point, piece type and colour number, or "-" for an empty cell,
    // so two final boards can be compared as text.
    std::string board;
};

// Starts the bot on a small level and lets the fixed steps play it until the bot stops (bounded simulated time).
PlayResult PlayToTheEnd(std::uint32_t seed, int maxSteps, int redGoal) {
    ControlScene scene;
    // Here the seed is set before the load, unlike in the fixture's Load, so random draws made
    // while loading are part of the repeatable game as well.
    Platform::Random::Seed(seed);
    const std::string goal =
        R"("targets":[{"type":"CollectTokens","amount":)" + std::to_string(redGoal) + R"(,"tokenColor":"Red"}])";
    scene.Load(kTwoCorners, maxSteps, goal);
    PlayResult result;
    const auto token =
        Bot::MovePlayedEvent.Subscribe([&](const Bot::PlayedMove& m) { result.moves.push_back(m.ToString()); });
    // The first call switches autoPlay on. Without it the stop condition below would hold at once
    // and no level would be played.
    scene.Core().NextMove();
    result.botStopped = scene.scene.engine->RunUntil([&] { return !scene.Core().autoPlay; }, 300.0f);
    // The bot can stop while pieces are still falling; the board is read only after they have had
    // time to come to rest.
    scene.scene.Settle(30.0f);
    // The handler writes to a local result, so it must be gone before this function returns.
    Bot::MovePlayedEvent.Unsubscribe(token);
    result.steps = scene.Core().currentStep;
    result.complete = scene.Core().PuzzleValues()->IsComplete;
    result.failed = scene.Core().PuzzleValues()->IsFailed;
    for (const auto& [p, t] : scene.scene.board->Tokens())
        result.board +=
            p.ToString() + (t ? std::string(t->Type().name) + std::to_string(static_cast<int>(t->Color())) : "-");
    return result;
}

TEST_F(AutoPlayTest, DrivePlaysALevelToItsGoalsAndStopsWithoutANextLevel) {
    // The bot measures how many moves a level takes, so the move limit does not stop it.
    struct Case {
        const char* name;
        int maxSteps;
        int redGoal;
    };
    for (const Case& c : {Case{"within the limit", 30, 4}, Case{"past the limit", 3, 40}}) {
        SCOPED_TRACE(c.name);
        const PlayResult r = PlayToTheEnd(7, c.maxSteps, c.redGoal);
        EXPECT_TRUE(r.botStopped) << "no next level: the bot switches itself off";
        EXPECT_TRUE(r.complete);
        EXPECT_FALSE(r.failed);
        EXPECT_GT(r.steps, 0);
        // One comparison serves both cases: with a limit of 30 both sides must be true, so the
        // steps stay within it; with a limit of 3 both must be false, so more than 3 moves were
        // played.
        EXPECT_EQ(r.steps <= c.maxSteps, c.maxSteps == 30);
        EXPECT_FALSE(r.moves.empty());
    }
}

TEST_F(AutoPlayTest, SameSeedPlaysTheSameGameTwice) {
    // A goal of 500 red pieces keeps the game long, so a difference in random draws has many moves
    // in which to show. Each call builds its own scene, and nothing but the seed links the two
    // games.
    const PlayResult first = PlayToTheEnd(42, 12, 500);
    const PlayResult second = PlayToTheEnd(42, 12, 500);
    ASSERT_FALSE(first.moves.empty());
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.board, second.board);
}

// autoPlay is set by hand and a simulated second passes, yet no move comes: in slow mode the moves
// wait for calls to NextMove.
TEST_F(AutoPlayTest, SlowModeDriveDoesNotPlayOnItsOwn) {
    ControlScene& s = Load(kTwoCorners);
    Bot::slowAutoPlay = true;
    s.Core().autoPlay = true;
    s.scene.Advance(1.0f);
    EXPECT_TRUE(played.empty());
}

TEST_F(AutoPlayTest, FullRainbowMeterHoldsTheBot) {
    ControlScene& s = Load(kTwoCorners);
    s.Core().autoPlay = true;
    s.Core().currentRainbowValue = s.Core().maxRainbowValue;
    // The update is called directly, so exactly one tick passes. The second tick plays without
    // autoPlay being set again: a full meter makes the bot wait and does not switch it off.
    s.control->OnFixedUpdate();
    EXPECT_TRUE(played.empty());
    s.Core().currentRainbowValue = 0;
    s.control->OnFixedUpdate();
    EXPECT_EQ(played.size(), 1u);
}

// Levels "bot-1" and "bot-2" beside the shipped resources: the bot finishes one and goes on with the next.
class AutoPlayNextLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The test levels go into a copy, so the shipped folder is not changed. The copy also
        // brings the level folder that Write needs, since opening a file for output creates no
        // folders.
        fs::copy(Platform::ResourceStore::Root(), root.Path(), fs::copy_options::recursive);
        const std::string level = CoreTest::PlainLevel(5, 5, 15, 0,
                                                       R"("targets":[{"type":"CollectTokens",)"
                                                       R"("amount":3,"tokenColor":"Red"}])");
        // Both levels have the same content, so the tests tell them apart by puzzleName alone.
        for (const char* name : {"bot-1", "bot-2"}) Write(name, level);
        Platform::ResourceStore::SetRoot(root.Path());
        Bot::Reset();
    }
    void Write(const std::string& name, const std::string& level) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a load reads it.
        std::ofstream(root / ("resources/M3Puzzles/" + name + ".json")) << level;
    }
    void TearDown() override {
        // The store is pointed away from the temporary folder while `root` still exists; as a
        // member it is destroyed only after TearDown.
        Platform::ResourceStore::SetRoot({});
        Bot::Reset();
        Platform::AppHost::Reset();
    }

    PlatformTest::TempFolder root;
};

TEST_F(AutoPlayNextLevelTest, FinishedLevelLoadsTheNextAndCountsIt) {
    ControlScene s;
    Platform::LogCapture log;
    ASSERT_TRUE(s.scene.LoadResource("bot-1"));
    s.scene.Settle();
    s.Core().NextMove();
    ASSERT_TRUE(s.scene.engine->RunUntil([&] { return s.Core().puzzleName == "bot-2"; }, 120.0f));
    EXPECT_TRUE(s.Core().autoPlay) << "the bot goes on with the next level";
    // Counted as soon as the name changes, so the one call belongs to the step from "bot-1" to
    // "bot-2".
    EXPECT_EQ(s.scene.display.Count("IncAutoCounter"), 1);
    EXPECT_TRUE(log.Contains("autoPlay done. steps used: "));
    // The second wait lets the bot finish "bot-2" too. With no level to follow, it switches off
    // and the name stays.
    EXPECT_TRUE(s.scene.engine->RunUntil([&] { return !s.Core().autoPlay; }, 120.0f));
    EXPECT_EQ(s.Core().puzzleName, "bot-2");
}

TEST_F(AutoPlayNextLevelTest, SecondPartComesBeforeTheNextLevel) {
    Write("bot-1-1",
          CoreTest::PlainLevel(5, 5, 15, 0, R"("targets":[{"type":"CollectTokens","amount":3,"tokenColor":"Blue"}])"));
    ControlScene s;
    std::vector<std::string> loaded;
    // Subscribed before the first load, so the list starts with "bot-1" itself.
    M3Core::PuzzleLoadedEvent.Subscribe([&] { loaded.push_back(s.Core().puzzleName); });
    ASSERT_TRUE(s.scene.LoadResource("bot-1"));
    // Makes sure the second part was found before the game starts; otherwise a wrong order of
    // loads could not be told from a missing file.
    ASSERT_TRUE(s.Core().Part2Json());
    s.scene.Settle();
    s.Core().NextMove();
    ASSERT_TRUE(s.scene.engine->RunUntil([&] { return !s.Core().autoPlay; }, 240.0f));
    // Three loads mean two changes of level, but the counter goes up once: moving on to the part
    // is not counted, moving on to "bot-2" is.
    EXPECT_EQ(loaded, (std::vector<std::string>{"bot-1", "bot-1-1", "bot-2"}));
    EXPECT_EQ(s.scene.display.Count("IncAutoCounter"), 1) << "a part is not a new level";
}

}  // namespace
}  // namespace ControlTest
