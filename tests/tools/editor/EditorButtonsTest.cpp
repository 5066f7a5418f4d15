// The editor HUD's command buttons, colour buttons and caption tooltip on the editor scene with the shipped HUD:
// zen mode's removal, save and its refusal, the save button's visibility, clearing, the second part's button, the
// eye, the page-key buttons and the hover caption.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/EditorButtons.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"
#include "tests/tools/editor/EditorTestScene.h"

namespace Mirelock::Tools::EditorTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::M3EditorUI::Mechanics::TooltipController;
using M3::UI::M3UIController;
using M3::UI::MessageViewLite;

// 5 x 5, colours kept. (0,0) holds a plain token walled in by the hidden cells (0,1) and (1,0), so refills never
// reach it; (2,2) holds ice, (3,3) sits on a fixed-colour cell, (4,4) is a nut.
const char* const kZenLevel =
    R"({"width":5,"height":5,"maxRainbowValue":5,"colors":4,"maxSteps":30,"maxTime":0,"targets":[],)"
    R"("tokens":[{"x":0,"y":0,"name":"SimpleToken","color":2,"args":null},)"
    R"({"x":2,"y":2,"name":"SimpleToken","color":1,"args":{"mechanics":[],"mechArgs":{},)"
    R"("mechTokenArgs":{},"flags":{},"ints":{"IceLevel":1}}},)"
    R"({"x":4,"y":4,"name":"NutToken","color":-1,"args":null}],)"
    R"("cells":[{"x":0,"y":1,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},)"
    R"("ints":{}}},)"
    R"({"x":1,"y":0,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}},)"
    R"({"x":3,"y":3,"args":{"mechanics":[],"mechArgs":{"FixedColorCell":{"level":1}},"mechTokenArgs":{},)"
    R"("flags":{},"ints":{}}}]})";

// Buttons are found by their path under the HUD object and pressed through their TouchItem, so a
// renamed or moved node in the HUD fails the lookup in Click instead of passing unnoticed.
class EditorButtonsTest : public ::testing::Test {
protected:
    M3UIController& Hud() const { return *s.scene->hud; }
    Platform::SceneObject* Part(const std::string& path) const { return Hud().Object().FindChild(path); }
    // The ASSERTs leave only this helper, not the calling test: a missing button is recorded as a
    // failure with its path, and the test then goes on to its own checks without the click.
    void Click(const std::string& path) const {
        Platform::SceneObject* button = Part(path);
        ASSERT_NE(button, nullptr) << path;
        Platform::TouchItem* touch = button->GetComponent<Platform::TouchItem>();
        ASSERT_NE(touch, nullptr) << path;
        touch->SimulateClick();
    }
    Platform::SceneObject* SaveButton() const { return Part("Save"); }
    // Null when no message window is open, which is how the tests tell that a click opened one.
    MessageViewLite* OpenMessage() const { return s.engine->FindObjectOfType<MessageViewLite>(); }

    // gtest builds a new fixture for each test, so selection, undo history and edits start afresh
    // with this scene.
    EditorScene s;
};

TEST_F(EditorButtonsTest, ZenRemovesOnlyPlainTokensThatRefillsReach) {
    s.Open("zen-1", kZenLevel);
    // The kind is remembered rather than spelled out, so the later check asks only that zen mode
    // left this token as it was.
    const std::string iced = s.KindAt({2, 2});
    ASSERT_EQ(s.KindAt({0, 0}), "SimpleToken");
    // The level lists tokens only at (0,0), (2,2) and (4,4); this one comes from the fill on
    // opening. Without this check, the null expected after the click could also mean that the cell
    // had been empty all along.
    ASSERT_EQ(s.KindAt({1, 1}), "SimpleToken");
    // Hidden by hand, so that finding it active at the end can only come from the click.
    SaveButton()->SetActive(false);

    Click("EditorButtons/Zen");

    EXPECT_EQ(s.Token({1, 1}), nullptr) << "a plain token on a reachable cell goes";
    EXPECT_EQ(s.Token({4, 0}), nullptr);
    EXPECT_EQ(s.KindAt({0, 0}), "SimpleToken") << "an unreachable cell keeps its token";
    EXPECT_EQ(s.KindAt({2, 2}), iced) << "a token with a mechanic stays";
    ASSERT_NE(s.Token({2, 2}), nullptr);
    // The value is the IceLevel of 1 the level was opened with, so the mechanic is untouched, not
    // merely present.
    EXPECT_EQ((*s.Token({2, 2}))["Ice"], 1);
    EXPECT_EQ(s.KindAt({3, 3}), "SimpleToken") << "a fixed-colour cell keeps its token";
    EXPECT_EQ(s.KindAt({4, 4}), "NutToken") << "special tokens stay";
    EXPECT_TRUE(s.scene->core->ZenMode);
    EXPECT_TRUE(SaveButton()->ActiveSelf()) << "the level counts as changed";

    // Clear is called on the core itself because the Clear button would only open a question
    // first.
    s.scene->core->Clear();
    EXPECT_FALSE(s.scene->core->ZenMode) << "only the core's clear ends zen mode";
}

TEST_F(EditorButtonsTest, SaveWritesTheLevelHidesItselfAndDropsTheSelectedCounter) {
    // RemoveInEditor works on the selected cell, so the selection has to come first.
    s.selection->SelectCellByPoint({2, 2});
    s.selection->RemoveInEditor();
    ASSERT_TRUE(SaveButton()->ActiveSelf()) << "an edit shows the save button";
    auto* selectable = Hud().Object().GetComponentInChildren<M3::M3EditorUI::SelectableUIItem>(true);
    ASSERT_NE(selectable, nullptr);
    selectable->Select();
    // Guards the null check after the save, which would pass for nothing if the counter had never
    // been selected.
    ASSERT_EQ(Hud().SelectedUIItem.Get(), selectable);

    Click("Save");

    // The scene's level is named edit-1, and the file must hold the document's exact text, so
    // field order and spacing count too. The value is asserted before it is dereferenced.
    const auto written = Platform::FileSystem::ReadAllText(M3::M3FileUtils::PuzzleFilePath("edit-1"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, s.Document());
    EXPECT_FALSE(SaveButton()->ActiveSelf());
    EXPECT_EQ(Hud().SelectedUIItem.Get(), nullptr);
}

TEST_F(EditorButtonsTest, SaveRefusesASecondPartWhoseGoalsDoNotFitItsFirstPart) {
    // The first part asks for 3 Cones and 3 Nuts, which the goals of the open level do not match;
    // that mismatch is what the save has to refuse.
    auto base = std::make_shared<M3::NewPuzzleJson>();
    for (auto type : {M3::PuzzleTargetType::Cones, M3::PuzzleTargetType::Nuts}) {
        M3::PuzzleTarget goal;
        goal.type = type;
        goal.amount = 3;
        base->targets.push_back(goal);
    }
    // The second suffix makes this the second part of edit-1. Name and base are set straight on
    // the core, so the board stays as opened and only its role changes.
    s.scene->core->puzzleName = "edit-1-1";
    s.scene->core->SetBasePuzzleJson(base);
    // Shows the save button, so that finding it still active after the refusal means something.
    M3UIController::MarkDirty();

    Click("Save");

    MessageViewLite* message = OpenMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->MessageText(), M3::M3EditorUI::SaveButtonHandler::kPartGoalsDiffer);
    EXPECT_FALSE(Platform::FileSystem::Exists(M3::M3FileUtils::PuzzleFilePath("edit-1-1")));
    EXPECT_TRUE(SaveButton()->ActiveSelf()) << "nothing was saved, so the button stays";
}

TEST_F(EditorButtonsTest, EveryLoadHidesTheSaveButtonAndAnEditShowsItAgain) {
    s.engine->RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(SaveButton()->ActiveSelf());
    M3UIController::MarkDirty();
    EXPECT_TRUE(SaveButton()->ActiveSelf());
    // The button is showing at this point, so the load itself has to hide it; a check on the first
    // level alone could not tell that.
    s.Open("edit-2", kSmallLevel);
    EXPECT_FALSE(SaveButton()->ActiveSelf());
}

TEST_F(EditorButtonsTest, ClearAsksFirstAndClearsTheLevelOnOk) {
    Click("EditorButtons/Clear");
    MessageViewLite* question = OpenMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->MessageText(), "Очистить уровень?");
    EXPECT_EQ(question->OkText(), "OK");
    EXPECT_NE(s.Token({2, 2}), nullptr) << "nothing changes before the answer";

    question->HandleOKClick();
    EXPECT_TRUE(s.Board().Tokens().empty());
    EXPECT_TRUE(s.scene->core->targets.empty());
    // Tokens and goals went together, yet the history holds one entry rather than one for each
    // emptied cell, so a single undo covers the whole clear.
    EXPECT_EQ(s.selection->CommandManager.UndoCount(), 1) << "one undoable step";
}

TEST_F(EditorButtonsTest, TheRemovePartButtonShowsOnlyOnASecondPart) {
    s.engine->RunFrame(1.0f / 60.0f);
    struct Case {
        const char* name;
        bool shown;
    };
    // One scene serves all the rows, so their order matters: set-12 after set-12-1 proves that the
    // button hides again. A single number, as in set-12, does not make a second part; it takes
    // another after it, as in set-12-1.
    for (const Case& c : {Case{"set-12", false}, Case{"set-12-1", true}, Case{"set", false}, Case{"set-12", false}}) {
        s.Open(c.name, kSmallLevel);
        EXPECT_EQ(Part("EditorButtons/RemovePart2")->ActiveSelf(), c.shown) << c.name;
    }
}

TEST_F(EditorButtonsTest, TheEyeHidesAndShowsTheEditorButtons) {
    // The eye sits beside this group in the HUD, not inside it, so it can still be clicked while
    // the group is hidden.
    Platform::SceneObject* buttons = Part("EditorButtons");
    ASSERT_TRUE(buttons->ActiveSelf());
    Click("Eye");
    EXPECT_FALSE(buttons->ActiveSelf());
    Click("Eye");
    EXPECT_TRUE(buttons->ActiveSelf());
}

TEST_F(EditorButtonsTest, ColourButtonsStepTheSelectedTokensColour) {
    // Four colours leave room to step up from Blue, and the token is set to Blue by hand because
    // the test must not depend on the colour it was opened with.
    s.scene->core->colors = 4;
    auto* token = dynamic_cast<M3::AbstractColorToken*>(s.Token({1, 3}));
    ASSERT_NE(token, nullptr);
    token->SetColor(M3::TokenColor::Blue);
    s.selection->SelectCellByPoint({1, 3});

    Click("EditorButtons/Colors/Plus");
    // The token is looked up afresh after each click, so the check holds even if a step puts a new
    // token in the cell.
    EXPECT_EQ(s.Token({1, 3})->Color(), M3::TokenColor::Green);
    Click("EditorButtons/Colors/Minus");
    EXPECT_EQ(s.Token({1, 3})->Color(), M3::TokenColor::Blue);
    // Steps so far: Blue to Green, then back to Blue. One more step down must stay there and not
    // wrap round to the last colour.
    Click("EditorButtons/Colors/Minus");
    EXPECT_EQ(s.Token({1, 3})->Color(), M3::TokenColor::Blue) << "Blue is the first colour";
}

TEST_F(EditorButtonsTest, HoveringAParameterNameShowsItsRussianCaption) {
    s.Open("bobbers-1",
           R"({"width":4,"height":4,"maxRainbowValue":5,"colors":4,"maxSteps":30,"maxTime":0,"targets":[],)"
           R"("tokens":[],"cells":[],"Mechanics":{"Bobbers":{"Values":{"maxOnField":3,"noCaption":1}}}})");
    // The rows' captions by the parameter name they stand under.
    std::map<std::string, TooltipController*> tooltips;
    // A tooltip whose parent carries no TextSprite is skipped, and if two rows had the same name
    // the later one would win.
    for (TooltipController* tooltip : Hud().Object().GetComponentsInChildren<TooltipController>(true))
        if (auto* name = tooltip->Object().Parent()->GetComponent<Platform::TextSprite>())
            tooltips[name->Text()] = tooltip;
    // Asserted before any lookup, since operator[] on a missing name would insert a null pointer
    // that captionOf then dereferences.
    ASSERT_TRUE(tooltips.contains("maxOnField") && tooltips.contains("noCaption"));
    // Raises the hover and reads the label back. The <hidden> result keeps a label that is absent
    // or inactive apart from one that shows an empty caption.
    auto captionOf = [](TooltipController* tooltip) {
        tooltip->uiItem->OnHover.Raise(true);
        Platform::TextLabel* label = tooltip->text.Get();
        return label && label->Object().ActiveSelf() ? label->Text() : std::string("<hidden>");
    };
    EXPECT_EQ(captionOf(tooltips["maxOnField"]), "Максимальное количество на поле");
    EXPECT_EQ(captionOf(tooltips["noCaption"]), "") << "a name without a caption shows an empty one";

    TooltipController* first = tooltips["maxOnField"];
    // The label can be dereferenced here because captionOf has already hovered this row and
    // returned its caption.
    EXPECT_FLOAT_EQ(first->text->Object().Node().LocalPosition().y, TooltipController::kTextY);
    first->uiItem->OnHover.Raise(false);
    EXPECT_FALSE(first->text->Object().ActiveSelf());
    first->uiItem->OnHover.Raise(true);
    EXPECT_TRUE(first->text->Object().ActiveSelf()) << "the text is made once and shown again";
}

}  // namespace
}  // namespace Mirelock::Tools::EditorTest
