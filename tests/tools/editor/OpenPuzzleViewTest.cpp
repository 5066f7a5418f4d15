// The editor's open-level window: the typed name, "qx" alone, the keys that open and close it, and its cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"
#include "tests/platform/TempFolder.h"
#include "tests/tools/editor/EditorInputScene.h"
#include "tools/editor/OpenPuzzleView.h"

namespace Mirelock::Tools {
namespace {

using EditorTest::EditorInputScene;
using Platform::KeyCode;

// Checks how a typed name becomes a level name, first through PuzzleNameFor alone against
// temporary folders, then through the live window. The window tests open it from the HUD, wait for
// the input to take focus, feed it text or keys and look at the loaded level, the board and
// whether the view still exists. Time is counted in frames of a sixtieth of a second, so focus,
// closing and the cursor's blink are all tested by running a set number of frames.
TEST(OpenPuzzleNameTest, TheTypedNameOrForQxAloneTheFirstQxLevelOfTheFolder) {
    const struct Case {
        const char* name;
        std::vector<std::string> files;  // in the level root's "M3Puzzles"; none given: no such folder
        // Tells a folder with no match from a folder that is not there; both give no name.
        bool folder;
        const char* typed;
        std::optional<std::string> opens;
    } cases[] = {
        {"two parts are a name as typed", {}, false, "qx-5", "qx-5"},
        {"three parts as typed too", {"qx-7.json"}, true, "qx-7-1", "qx-7-1"},
        {"another name as typed", {"qx-7.json"}, true, "set-4", "set-4"},
        {"a second part's file opens its first part", {"qx-7-1.json"}, true, "qx", "qx-7"},
        {"a first part's file opens itself", {"qx-7.json"}, true, "qx", "qx-7"},
        {"the listing's first, in name order", {"qx-3.json", "qx-12-1.json"}, true, "qx", "qx-12"},
        {"only files that begin with qx-",
         {"aqx-1.json", "qx.json", "qx-2.txt", "set-4.json", "qx-9.json"},
         true,
         "qx",
         "qx-9"},
        {"no qx- level", {"set-4.json"}, true, "qx", std::nullopt},
        {"no folder", {}, false, "qx", std::nullopt},
    };
    EditorInputScene s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps the files of one row out of the next row's listing.
        PlatformTest::TempFolder root;
        if (c.folder) std::filesystem::create_directories(root / "M3Puzzles");
        for (const std::string& file : c.files) root.Put("M3Puzzles/" + file, "{}");
        // PuzzleNameFor is given only the typed text, so the folder to list has to reach it
        // through the settings.
        s.editor.scene->launcher->Settings()->PuzzlesPersistentDataPath = root.Path();
        Platform::LogCapture log;
        // For qx the listing goes by characters, not by number: qx-12-1.json comes before
        // qx-3.json because 1 sorts before 3. The first match then loses its extension and second
        // part, giving qx-12.
        EXPECT_EQ(OpenPuzzleView::PuzzleNameFor(c.typed), c.opens);
        // The capture is new for each case, so the count is this call's alone.
        if (!c.opens) EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    }
}

class OpenPuzzleViewTest : public ::testing::Test {
protected:
    // Looked up afresh on each call, because closing destroys the window and a kept pointer would
    // dangle. The result is null while no window exists.
    OpenPuzzleView* View() { return s.editor.engine->FindObjectOfType<OpenPuzzleView>(); }
    Platform::TextInputField* Field() { return View() ? View()->textInput.Get() : nullptr; }
    // Opens the window through the HUD's button and waits until the input takes the keyboard.
    OpenPuzzleView* OpenWindow() {
        s.editor.scene->hud->OpenPuzzleView();
        OpenPuzzleView* view = View();
        // 31 frames are about 0.52 s, just past the half second after which the input takes focus.
        // Text sent earlier would not reach the field.
        if (view) s.Frames(31);
        return view;
    }
    // Types the text as the window does from the keyboard: each key goes down and its character arrives.
    void Type(const std::string& text) {
        for (char ch : text) {
            // Relies on the letter codes being consecutive: q is 16 places after a, so its key is
            // A plus 16. Characters other than lower-case letters, digits and the hyphen arrive as
            // text without a key.
            if (ch >= 'a' && ch <= 'z') s.Input().InjectKeyDown(KeyCode(int(KeyCode::A) + (ch - 'a')));
            if (ch >= '0' && ch <= '9') s.Input().InjectKeyDown(KeyCode(int(KeyCode::Digit0) + (ch - '0')));
            if (ch == '-') s.Input().InjectKeyDown(KeyCode::Minus);
            // The key and its character travel separately and in the same frame: a shortcut would
            // react to the key, the field takes the character.
            s.Input().InjectText(std::string(1, ch));
            s.Frame();
            // The release gets its own frame, so a character typed twice is two presses.
            s.Input().InjectReleaseAll();
            s.Frame();
        }
    }
    // 40 frames, about two thirds of a second, after which a closing window is expected to be
    // gone.
    void CloseAnimation() { s.Frames(40); }

    EditorInputScene s;
};

TEST_F(OpenPuzzleViewTest, TheHudButtonOpensItAndTheInputTakesTheKeyboardHalfASecondLater) {
    Quorvane::Match3::UI::ButtonItemController* open = nullptr;
    // The button is recognised by the caption on its label, so a changed caption makes the test
    // fail at the check below.
    for (auto* button :
         s.editor.engine->ActiveScene().FindObjectsOfType<Quorvane::Match3::UI::ButtonItemController>(false))
        if (auto* caption = button->Object().GetComponentInChildren<Platform::TextLabel>(true);
            caption && caption->Text() == "Открыть")
            open = button;
    ASSERT_NE(open, nullptr) << "the editor's HUD has the open button";
    open->HandleClick();
    OpenPuzzleView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(Field(), nullptr);
    // The two readings bracket the half second: 27 frames are 0.45 s, and four more make about
    // 0.52 s.
    s.Frames(27);  // 0.45 s
    EXPECT_FALSE(Field()->IsFocused());
    s.Frames(4);
    EXPECT_TRUE(Field()->IsFocused());
}

TEST_F(OpenPuzzleViewTest, ReturnKeypadEnterOrTheButtonOpenTheTypedLevelAndEscapeOnlyCloses) {
    const struct Case {
        const char* name;
        KeyCode key;  // None: the open button is clicked
        const char* expected;
    } cases[] = {
        {"Return", KeyCode::Return, "set-5"},
        {"keypad Enter", KeyCode::KeypadEnter, "set-5"},
        {"the open button", KeyCode::None, "set-5"},
        {"Escape", KeyCode::Escape, "edit-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenWindow(), nullptr);
        Field()->SetText("set-5");
        if (c.key == KeyCode::None)
            View()->openPuzzleButton->SimulateClick();
        else
            s.Press({c.key});
        // Checked straight after the press, before the closing animation has run, so the level
        // must load without waiting for the window to go.
        EXPECT_EQ(s.Core().puzzleName, c.expected);
        CloseAnimation();
        EXPECT_EQ(View(), nullptr) << "destroyed once closed";
        // A destroyed field must not stay registered as the focused one.
        EXPECT_EQ(Platform::TextInputField::Focused(), nullptr);
        // All rows share one scene. Going back to edit-1 gives the next row a known start, and the
        // Escape row depends on it, as it expects that name unchanged.
        s.editor.Open("edit-1", EditorTest::kSmallLevel);
    }
}

TEST_F(OpenPuzzleViewTest, TypingTheNameEditsNothingOnTheBoardBehind) {
    // A selected cell and a filled buffer give a leaked key something to act on; without them the
    // board could stay the same for want of a target.
    s.editor.selection->SelectCellByPoint({2, 2});
    s.editor.selection->SaveToBuffer();
    const std::string board = s.editor.Document();
    ASSERT_NE(OpenWindow(), nullptr);
    // q reloads, e and 5 toggle cell mechanics, c paints, 7 toggles ice: none of them while typing.
    Type("qx-7c");
    EXPECT_EQ(Field()->Text(), "qx-7c");
    EXPECT_EQ(s.editor.Document(), board);
    // Replaces the typed text. Return still works after typing, and qx alone now leads to the
    // folder's first such level.
    Field()->SetText("qx");
    s.Press({KeyCode::Return});
    EXPECT_EQ(s.Core().puzzleName, "qx-7");
}

TEST_F(OpenPuzzleViewTest, AMissingLevelIsLoggedTheBoardKeptAndTheWindowClosed) {
    const std::string board = s.editor.Document();
    ASSERT_NE(OpenWindow(), nullptr);
    Field()->SetText("set-99");
    // Started after the window is open, so it holds only what the Return key causes.
    Platform::LogCapture log;
    s.Press({KeyCode::Return});
    EXPECT_TRUE(log.Contains("No such puzzle: set-99"));
    // The name stays that of the loaded level, so a later save would not go to the missing one.
    EXPECT_EQ(s.Core().puzzleName, "edit-1");
    EXPECT_EQ(s.editor.Document(), board);
    CloseAnimation();
    EXPECT_EQ(View(), nullptr);
}

TEST_F(OpenPuzzleViewTest, QxWithNoSuchLevelKeepsTheWindowOpen) {
    ASSERT_NE(OpenWindow(), nullptr);
    // Changed once the window is open, so the folder is read when Return is pressed. It has no
    // level beginning with qx-.
    s.editor.scene->launcher->Settings()->PuzzlesPersistentDataPath = s.editor.temp.Path();
    Field()->SetText("qx");
    s.Press({KeyCode::Return});
    // Waits as long as a real close would take, so finding the view afterwards shows that no close
    // was begun.
    CloseAnimation();
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->Object().ActiveSelf());
    EXPECT_EQ(s.Core().puzzleName, "edit-1");
}

// The glyph's alpha every quarter second for three seconds, read away from the half-second switches (from 0.37 s).
std::vector<float> Blink(Platform::Engine& engine, Platform::TextSprite& glyph) {
    // Shifts the readings off the switches: 7 frames and then 15 put the first at 22 frames, or
    // 0.37 s, and the next at 0.62, 0.87 and 1.12 s.
    for (int frame = 0; frame < 7; ++frame) engine.RunFrame(1.0f / 60.0f);
    std::vector<float> alphas;
    for (int quarter = 0; quarter < 12; ++quarter) {
        for (int frame = 0; frame < 15; ++frame) engine.RunFrame(1.0f / 60.0f);
        alphas.push_back(glyph.Alpha());
    }
    return alphas;
}

TEST(CursorControllerTest, HalfASecondShownHalfASecondHiddenAndStillWhenDisabled) {
    Platform::Engine engine;
    RegisterEditorWindowTypes();
    Platform::SceneObject* cursor = engine.CreateObject("Cursor");
    auto* glyph = cursor->AddComponent<Platform::TextSprite>();
    glyph->SetText("|");
    cursor->AddComponent<CursorController>();
    // The readings at 0.37, 0.62, 0.87 and 1.12 s are shown, hidden, hidden, shown, and the
    // pattern repeats with the one-second cycle.
    const std::vector<float> expected = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    EXPECT_EQ(Blink(engine, *glyph), expected);

    // Disabled while hidden, it stays hidden.
    engine.RunFrame(0.5f);
    ASSERT_FLOAT_EQ(glyph->Alpha(), 0.0f);
    cursor->SetActive(false);
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(glyph->Alpha(), 0.0f);
}

TEST_F(OpenPuzzleViewTest, TheWindowsCursorBlinksWhileItIsOpen) {
    ASSERT_NE(OpenWindow(), nullptr);
    auto* cursor = View()->Object().GetComponentInChildren<CursorController>();
    ASSERT_NE(cursor, nullptr);
    auto* glyph = cursor->Object().GetComponent<Platform::TextSprite>();
    ASSERT_NE(glyph, nullptr);
    int hidden = 0;
    int shown = 0;
    // 240 frames are four full cycles, so each state gets about 120 whatever phase the cursor is
    // in at the start. The tolerance of 2 allows for a switch falling a frame early or late.
    for (int frame = 0; frame < 240; ++frame) {
        s.Frame();
        (glyph->Alpha() == 0.0f ? hidden : shown) += 1;
    }
    EXPECT_NEAR(hidden, 120, 2);
    EXPECT_NEAR(shown, 120, 2);
}

}  // namespace
}  // namespace Mirelock::Tools
