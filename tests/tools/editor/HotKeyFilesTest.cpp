// The editor's file keys: a new level under the next free number, saving, stepping by number and the level scan.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/IControl.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "tests/tools/editor/EditorInputScene.h"
#include "tools/editor/HotKeysMapping.h"

namespace Mirelock::Tools {
namespace {

namespace M3 = Quorvane::Match3;
using EditorTest::EditorInputScene;
using Platform::KeyCode;

// Presses the editor's file keys and checks what they leave behind: the level files, the name of
// the open puzzle, the message shown and the log. Levels set-4 to set-6 are there from the start,
// so set-7 is the first free number above them. Every test builds its own scene, because the keys
// create, change and delete files. A log capture has to be made before the key whose messages it
// should hold.
TEST(NewLevelKeyTest, ShiftNSkipsEveryNumberTakenAndOpensTheEmptyLevel) {
    EditorInputScene s;
    ASSERT_TRUE(s.Open("set-4"));
    ASSERT_TRUE(s.root.HasLevel("set-5") && s.root.HasLevel("set-6"));
    const std::string set5 = s.root.LevelText("set-5");
    s.Press({KeyCode::LeftShift, KeyCode::N});
    EXPECT_EQ(s.Core().puzzleName, "set-7");
    ASSERT_TRUE(s.root.HasLevel("set-7"));
    EXPECT_EQ(s.root.LevelText("set-7"), s.Core().Control()->CreateEmptyPuzzle()->ToText());
    EXPECT_EQ(s.root.LevelText("set-5"), set5) << "a taken number is left as it was";
    EXPECT_TRUE(s.Shows("Cоздан новый уровень:\nset-7"));
}

// Answers the open question window with its OK button.
void AnswerOk(EditorInputScene& s) {
    // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, which stops them too.
    auto* window = s.editor.engine->FindObjectOfType<M3::UI::MessageViewLite>();
    ASSERT_NE(window, nullptr);
    window->okUIItem->SimulateClick();
    // Gives the answer time to take effect before the caller looks at the files and the puzzle's
    // name.
    s.Frames(40);
}

TEST(LevelPartKeysTest, CtrlNCreatesOrSwitchesTheSecondPartAndCtrlDeleteRemovesIt) {
    EditorInputScene s;
    ASSERT_TRUE(s.Open("set-4"));
    // The second part is named by adding -1 to the level's name, so set-4 gets set-4-1. It does
    // not exist yet, and the key asks before creating it.
    s.Press({KeyCode::LeftControl, KeyCode::N});
    ASSERT_NO_FATAL_FAILURE(AnswerOk(s));
    EXPECT_EQ(s.Core().puzzleName, "set-4-1");
    EXPECT_TRUE(s.root.HasLevel("set-4-1"));
    EXPECT_TRUE(s.Shows("Cоздан новый уровень:\nset-4-1"));

    // Both parts exist now, so the same key switches between them without a question.
    s.Press({KeyCode::LeftControl, KeyCode::N});
    EXPECT_EQ(s.Core().puzzleName, "set-4") << "back to the first part";
    s.Frames(80);
    // The right Ctrl key must work like the left one.
    s.Press({KeyCode::RightControl, KeyCode::N});
    EXPECT_EQ(s.Core().puzzleName, "set-4-1");
    s.Frames(80);

    // The second part is open while it is deleted, so the editor has to go back to the first one.
    s.Press({KeyCode::LeftControl, KeyCode::Delete});
    ASSERT_NO_FATAL_FAILURE(AnswerOk(s));
    EXPECT_FALSE(s.root.HasLevel("set-4-1"));
    EXPECT_EQ(s.Core().puzzleName, "set-4");
    EXPECT_TRUE(s.Shows("Удален уровень:\nset-4-1"));
}

TEST(SaveKeyTest, ASavedLevelOpensAgainAsTheSameBytes) {
    EditorInputScene s;
    ASSERT_TRUE(s.Open("set-6"));
    // A few edits through the keys: a copied token painted elsewhere, tiles, a wall and an overlay.
    s.editor.selection->SelectCellByPoint({3, 3});
    // With Shift the key copies the selected token; without it, below, the key paints the copy on
    // the newly selected cell.
    s.Press({KeyCode::LeftShift, KeyCode::C});
    s.editor.selection->SelectCellByPoint({1, 1});
    s.Press({KeyCode::C});
    s.Press({KeyCode::RightBracket});
    s.Press({KeyCode::Digit9});
    s.Press({KeyCode::Digit7});
    // Read before the save, so the comparison shows that the file holds exactly what stood on the
    // board.
    const std::string edited = s.editor.Document();
    s.Press({KeyCode::LeftControl, KeyCode::S});
    const std::string saved = s.root.LevelText("set-6");
    EXPECT_EQ(saved, edited);
    EXPECT_TRUE(s.Shows("Saved in set-6"));

    s.Press({KeyCode::Q});  // reload
    // The board was just rebuilt from the file. Equal text means that nothing is lost or reordered
    // in reading and writing.
    EXPECT_EQ(s.editor.Document(), saved);
    s.Press({KeyCode::RightShift, KeyCode::S});
    // The reopened level must leave the file the same, byte for byte.
    EXPECT_EQ(s.root.LevelText("set-6"), saved);
}

TEST(SaveKeyTest, AFailedWriteIsNotReportedAsSaved) {
    EditorInputScene s;
    ASSERT_TRUE(s.Open("set-4"));
    const std::string before = s.root.LevelText("set-4");
    s.editor.selection->SelectCellByPoint({2, 2});
    // Changes the board first. If it still matched the file, an untouched file would not prove
    // that the write failed.
    s.Press({KeyCode::Digit9});
    // The write's temporary file cannot be made where a folder already stands.
    std::filesystem::create_directory(s.root.LevelPath("set-4") + ".tmp");
    Platform::LogCapture log;
    s.Press({KeyCode::LeftControl, KeyCode::S});
    // The failed write must leave the old level whole, neither emptied nor half written.
    EXPECT_EQ(s.root.LevelText("set-4"), before);
    EXPECT_FALSE(s.Shows("Saved in set-4"));
    EXPECT_TRUE(s.Shows("Not saved: set-4"));
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 1);
}

TEST(LevelStepKeysTest, NAndBStepByNumberAndAMissingLevelLeavesTheBoard) {
    EditorInputScene s;
    ASSERT_TRUE(s.Open("set-5"));
    s.Press({KeyCode::N});
    EXPECT_EQ(s.Core().puzzleName, "set-6");
    s.Press({KeyCode::B});
    // Two steps back from set-6: first to set-5, then to set-4.
    s.Press({KeyCode::B});
    EXPECT_EQ(s.Core().puzzleName, "set-4");
    ASSERT_TRUE(s.Open("set-6"));
    const std::string board = s.editor.Document();
    Platform::LogCapture log;
    // There is no set-7, so the step only logs a message; the open level's name and board stay as
    // they were.
    s.Press({KeyCode::N});
    EXPECT_TRUE(log.Contains("No such puzzle: set-7"));
    EXPECT_EQ(s.Core().puzzleName, "set-6");
    EXPECT_EQ(s.editor.Document(), board);
}

TEST(LevelStepKeysTest, ANameWithoutANumberStepsNowhereAndCreatesNothing) {
    const struct Case {
        const char* name;
        std::initializer_list<KeyCode> keys;
    } keys[] = {{"N", {KeyCode::N}}, {"B", {KeyCode::B}}, {"Shift+N", {KeyCode::LeftShift, KeyCode::N}}};
    // The two names lack a number in different ways: one has a dash followed by a word, the other
    // has no dash at all. Each is tried with all three keys in a new scene.
    for (const char* level : {"hint-square", "edit"}) {
        for (const Case& c : keys) {
            SCOPED_TRACE(std::string(level) + " " + c.name);
            EditorInputScene s;
            // This name is opened from the fixture's text, under a name of the test's own
            // choosing; the other one is opened by name alone.
            if (std::string(level) == "edit")
                s.editor.Open("edit", EditorTest::kSmallLevel);
            else
                ASSERT_TRUE(s.Open(level));
            // Counted after opening, so a file created by the key would show as a difference.
            const int files = s.root.LevelCount();
            Platform::LogCapture log;
            s.Press(c.keys);
            EXPECT_EQ(s.Core().puzzleName, level);
            EXPECT_EQ(s.root.LevelCount(), files);
            EXPECT_TRUE(log.Contains(std::string("No level number in the puzzle name: ") + level));
        }
    }
}

TEST(LevelScanKeyTest, ShiftTReadsTheNumberedLevelsUpToTheFirstGapAndChangesNothing) {
    const std::string level = EditorTest::kSmallLevel;
    // Adds set-1 to set-3 below the levels already there, which makes an unbroken row from 1 to 6.
    EditorInputScene s({{"set-1", level}, {"set-2", level}, {"set-3", level}});
    const std::string board = s.editor.Document();
    Platform::LogCapture log;
    EXPECT_EQ(HotKeysMapping::ScanLevels(), 6) << "set-1 to set-6, then set-7 is missing";
    ASSERT_GE(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Puzzles found");
    EXPECT_EQ(log.Entries()[1].text, std::string(44, '*'));
    // Without this, the heading logged by the direct call above would satisfy the check on the key
    // press.
    log.Clear();
    s.Press({KeyCode::LeftShift, KeyCode::T});
    EXPECT_TRUE(log.Contains("Puzzles found"));
    EXPECT_EQ(s.editor.Document(), board);
    // The scan reads six levels but opens none of them, so the puzzle the scene began with is
    // still the current one.
    EXPECT_EQ(s.Core().puzzleName, "edit-1");
}

}  // namespace
}  // namespace Mirelock::Tools
