// The editor's help window over the copy buffer: which record it shows, the hot keys it lists in order, and that
// the help button opens it for the buffer and closing destroys it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CellController.h"
#include "engine/goals_ui/HelpView.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "tests/tools/editor/EditorTestScene.h"

namespace Mirelock::Tools::EditorTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::M3EditorUI::HelpItem;
using M3::M3EditorUI::HelpView;
using Lines = std::vector<std::pair<std::string, std::string>>;

// Opens the editor's help window for a given record and reads back its title, its list of keys and
// its picture. Most tests hand the records straight to the window through the fixture's Open,
// where a null pointer stands for an empty half of the buffer. The last one fills the real buffer
// and clicks the HUD's help button, which covers the way from the buffer to the window and its
// closing.
M3::JsonToken TokenRecord(const std::string& kind, const M3::JsonIntMap& ints = {},
                          const std::map<std::string, M3::JsonIntMap>& mechArgs = {}) {
    M3::JsonToken record;
    record.name = kind;
    // A record without values keeps its args unset, as a plain token does, instead of holding
    // empty maps.
    if (!ints.empty() || !mechArgs.empty()) {
        record.args.emplace();
        for (auto& [key, value] : ints) record.args->ints.insert_or_assign(key, value);
        for (auto& [key, value] : mechArgs) record.args->mechArgs.insert_or_assign(key, value);
    }
    return record;
}

class HelpViewTest : public ::testing::Test {
protected:
    // The check here cannot be an ASSERT, which needs a function returning void. A null view is
    // therefore returned, and callers must assert on it before use.
    HelpView* Open(const M3::NewJsonCell* cell, const M3::JsonToken* token) {
        HelpView* view = M3::UI::M3Windows::OpenHelpView(cell, token);
        EXPECT_NE(view, nullptr) << "the window node has the help template";
        return view;
    }
    // Keeps the order of the window's items, so comparing the result checks the order of the keys
    // as well as their texts.
    static Lines LinesOf(HelpView& view) {
        Lines lines;
        for (HelpItem* item : view.items->Items())
            lines.emplace_back(item->buttonsText->Text(), item->commandText->Text());
        return lines;
    }
    static std::string TitleOf(HelpView& view) { return view.title->Text(); }
    // Returns null when the clipboard node holds no picture. The pointer is borrowed from the
    // window and must not be used after it closes.
    static Platform::SceneObject* Picture(HelpView& view) {
        const auto& children = view.clipboard->Children();
        return children.empty() ? nullptr : children.front().get();
    }

    EditorScene s;
};

TEST_F(HelpViewTest, WithACellAndATokenInTheBufferTheCellIsShown) {
    // Both halves are filled on purpose; the title below shows that the cell is the one chosen.
    const M3::NewJsonCell cell{0, 0, M3::JsonArgs("TileCell", {{"level", 1}})};
    const M3::JsonToken token = TokenRecord("SimpleToken");
    HelpView* view = Open(&cell, &token);
    ASSERT_NE(view, nullptr);
    Platform::SceneObject* picture = Picture(*view);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<M3::CellController>(), nullptr) << "the picture keeps only its drawing";
    EXPECT_EQ(TitleOf(*view), "CellController");
    EXPECT_FLOAT_EQ(picture->Node().LocalPosition().z, -5.0f);
    EXPECT_TRUE(view->Object().ActiveSelf());
}

TEST_F(HelpViewTest, ATokenListsItsMechanicsKeysThenTheLevelKeysThenTheGoalWheel) {
    struct Case {
        const char* name;
        M3::JsonToken record;
        std::string title;
        Lines lines;
    };
    // These two lines follow the mechanic's own keys. The crated token thus lists its two colour
    // keys, then these, then the wheel: five lines in all.
    const Lines levelKeys = {{"Shift+", "Увеличить уровень"}, {"Shift-", "Уменьшить уровень"}};
    const std::vector<Case> cases = {
        // Counted by the colour goals, so only the wheel.
        {"plain token", TokenRecord("SimpleToken"), "SimpleToken", {{"Колесико", "Добавить в задания"}}},
        {"crated token",
         TokenRecord("SimpleToken", {{"CrateLevel", 1}}, {{"Crate", {{"color", 0}}}}),
         "Коробка",
         {{"PgUp", "Cменить цвет+"},
          {"PgDn", "Cменить цвет-"},
          levelKeys[0],
          levelKeys[1],
          {"Колесико", "Добавить в задания"}}},
    };
    for (const Case& c : cases) {
        HelpView* view = Open(nullptr, &c.record);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(Picture(*view), nullptr) << c.name;
        EXPECT_EQ(Picture(*view)->GetComponent<M3::AbstractToken>(), nullptr) << c.name << ": only its drawing";
        // A crate's title takes the place of the token kind: both records are a SimpleToken, but
        // only the plain one is titled so.
        EXPECT_EQ(TitleOf(*view), c.title) << c.name;
        EXPECT_EQ(LinesOf(*view), c.lines) << c.name;
        // Closes the window at once, without running frames, so the next row starts with no window
        // left open.
        view->CloseImmediate();
    }
}

TEST_F(HelpViewTest, WithNothingInTheBufferTheWindowOpensEmpty) {
    // An empty buffer is a valid input: the window is still made and active, only without lines or
    // a picture.
    HelpView* view = Open(nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(LinesOf(*view).empty());
    EXPECT_EQ(Picture(*view), nullptr);
    EXPECT_TRUE(view->Object().ActiveSelf());
}

TEST_F(HelpViewTest, TheHelpButtonOpensTheBufferAndClosingDestroysTheWindow) {
    // The same record as the crated row above, so the same title is expected when it comes by way
    // of the buffer.
    s.selection->SaveToBuffer(TokenRecord("SimpleToken", {{"CrateLevel", 1}}, {{"Crate", {{"color", 0}}}}),
                              std::nullopt);
    Platform::SceneObject* button = s.scene->hud->Object().FindChild("EditorButtons/Help");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Platform::TouchItem>()->SimulateClick();
    HelpView* view = s.engine->FindObjectOfType<HelpView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TitleOf(*view), "Коробка");
    // The reference turns false once the window is destroyed, while the plain pointer would
    // dangle. After the click below, only the reference may be asked.
    Platform::Ref<HelpView> ref(view);

    view->CloseButton->SimulateClick();
    // Closing takes some frames. The run stops as soon as the window is gone and gives up at the
    // limit, leaving the check below to fail.
    s.engine->RunUntil([&] { return !ref; }, 2.0f);
    EXPECT_FALSE(ref) << "a closed help window is destroyed";
}

}  // namespace
}  // namespace Mirelock::Tools::EditorTest
