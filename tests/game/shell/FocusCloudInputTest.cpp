// The windows that ride on a message window: the focus overlay's holes and lifted item, the speech cloud's
// placement and opener, and the text input's confirmation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MenuFixture.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/MessageCloudView.h"
#include "game/shell/windows/Windows.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextureImage.h"
#include "platform/ui/TextInputField.h"

namespace {

using Mirelock::UI::FocusWindow;
using Mirelock::UI::HorizontalAlignment;
using Mirelock::UI::MessageCloudView;
using Mirelock::UI::MessageWindow;
using Mirelock::UI::VerticalAlignment;
using Mirelock::UI::Windows;
using Platform::Vec2;
using Platform::Vec3;

// Opens real windows through Windows and reads the resulting nodes, so the expected numbers are
// positions and scales worked out from the inputs of each test.
class FocusCloudInputTest : public ShellTest::WindowTestBase {
protected:
    FocusWindow* OpenFocus() {
        MessageWindow* w = Windows::OpenFocusWindow();
        // Gives null when no window opened or it lacks the component; the tests assert on that
        // before using it.
        return w ? w->Object().GetComponent<FocusWindow>() : nullptr;
    }
    // Width and height a hole covers: its mask's rectangle under the hole's scale.
    static Vec2 HoleSize(const Platform::SceneObject& hole) {
        // Reads the mask's own rectangle and the hole's local scale, so a scale on a parent would
        // not be included.
        const auto* mask = hole.GetComponent<Platform::SpriteClipMask>();
        const Platform::Rect r = mask->LocalRect();
        const Vec3 s = hole.Node().LocalScale();
        return {r.width * s.x, r.height * s.y};
    }
};

TEST_F(FocusCloudInputTest, AHoleOnABoardCellIsMeasuredInCellsOf112Units) {
    FocusWindow* focus = OpenFocus();
    ASSERT_NE(focus, nullptr);
    // Without a board the cell is the world origin.
    focus->FocusOnGridPoint({3, 4}, Vec3(0.5f, 0, 0), Vec2(4, 1), "Сюда");
    ASSERT_EQ(focus->Holes().size(), 1u);
    const Platform::SceneObject& hole = *focus->Holes()[0].Get();
    EXPECT_TRUE(hole.ActiveSelf());
    const Vec2 size = HoleSize(hole);
    // Size is given in cells: 4 * 112 = 448 wide and 1 * 112 = 112 high.
    EXPECT_FLOAT_EQ(size.x, 448);
    EXPECT_FLOAT_EQ(size.y, 112);
    // The offset is in cells too: 0.5 * 112 = 56. The cell {3, 4} adds nothing here because there
    // is no board to place it.
    EXPECT_FLOAT_EQ(hole.Node().Position().x, 56);
    EXPECT_FLOAT_EQ(hole.Node().Position().y, 0);
    // The handler has to point at the mask on its own hole, not at the mask of another object.
    EXPECT_EQ(hole.GetComponent<Mirelock::UI::BoxesHandler>()->mask.Get(),
              hole.GetComponent<Platform::SpriteClipMask>());
    EXPECT_EQ(focus->cloudText->GetComponentInChildren<Platform::TextLabel>()->Text(), "Сюда");
}

TEST_F(FocusCloudInputTest, ARoundedHoleScalesBySizeOverEightTenthsOfItsSpriteWidth) {
    FocusWindow* focus = OpenFocus();
    ASSERT_NE(focus, nullptr);
    // A rounded mask 200 units wide: base 160, so 150 scales by 0.9375.
    auto picture = std::make_shared<Platform::TextureImage>(200, 200);
    picture->Fill(Platform::ColorRgba::White);
    // The sprite is replaced before FocusOn because the scale is worked out from the sprite's
    // width: 200 * 0.8 = 160, and 150 / 160 = 0.9375.
    focus->roundedSquareMask->SetSprite(Platform::SpriteImage::Create(picture));
    // The last argument picks the rounded mask; the empty text is what hides the speech, checked
    // at the end.
    focus->FocusOn({Vec3(100, 200, 0)}, Vec3(0, 0, 0), Vec2(150, 150), "", true);
    const Platform::SceneObject& hole = *focus->Holes().at(0).Get();
    EXPECT_FLOAT_EQ(hole.Node().LocalScale().x, 0.9375f);
    EXPECT_FLOAT_EQ(hole.Node().LocalScale().y, 0.9375f);
    EXPECT_FALSE(focus->cloudText->ActiveSelf()) << "an empty text hides the speech";
}

TEST_F(FocusCloudInputTest, TwoPointsCutTwoHolesAndTheTemplatesStayHiddenForLaterCalls) {
    FocusWindow* focus = OpenFocus();
    ASSERT_NE(focus, nullptr);
    // One offset is applied to both points, so the second hole lands at (200 + 0, 0 + 10).
    focus->FocusOn({Vec3(-200, 0, 0), Vec3(200, 0, 0)}, Vec3(0, 10, 0), Vec2(256, 256), "Два", false);
    ASSERT_EQ(focus->Holes().size(), 2u);
    // The two mask objects serve as patterns for the holes. Left active, they would cut areas of
    // their own into the shade.
    EXPECT_FALSE(focus->squareMask->ActiveSelf());
    EXPECT_FALSE(focus->roundedSquareMask->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(focus->Holes()[1]->Node().Position().x, 200);
    EXPECT_FLOAT_EQ(focus->Holes()[1]->Node().Position().y, 10);
    // A further call adds to the holes already there, so the new one is the third, at index 2.
    focus->FocusOn(Vec3(0, -300, 0), Vec3(0, 0, 0), Vec2(128, 128), "Ещё");
    ASSERT_EQ(focus->Holes().size(), 3u);
    EXPECT_FLOAT_EQ(HoleSize(*focus->Holes()[2].Get()).x, 128);
    auto& backend = dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend());
    // Recording is switched on before the frame runs, as LastFrame is read for its mask list
    // afterwards.
    backend.SetRecordDrawing(true);
    Frames(1);
    // The holes cut the shade: their areas are in the frame's mask list.
    const auto& drawn = backend.LastFrame();
    // Three areas for three holes, so the hidden patterns contribute none.
    EXPECT_EQ(drawn.maskAreas.size(), 3u);
}

TEST_F(FocusCloudInputTest, TheLiftedItemComesInFrontAndGoesBackWhenTheOverlayCloses) {
    FocusWindow* focus = OpenFocus();
    ASSERT_NE(focus, nullptr);
    Platform::SceneObject* a = Engine().CreateObject("ButtonA");
    Platform::SceneObject* b = Engine().CreateObject("ButtonB");
    // The two buttons start at different places and depths, so a restore that mixed them up would
    // be noticed.
    a->Node().SetLocalPosition(Vec3(10, 20, -5));
    b->Node().SetLocalPosition(Vec3(30, 40, -6));
    focus->TryPutUp(a);
    EXPECT_FLOAT_EQ(a->Node().LocalPosition().z, FocusWindow::kLiftedZ);
    focus->TryPutUp(b);
    EXPECT_EQ(a->Node().LocalPosition(), Vec3(10, 20, -5)) << "the first goes back when another is lifted";
    // Null lifts nothing new but still puts the last item back.
    focus->TryPutUp(nullptr);
    EXPECT_EQ(b->Node().LocalPosition(), Vec3(30, 40, -6));
    // Lifted a second time, the button has to return to its original place again, which shows that
    // the remembered position is taken afresh and not left at the lifted depth.
    focus->TryPutUp(a);
    // Deactivating the overlay is the way it closes here, with no call that puts the item back
    // first.
    focus->Object().SetActive(false);
    EXPECT_EQ(a->Node().LocalPosition(), Vec3(10, 20, -5));
}

TEST_F(FocusCloudInputTest, TheCloudsCornerTouchesThePivot) {
    MessageWindow* w = Windows::OpenMessageCloud("Привет");
    ASSERT_NE(w, nullptr);
    auto* cloud = w->Object().GetComponent<MessageCloudView>();
    // Fixes the corner at a known offset from the window, so the window's position can be worked
    // out from the pivot alone.
    cloud->corner->Node().SetLocalPosition(Vec3(300, -200, 0));
    cloud->SetVerticalAlignment(VerticalAlignment::Down);
    // The pivot is at the origin. Pointing down, the tip is 133 below the corner node, at (300,
    // -200 - 133), so the window has to move to (-300, 333) to bring the tip onto the pivot.
    cloud->SetPivot(Engine().CreateObject("Pivot"));
    EXPECT_FLOAT_EQ(w->Node().Position().x, -300);
    EXPECT_FLOAT_EQ(w->Node().Position().y, 333);
    EXPECT_FLOAT_EQ(cloud->corner->Node().LocalRotationZ(), 0);

    cloud->SetVerticalAlignment(VerticalAlignment::Up);
    EXPECT_FLOAT_EQ(cloud->corner->Node().LocalRotationZ(), 180);
    // Left mirrors the corner to x = -300 and the window moves to x = 300. With the corner turned
    // up, the tip is at -200 + 133 = -67, so the window's y is 67.
    cloud->SetHorizontalAlignment(HorizontalAlignment::Left);
    EXPECT_FLOAT_EQ(cloud->corner->Node().LocalPosition().x, -300);
    EXPECT_FLOAT_EQ(w->Node().Position().x, 300);
    EXPECT_FLOAT_EQ(w->Node().Position().y, 200 - 133);

    // The casts make values outside the enums. The setters have to throw before they touch the
    // corner, as the two checks that follow expect the earlier placement.
    EXPECT_THROW(cloud->SetHorizontalAlignment(static_cast<HorizontalAlignment>(3)), std::out_of_range);
    EXPECT_THROW(cloud->SetVerticalAlignment(static_cast<VerticalAlignment>(7)), std::out_of_range);
    EXPECT_FLOAT_EQ(cloud->corner->Node().LocalPosition().x, -300) << "the corner stays";
    EXPECT_FLOAT_EQ(cloud->corner->Node().LocalRotationZ(), 180);
}

TEST_F(FocusCloudInputTest, TheCloudButtonShowsTheStoryTextOrElseTheKeyItself) {
    for (auto [key, shown] : {std::pair{"crush_them", "Разбейте их всех!"}, std::pair{"no_such_key", "no_such_key"}}) {
        SCOPED_TRACE(key);
        Platform::SceneObject* button = Engine().CreateObject("CloudButton");
        // Moved off the origin so that the tip check at the end can tell the pivot's position from
        // a default of zero.
        button->Node().SetPosition(Vec3(0, -100, 0));
        auto* opener = button->AddComponent<Mirelock::UI::MessageCloudOpener>();
        opener->messageId = key;
        opener->verticalAlignment = VerticalAlignment::Down;
        opener->horizontalAlignment = HorizontalAlignment::Right;
        opener->pivot = Platform::Ref<Platform::SceneObject>(button);
        // Calls the handler directly, so the test does not depend on the button having a shape
        // that can be tapped.
        opener->HandleClick();
        auto clouds = WindowsNamed("MessageCloud");
        ASSERT_FALSE(clouds.empty());
        // The cloud of the first pass may still be open in the second, so the last in the list is
        // taken as the new one.
        MessageWindow* w = clouds.back();
        // The second key has no story text and is shown as it is, so a missing entry gives a
        // readable cloud and not an empty one.
        EXPECT_EQ(w->MessageText(), shown);
        auto* cloud = w->Object().GetComponent<MessageCloudView>();
        EXPECT_FLOAT_EQ(cloud->corner->Node().LocalPosition().x, 300);
        // The corner points down from its node, its tip the corner's height below it: on the button.
        const Vec3 tip = w->Node().Position() + cloud->corner->Node().LocalPosition() - Vec3(0, 133, 0);
        EXPECT_FLOAT_EQ(tip.x, 0);
        EXPECT_FLOAT_EQ(tip.y, -100);
    }
}

TEST_F(FocusCloudInputTest, TheInputPassesItsTextOnOkOrEnterHidesTheFieldAndCloses) {
    // The windows' callbacks write here by reference, so it is declared before them and outlives
    // both.
    std::vector<std::string> got;
    MessageWindow* w = Windows::OpenInputWindow([&got](const std::string& t) { got.push_back(t); });
    ASSERT_NE(w, nullptr);
    auto* input = w->Object().GetComponent<Mirelock::UI::InputWindow>();
    Platform::TextInputField* field = input->textInput.Get();
    EXPECT_FALSE(field->IsFocused());
    // Goes past the 0.1 s delay with some margin; typing before the field has focus would not show
    // what this test is after.
    Engine().Advance(0.15f);
    EXPECT_TRUE(field->IsFocused()) << "the field takes the keyboard 0.1 s after the window is made";
    In().InjectText("Роуг");
    Frames(1);
    EXPECT_EQ(field->Text(), "Роуг");
    // Taps at the button's place on screen, so the whole input path is exercised and not just the
    // handler.
    Tap(input->okButton->Node().Position());
    EXPECT_EQ(got, std::vector<std::string>{"Роуг"});
    // The field's parent is what gets hidden, so the frame around the field goes with it.
    EXPECT_FALSE(field->Object().Parent()->ActiveSelf());
    EXPECT_TRUE(w->isClosedAlready);
    // A closing window confirms no more: not a second tap, not an Enter meant for the next window.
    In().PressKey(Platform::KeyCode::Return);
    Frames(2);
    // Still a single entry: the window was already marked closed when Return came, so the callback
    // did not run again.
    EXPECT_EQ(got, std::vector<std::string>{"Роуг"});

    // Return with an empty field passes the empty text.
    got.clear();
    w = Windows::OpenInputWindow([&got](const std::string& t) { got.push_back(t); });
    Frames(2);
    In().PressKey(Platform::KeyCode::Return);
    Frames(2);
    // One empty string, not an empty list: the callback did run, with nothing typed.
    EXPECT_EQ(got, std::vector<std::string>{""});
}

}  // namespace
