// Every shipped level: its document reads and writes back, it loads through the level files onto a board driven by
// its folder's control, the written board loads again, and the bot plays it without errors or stalls. The set as a
// whole shows every placeable piece, the countable goals and the level shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/control/AutoPlayUtils.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "engine/goals_ui/TutorialController.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ResourceStore.h"
#include "tests/engine/control/ControlScene.h"
#include "tests/engine/control/SmartScene.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::M3FileUtils;
using Quorvane::Match3::NewPuzzleJson;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::Control::AutoPlayUtils;

const char* const kClassicFolder = "M3Puzzles";
const char* const kSmartFolder = "M3SmartPuzzles";

struct ShippedLevel {
    std::string folder;
    std::string name;
};

void PrintTo(const ShippedLevel& level, std::ostream* os) {
    *os << level.folder << "/" << level.name;
}

std::vector<ShippedLevel> ShippedLevels(const std::string& folder) {
    std::vector<ShippedLevel> levels;
    for (const auto& name : Platform::ResourceStore::List(folder)) levels.push_back({folder, name});
    return levels;
}

std::string LevelText(const ShippedLevel& level) {
    return Platform::ResourceStore::LoadText(level.folder + "/" + level.name).value_or("");
}

// A battle's board has no goals of its own: the waves on the field above it are the battle's goal.
// A board that a shipped battle level plays ("puzzleName" of NewLevels/map-M/level-L): the battle's waves are its
// goals, so it has none of its own.
bool IsBattleBoard(const std::string& name) {
    static const std::set<std::string> played = [] {
        std::set<std::string> names;
        for (int map = -1;; ++map) {
            const std::string folder = "NewLevels/map-" + std::to_string(map);
            const std::vector<std::string> levels = Platform::ResourceStore::List(folder);
            if (levels.empty() && map >= 0) break;
            for (const std::string& level : levels)
                if (auto record = Platform::ResourceStore::LoadJson(folder + "/" + level);
                    record && record->contains("puzzleName") && (*record)["puzzleName"].is_string())
                    names.insert((*record)["puzzleName"].get<std::string>());
        }
        return names;
    }();
    return name.starts_with("battle-") || played.contains(name);
}

bool IsSecondPart(const std::string& name) {
    return M3FileUtils::SplitName(name).size() == 3;
}

std::string FirstError(const Platform::LogCapture& log) {
    for (const auto& entry : log.Entries())
        if (entry.level == Platform::LogLevel::Error) return entry.text;
    return {};
}

// Keys of `file` that the writer's output lacks at the same place: keys the reader never took in.
void CollectUnreadKeys(const Platform::Json& file, const Platform::Json& written, const std::string& path,
                       std::vector<std::string>& unread) {
    if (file.is_object()) {
        for (const auto& [key, value] : file.items()) {
            if (!written.is_object() || !written.contains(key)) {
                unread.push_back(path + "/" + key);
                continue;
            }
            CollectUnreadKeys(value, written.at(key), path + "/" + key, unread);
        }
    } else if (file.is_array() && written.is_array()) {
        for (std::size_t i = 0; i < file.size() && i < written.size(); ++i)
            CollectUnreadKeys(file[i], written[i], path + "/" + std::to_string(i), unread);
    }
}

// A board scene with the control of a level folder, opening shipped levels the way the game does.
class LevelScene {
public:
    explicit LevelScene(const std::string& folder) {
        Quorvane::Match3::RegisterPieceTypes();
        if (folder == kSmartFolder)
            _scene = std::make_unique<SmartTest::SmartScene>();
        else
            _scene = std::make_unique<ControlTest::ControlScene>();
    }

    ControlTest::ControlScene& s() { return *_scene; }
    M3Core& Core() { return _scene->Core(); }

    // A second part is only ever entered from its first part, whose moves and goals it keeps.
    // A how-to level keeps its stored colours, as in the level scene: its lesson's swap must match.
    bool Open(const std::string& name) {
        Core().loadColors = Quorvane::Match3::Tutorials::TutorialController::Puzzles().contains(name);
        const auto parts = M3FileUtils::SplitName(name);
        if (parts.size() == 3 && !_scene->scene.LoadResource(parts[0] + "-" + parts[1])) return false;
        return _scene->scene.LoadResource(name);
    }

    struct Play {
        int moves = 0;
        bool ended = false;
        float stillFor = 0.0f;  // the longest wait between two bot moves
    };

    // The bot plays from the current board for at most `seconds`, until the level ends; frame by frame, because
    // the bot opens the next level in the fixed step after the end.
    Play PlayBot(float seconds) {
        Play play;
        AutoPlayUtils::Reset();
        float now = 0.0f;
        float lastMoveAt = 0.0f;
        const auto token = AutoPlayUtils::MovePlayedEvent.Subscribe([&](const AutoPlayUtils::PlayedMove&) {
            ++play.moves;
            play.stillFor = std::max(play.stillFor, now - lastMoveAt);
            lastMoveAt = now;
        });
        auto& core = Core();
        const std::string name = core.puzzleName;
        core.autoPlay = true;
        core.NextMove();
        const float frame = 1.0f / 60.0f;
        for (; now < seconds; now += frame) {
            _scene->scene.engine->AdvanceFrames(1);
            const auto* values = core.PuzzleValues();
            play.ended = (values && values->IsComplete) || core.IsOutOfActions() || core.puzzleName != name;
            if (play.ended) break;
        }
        if (!play.ended) play.stillFor = std::max(play.stillFor, now - lastMoveAt);
        AutoPlayUtils::MovePlayedEvent.Unsubscribe(token);
        core.autoPlay = false;
        return play;
    }

private:
    std::unique_ptr<ControlTest::ControlScene> _scene;
};

class ShippedLevelTest : public ::testing::TestWithParam<ShippedLevel> {
protected:
    static bool HasSecondPart(const ShippedLevel& level) {
        return Platform::ResourceStore::Exists(level.folder + "/" + level.name + "-1");
    }

    LevelScene level{GetParam().folder};
};

TEST_P(ShippedLevelTest, DocumentReadsEveryKeyAndWritesBackTheSame) {
    const std::string text = LevelText(GetParam());
    ASSERT_FALSE(text.empty());
    auto document = NewPuzzleJson::FromText(text, GetParam().name);
    ASSERT_TRUE(document.has_value());
    EXPECT_FALSE(document->HasLegacyCells()) << "shipped levels are written in the current form";

    const std::string written = document->ToText();
    auto again = NewPuzzleJson::FromText(written, "written");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->ToText(), written);

    std::vector<std::string> unread;
    CollectUnreadKeys(*Platform::ParseJson(text, "file"), *Platform::ParseJson(written, "written"), "", unread);
    EXPECT_TRUE(unread.empty()) << "first key the reader ignores: " << unread.front();
}

TEST_P(ShippedLevelTest, LoadsWithGoalsAndEveryPlacedPiece) {
    Platform::LogCapture log;
    ASSERT_TRUE(level.Open(GetParam().name));
    auto& core = level.Core();
    EXPECT_EQ(core.puzzleName, GetParam().name);
    EXPECT_EQ(FirstError(log), "");

    if (IsBattleBoard(GetParam().name))
        EXPECT_TRUE(core.targets.empty());
    else
        ASSERT_FALSE(core.targets.empty());
    for (const auto& goal : core.targets) EXPECT_GT(goal->amount, 0) << static_cast<int>(goal->Type());
    EXPECT_GT(core.maxSteps, 0);

    const auto& document = *core.Puzzle();
    for (const auto& record : document.tokens) {
        const auto* token = level.s().At(record.Point());
        ASSERT_NE(token, nullptr) << record.KindName() << " at " << record.Point().ToString();
        EXPECT_EQ(token->TypeName(), record.KindName()) << record.Point().ToString();
    }
    for (const auto& record : document.cells) {
        const auto* cell = level.s().scene.board->GetCell(record.Point());
        ASSERT_NE(cell, nullptr) << record.Point().ToString();
        EXPECT_EQ(cell->IsVisible(), !record.args.flags.contains("hidden")) << record.Point().ToString();
    }
    ASSERT_TRUE(level.s().scene.Settle(20.0f));
    EXPECT_GT(level.s().scene.TokenCount(), document.width * document.height / 2) << "the board was filled";
    for (const auto& [point, token] : level.s().scene.board->Tokens()) {
        const auto* cell = level.s().scene.board->GetCell(point);
        EXPECT_TRUE(cell && cell->IsVisible()) << token->TypeName() << " rests on the hidden cell " << point.ToString();
    }
}

TEST_P(ShippedLevelTest, WrittenBoardLoadsBackWithTheSameCellsAndPieces) {
    ASSERT_TRUE(level.Open(GetParam().name));
    auto& scene = level.s().scene;
    ASSERT_TRUE(scene.Settle(20.0f));
    const auto first = level.Core().GetNewPuzzleJson();

    ASSERT_TRUE(scene.LoadText(GetParam().name, first->ToText()));
    ASSERT_TRUE(scene.Settle(20.0f));
    const auto second = level.Core().GetNewPuzzleJson();

    EXPECT_EQ(second->width, first->width);
    EXPECT_EQ(second->height, first->height);
    EXPECT_EQ(second->maxTime, first->maxTime);
    // A running first part plays with the moves and goals of both parts but writes its own.
    EXPECT_EQ(second->maxSteps, first->maxSteps);
    EXPECT_EQ(second->targets, first->targets);
    if (HasSecondPart(GetParam())) {
        const auto own = NewPuzzleJson::FromText(LevelText(GetParam()), GetParam().name);
        ASSERT_TRUE(own.has_value());
        EXPECT_EQ(first->maxSteps, own->maxSteps);
        EXPECT_EQ(first->targets, own->targets);
    }
    EXPECT_EQ(second->cells, first->cells);
    ASSERT_EQ(second->tokens.size(), first->tokens.size());
    for (std::size_t i = 0; i < first->tokens.size(); ++i) {
        const auto& a = first->tokens[i];
        const auto& b = second->tokens[i];
        EXPECT_EQ(b.Point(), a.Point());
        EXPECT_EQ(b.KindName(), a.KindName()) << a.Point().ToString();
        EXPECT_EQ(b.args, a.args) << a.Point().ToString();
    }
}

// Moves are made, nothing is logged as an error, and the bot never waits ten seconds for a move.
TEST_P(ShippedLevelTest, BotPlaysWithoutErrorsOrStalls) {
    if (IsSecondPart(GetParam().name)) GTEST_SKIP() << "played from its first part";
    Platform::Random::Seed(7);
    ASSERT_TRUE(level.Open(GetParam().name));
    Platform::LogCapture log;
    const auto play = level.PlayBot(60.0f);
    EXPECT_GT(play.moves, 0);
    EXPECT_LT(play.stillFor, 10.0f) << "after " << play.moves << " moves";
    EXPECT_EQ(FirstError(log), "");
    if (level.Core().puzzleName != GetParam().name) return;  // the bot went on to the next level
    ASSERT_TRUE(level.s().scene.Settle(20.0f));
    for (const auto& [point, token] : level.s().scene.board->Tokens()) {
        const auto* cell = level.s().scene.board->GetCell(point);
        EXPECT_TRUE(cell && cell->IsVisible()) << token->TypeName() << " rests on the hidden cell " << point.ToString();
    }
}

std::string LevelTestName(const ::testing::TestParamInfo<ShippedLevel>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Classic, ShippedLevelTest, ::testing::ValuesIn(ShippedLevels(kClassicFolder)), LevelTestName);
INSTANTIATE_TEST_SUITE_P(Smart, ShippedLevelTest, ::testing::ValuesIn(ShippedLevels(kSmartFolder)), LevelTestName);

// Start boosters come from the launcher, not the level: all three keys on a shipped level place their pieces and
// the bot plays on with them.
TEST(ShippedLevelSetTest, StartBoostersLandOnAShippedLevelAndThePlayGoesOn) {
    LevelScene level(kClassicFolder);
    level.Core().SetBoosters({"Rainbow", "Bombs", "RainbowBomb"});
    Platform::LogCapture log;
    ASSERT_TRUE(level.Open("level-02"));
    ASSERT_TRUE(level.s().scene.Settle(20.0f));
    std::map<std::string, int> pieces;
    for (const auto& [point, token] : level.s().scene.board->Tokens()) ++pieces[std::string(token->TypeName())];
    EXPECT_EQ(pieces["RainbowToken"], 2);
    EXPECT_EQ(pieces["BombMatch5"], 2);
    EXPECT_EQ(pieces["BombMatch6"], 1);
    EXPECT_GT(level.PlayBot(60.0f).moves, 0);
    EXPECT_EQ(FirstError(log), "");
}

// A two-part level is won part by part: meeting the first part's own goals opens the second part with the moves
// spent so far, the joint move limit and the merged goals.
TEST(ShippedLevelSetTest, FirstPartWonOpensTheSecondWithMovesAndMergedGoals) {
    LevelScene level(kClassicFolder);
    ASSERT_TRUE(level.Open("level-20"));
    auto& core = level.Core();
    ASSERT_TRUE(level.s().scene.Settle(20.0f));
    core.IncStep();
    core.IncStep();
    core.PuzzleValues()->IncTarget(PuzzleTargetType::CollectTokens, Quorvane::Match3::TokenColor::Red, 20);
    ASSERT_TRUE(core.PuzzleValues()->IsComplete);
    level.s().scene.Advance(5.0f);
    EXPECT_EQ(core.puzzleName, "level-20-1");
    EXPECT_EQ(core.currentStep, 2);
    EXPECT_EQ(core.maxSteps, 25);
    ASSERT_EQ(core.targets.size(), 2u);
    EXPECT_EQ(core.targets[0]->amount, 35);
    EXPECT_EQ(core.targets[1]->Type(), PuzzleTargetType::BombsMatch4);
    EXPECT_FALSE(core.IsWin()) << "the second part needs the merged goals";
}

TEST(ShippedLevelSetTest, CoversThePiecesGoalsAndLevelShapes) {
    const auto classic = ShippedLevels(kClassicFolder);
    const auto smart = ShippedLevels(kSmartFolder);
    EXPECT_GE(classic.size() + smart.size(), 20u);
    EXPECT_GE(smart.size(), 3u);

    std::set<std::string> names;
    for (const auto& level : classic) names.insert(level.name);
    std::set<std::string> kinds;
    std::set<PuzzleTargetType> goals;
    std::set<std::string> cellFeatures;
    std::set<std::string> tokenFeatures;
    bool timed = false;
    bool hiddenCells = false;
    bool twoParts = false;
    bool refillSetting = false;
    auto all = classic;
    all.insert(all.end(), smart.begin(), smart.end());
    for (const auto& level : all) {
        auto document = NewPuzzleJson::FromText(LevelText(level), level.name);
        ASSERT_TRUE(document.has_value()) << level.name;
        for (const auto& t : document->tokens) {
            kinds.insert(t.KindName());
            if (!t.args) continue;
            for (const auto& [key, value] : t.args->ints) tokenFeatures.insert(key);
            for (const auto& [key, values] : t.args->mechArgs) tokenFeatures.insert(key);
        }
        for (const auto& g : document->targets) goals.insert(g.type);
        for (const auto& c : document->cells) {
            for (const auto& [key, values] : c.args.mechArgs) cellFeatures.insert(key);
            if (c.args.flags.contains("hidden")) hiddenCells = true;
        }
        timed = timed || document->maxTime > 0;
        twoParts = twoParts || names.contains(level.name + "-1");
        refillSetting = refillSetting || !document->Mechanics.empty();
    }
    for (const char* kind : {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "RainbowToken", "ConeToken",
                             "EggToken", "EmptyToken", "SquareBomb", "RocketBomb", "BoomBomb", "SmartRocketPackToken"})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    for (auto goal : {PuzzleTargetType::CollectTokens, PuzzleTargetType::Cones, PuzzleTargetType::BombsMatch4,
                      PuzzleTargetType::BombsMatch5, PuzzleTargetType::BombsMatch6, PuzzleTargetType::BombsMatch7,
                      PuzzleTargetType::SmartRockets})
        EXPECT_TRUE(goals.contains(goal)) << static_cast<int>(goal);
    for (const char* feature : {"CellDividers", "HollowCell", "ProductiveCell", "FixedColorCell"})
        EXPECT_TRUE(cellFeatures.contains(feature)) << feature;
    EXPECT_TRUE(timed);
    EXPECT_TRUE(hiddenCells);
    for (const char* feature : {"SnowLevel", "Dirt", "isHorizontal"})
        EXPECT_TRUE(tokenFeatures.contains(feature)) << feature;
    EXPECT_TRUE(twoParts);
    EXPECT_TRUE(refillSetting);
}

}  // namespace
}  // namespace CoreTest
