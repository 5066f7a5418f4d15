// Level files written back: every shipped level through the level writer comes back byte for byte, bad files are
// refused with the reason and nothing written, an editor save reopens to the same bytes, and the batch re-save
// walks numbered puzzles one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/goals_ui/M3UIController.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/LevelFolderOverlay.h"
#include "tests/tools/editor/EditorTestScene.h"
#include "tools/editor/AutoSaver.h"
#include "tools/editor/LevelResave.h"

namespace Mirelock::Tools::EditorTest {
namespace {

namespace M3 = Quorvane::Match3;

// Runs level files through reading and writing and compares the results as raw text, since equal
// meaning with different bytes would still count as a change. ResaveLevelFiles reads one folder,
// writes to another and reports an outcome and a detail per file; it is tried on shipped folders
// and on a folder of bad input. The editor's own save is checked by saving, reopening and saving
// again. The AutoSaver tests then step simulated time past its delay and look at the index, the
// loaded level and the saved file.
std::string Shipped(const std::string& folder) {
    return Platform::ResourceStore::ResourcesFolder() + "/" + folder;
}

// The parameter is the name of a folder under the resources root, so each folder is reported as a
// test of its own.
class ShippedResaveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedResaveTest, EveryShippedLevelComesBackByteForByte) {
    PlatformTest::TempFolder out;
    // Output goes to a temporary folder, so the shipped files serve as both input and expected
    // result.
    const std::vector<ResaveResult> results = ResaveLevelFiles(Shipped(GetParam()), out.Path());
    // An empty or misspelt folder would otherwise pass with no file compared.
    ASSERT_FALSE(results.empty());
    for (const ResaveResult& r : results) {
        // The reported outcome and the written bytes are checked separately, so a wrong report
        // cannot hide a changed file.
        EXPECT_EQ(r.outcome, ResaveOutcome::Unchanged) << r.name << ": " << r.detail;
        EXPECT_EQ(Platform::FileSystem::ReadAllText(out.Path() + "/" + r.name),
                  Platform::FileSystem::ReadAllText(Shipped(GetParam()) + "/" + r.name))
            << r.name;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelFolders, ShippedResaveTest,
                         ::testing::Values("M3Puzzles", "M3SmartPuzzles", "M3LinePuzzles"));

TEST(LevelResaveTest, BadFilesAreRefusedWithTheReasonAndNotWritten) {
    PlatformTest::TempFolder in;
    PlatformTest::TempFolder out;
    // Already in the writer's own form, down to the field order, the lack of spaces and the final
    // newline. A change to the written format has to be made here as well, or the first outcome is
    // no longer Unchanged.
    const std::string good =
        R"({"width":3,"height":3,"maxRainbowValue":5,"colors":4,"maxSteps":9,"maxTime":0,"targets":[],)"
        R"("emptyCells":[],"tiledCells":[],"productiveCells":[],"fixedColorCells":[],"teleportEntryCells":[],)"
        R"("teleportExitCells":[],"eggExitCells":[],"borderCells":[],"arrowCells":[],"treasureCells":[],)"
        R"("coveredCells":[],"tokens":[],"cells":[],"Mechanics":{}})"
        "\n";
    // The letter prefixes fix the order of the results, which the checks below read by position.
    in.Put("a-good.json", good);
    // Readable, but spaced differently and lacking most fields, so it is rewritten rather than
    // refused.
    in.Put("b-spaced.json", R"({"width": 3, "height": 3})");
    // The three refusals fail at different depths: this text is cut short, the next is sound JSON
    // with an unknown goal type, and the last is sound JSON whose root is a list.
    in.Put("c-broken.json", R"({"width": 3,)");
    in.Put("d-goal.json", R"({"targets":[{"type":"NoSuchGoal","amount":1}]})");
    in.Put("e-list.json", "[1, 2]");

    const std::vector<ResaveResult> results = ResaveLevelFiles(in.Path(), out.Path());
    // Fatal, because the lines below index up to results[4].
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].outcome, ResaveOutcome::Unchanged);
    EXPECT_EQ(results[1].outcome, ResaveOutcome::Normalised);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // detail begins with the line number and the source's text there.
    EXPECT_EQ(results[1].detail.rfind("line 1: {\"width\": 3", 0), 0u) << results[1].detail;
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(results[i].outcome, ResaveOutcome::Unreadable) << results[i].name;
        EXPECT_FALSE(results[i].detail.empty()) << results[i].name << " says why";
        EXPECT_FALSE(Platform::FileSystem::Exists(out.Path() + "/" + results[i].name)) << results[i].name;
    }
    // The reason has to name the offending goal, and below, the kind of root that was expected.
    EXPECT_NE(results[3].detail.find("NoSuchGoal"), std::string::npos) << results[3].detail;
    EXPECT_NE(results[4].detail.find("object"), std::string::npos) << results[4].detail;
    // An unchanged file is still written, so the output folder holds every level that could be
    // read.
    EXPECT_EQ(Platform::FileSystem::ReadAllText(out.Path() + "/a-good.json"), good);
    EXPECT_EQ(Platform::FileSystem::ReadAllText(in.Path() + "/c-broken.json"), R"({"width": 3,)")
        << "the source is never touched";
}

TEST(LevelResaveTest, AnEditorSaveReopensToTheSameBytes) {
    EditorScene s;
    // An edit on a board with every cell filled: a hole would be filled anew when the level opens again.
    s.selection->SelectCellByPoint({2, 2});
    // The removal leaves the cell selected, and the new token goes into that same cell.
    s.selection->RemoveInEditor();
    s.selection->AddTokenFromKind("NutToken");
    ASSERT_EQ(s.KindAt({2, 2}), "NutToken");
    M3::M3FileUtils::SavePuzzle(false);
    const auto first = Platform::FileSystem::ReadAllText(M3::M3FileUtils::PuzzleFilePath("edit-1"));
    // Fatal, as the text is dereferenced to reopen the level.
    ASSERT_TRUE(first.has_value());
    s.Open("edit-1", *first);
    M3::M3FileUtils::SavePuzzle(false);
    // The second save goes to the same path, so this reads what the reopened level wrote over the
    // first text.
    EXPECT_EQ(Platform::FileSystem::ReadAllText(M3::M3FileUtils::PuzzleFilePath("edit-1")), first);
    EXPECT_FALSE(Platform::FileSystem::Exists(M3::M3FileUtils::PuzzleFilePath("edit-1") + ".tmp"))
        << "the write goes through a temporary file that is renamed";
}

// ---- the batch re-save -----------------------------------------------------------------------------------

std::string LevelOfSteps(int steps) {
    // The step count marks which level a saved file came from: 15 for set-5 and 16 for set-6.
    return R"({"width":4,"height":4,"maxRainbowValue":5,"colors":4,"maxSteps":)" + std::to_string(steps) +
           R"(,"maxTime":0,"targets":[],"tokens":[],"cells":[]})";
}

class AutoSaverTest : public ::testing::Test {
protected:
    // The prefix and start index are set before the first frame runs, and the saver's current
    // index is expected to equal the start index after it.
    AutoSaverTest() {
        saver = s.scene->coreObject->AddComponent<AutoSaver>();
        saver->prefix = "set-";
        saver->startIndex = 5;
        s.engine->RunFrame(1.0f / 60.0f);
    }
    std::optional<std::string> Saved(const std::string& name) const {
        return Platform::FileSystem::ReadAllText(M3::M3FileUtils::PuzzleFilePath(name));
    }
    void Wait(float seconds) const {
        // The condition is never true, so the engine runs for the whole time given.
        s.engine->RunUntil([] { return false; }, seconds);
    }

    // Declared before the scene, so the two levels are in place when the scene is built and
    // outlast it when the members are destroyed in reverse order.
    LevelFolderOverlay levels{{{"set-5", LevelOfSteps(15)}, {"set-6", LevelOfSteps(16)}}};
    EditorScene s;
    AutoSaver* saver = nullptr;
};

TEST_F(AutoSaverTest, EachCallLoadsTheNextNumberAndSavesItASecondLater) {
    ASSERT_EQ(saver->_currentIndex, 5) << "the series starts at the start index";
    saver->Next();
    EXPECT_EQ(s.scene->core->puzzleName, "set-5");
    // The waits fall on either side of the one-second save: at 0.75 s the button shows but no file
    // exists, and at 1.25 s the file is there.
    Wait(0.75f);
    EXPECT_TRUE(s.scene->hud->saveButton->ActiveSelf()) << "half a second in, the save button shows";
    EXPECT_FALSE(Saved("set-5").has_value());
    // The index moves with the save and not with the call, so it still names the level being
    // written.
    EXPECT_EQ(saver->_currentIndex, 5);
    Wait(0.5f);
    ASSERT_TRUE(Saved("set-5").has_value());
    EXPECT_NE(Saved("set-5")->find("\"maxSteps\":15"), std::string::npos);
    EXPECT_EQ(saver->_currentIndex, 6);

    saver->Next();
    Wait(1.25f);
    EXPECT_EQ(s.scene->core->puzzleName, "set-6");
    ASSERT_TRUE(Saved("set-6").has_value());
    EXPECT_EQ(saver->_currentIndex, 7);
}

TEST_F(AutoSaverTest, AMissingNumberSavesTheStillLoadedBoardAgainAndMovesOn) {
    // Starts at the last level that exists, so the following call asks for a number with no file.
    saver->_currentIndex = 6;
    saver->Next();
    Wait(1.25f);
    const auto first = Saved("set-6");
    ASSERT_TRUE(first.has_value());
    // With the first file gone, finding it again later proves that a second save took place.
    Platform::FileSystem::Delete(M3::M3FileUtils::PuzzleFilePath("set-6"));

    Platform::LogCapture log;
    saver->Next();
    // Logged within the call itself, before any time passes.
    EXPECT_TRUE(log.Contains("No such puzzle: set-7"));
    Wait(1.25f);
    EXPECT_EQ(s.scene->core->puzzleName, "set-6");
    EXPECT_EQ(Saved("set-6"), first) << "the board still loaded is written under its own name";
    EXPECT_FALSE(Saved("set-7").has_value());
    // Both saves advance the index, from 6 to 7 and from 7 to 8, so a gap in the numbers does not
    // hold up the series.
    EXPECT_EQ(saver->_currentIndex, 8);
}

}  // namespace
}  // namespace Mirelock::Tools::EditorTest
