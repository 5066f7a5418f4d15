/*
 * Drives the UI components through a real engine: the tests build scene objects, inject pointer,
 * wheel, key and text input, advance frames, then read back values, node positions and raised
 * events. Injected input takes effect while frames advance, so AdvanceFrames has to come between
 * an injection and its checks, whereas direct calls such as SetValue are checked at once. The base
 * fixture sets the camera so that expected positions can be written in plain pixels. The scroll
 * fixture adds a list with 800 units of travel and records the value carried by each scroll event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CameraAnchor.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/SpriteCamera.h"
#include "platform/ui/SpritePivot.h"
#include "platform/ui/TextInputField.h"

namespace Platform {
namespace {

// Values 0 to 8 run left to right, then upwards from the lower left corner, so 5 is the right end
// of the middle row: (100, 25). Value 9 lies past the nine anchors and yields (0, 0). Parsing
// accepts a name or a number, and an unknown word becomes MiddleCenter.
TEST(UiSpritePivot, NineAnchorsInToolkitOrder) {
    const Rect r(0, 0, 100, 50);
    struct Case {
        int value;
        Vec2 point;
    };
    const Case cases[] = {{0, {0, 0}},    {1, {50, 0}}, {2, {100, 0}}, {3, {0, 25}},   {4, {50, 25}},
                          {5, {100, 25}}, {6, {0, 50}}, {7, {50, 50}}, {8, {100, 50}}, {9, {0, 0}}};
    for (const Case& c : cases) EXPECT_EQ(PivotPoint(static_cast<SpritePivot>(c.value), r), c.point) << c.value;
    EXPECT_EQ(ParsePivot("UpperCenter"), SpritePivot::UpperCenter);
    EXPECT_EQ(ParsePivot("2"), SpritePivot::LowerRight);
    EXPECT_EQ(ParsePivot("sideways"), SpritePivot::MiddleCenter);
}

class UiTest : public ::testing::Test {
protected:
    Engine engine;
    // The orthographic size is half the view height, hence 1280 / 2 = 640. Changing it shifts the
    // expected numbers in the tests that go through the main camera.
    void SetUp() override {
        // One unit per pixel on the default 720 x 1280 screen, origin at the centre.
        ViewCamera::Main().SetOrthographicSize(640);
        ViewCamera::Main().SetPosition({0, 0, -10});
    }
    Input& In() { return engine.GetInput(); }
    // Lets tests aim the pointer in world units: with this camera the world origin becomes screen
    // pixel (360, 640).
    static Vec2 ScreenOf(Vec3 world) { return ViewCamera::Main().WorldToScreen(world); }
};

// A vertical list of 1000 units seen through a 200-unit opening. The scroll range is 1000 - 200 =
// 800, so a value v moves the content to y = v * 800.
class UiScrollTest : public UiTest {
protected:
    ScrollArea* area = nullptr;
    SceneObject* content = nullptr;
    std::vector<float> events;
    void SetUp() override {
        // This override hides the base SetUp, so it must be called here, or ScreenOf would work
        // with an unconfigured camera.
        UiTest::SetUp();
        SceneObject* root = engine.CreateObject("List");
        area = root->AddComponent<ScrollArea>();
        content = root->CreateChild("Content");
        area->SetContentContainer(content);
        area->SetContentLength(1000);
        area->SetVisibleAreaLength(200);
        area->OnScroll.Subscribe([this](ScrollArea* a) { events.push_back(a->Value()); });
        // Each test starts with an empty record, whatever the setup raised.
        events.clear();
    }
};

TEST_F(UiScrollTest, ValueMovesTheContentAndRaisesOnlyOnChange) {
    area->SetValue(0.5f);
    EXPECT_EQ(content->Node().LocalPosition().y, 400.0f);
    // Setting the value it already has raises nothing, which is why the record below holds two
    // entries after three calls.
    area->SetValue(0.5f);
    // Values above the range are clamped to 1, and the event carries the clamped value, not 7.
    area->SetValue(7.0f);
    EXPECT_EQ(area->Value(), 1.0f);
    EXPECT_EQ(events, (std::vector<float>{0.5f, 1.0f}));
    // Moves the content to 0.25 * 800 = 200 without adding to the record.
    area->SetScrollPercentWithoutEvent(0.25f);
    EXPECT_EQ(content->Node().LocalPosition().y, 200.0f);
    EXPECT_EQ(events.size(), 2u);
    // Switching the axis places the content again at once: the same 200 units of offset, now along
    // x and with the sign reversed.
    area->SetAxis(ScrollAxes::XAxis);
    EXPECT_EQ(content->Node().LocalPosition().x, -200.0f) << "horizontal areas move the content left";
}

TEST_F(UiScrollTest, LengthChangesKeepTheShownOffset) {
    area->SetValue(0.5f);          // offset 400 of 800
    area->SetContentLength(1800);  // range 1600
    // The offset in units is kept and the value is worked out again: 400 / 1600 = 0.25.
    EXPECT_FLOAT_EQ(area->Value(), 0.25f);
    EXPECT_EQ(content->Node().LocalPosition().y, 400.0f);
    // Content and visible length are now equal, so the range is 0. The value must fall to 0
    // instead of coming from a division by that range.
    area->SetVisibleAreaLength(1800);
    EXPECT_EQ(area->Value(), 0.0f) << "nothing to scroll";
    EXPECT_FALSE(area->ScrollBarVisible());
}

TEST_F(UiScrollTest, WheelStepsATenthWithoutABarAndOnlyWhileHovered) {
    auto* bg = area->Object().AddComponent<TouchItem>();
    bg->SetSize({400, 400});
    area->SetBackgroundItem(bg);
    area->SetValue(0.5f);
    events.clear();
    // The background is 400 units wide, so it ends 200 from the centre and the wheel turn at 500
    // must be ignored.
    In().InjectMouseMove(ScreenOf({500, 500, 0}));  // away from the list
    In().InjectScroll({0, 1});
    engine.AdvanceFrames(2);
    EXPECT_EQ(area->Value(), 0.5f);
    In().InjectMouseMove(ScreenOf({0, 0, 0}));
    // Frames pass before the wheel turns so that the item can register the pointer over it.
    engine.AdvanceFrames(2);
    In().InjectScroll({0, -1});  // towards the user: further down the list
    engine.AdvanceFrames(2);
    EXPECT_FLOAT_EQ(area->Value(), 0.6f);
    area->SetHasScrollBar(true);
    // Called directly, so hovering plays no part. A positive step goes back up the list, and with
    // a bar its size is kScrollBarWheelStep instead of 0.1.
    area->ScrollWheel(1);
    EXPECT_FLOAT_EQ(area->Value(), 0.6f - ScrollArea::kScrollBarWheelStep);
}

TEST_F(UiScrollTest, DragPastTheThresholdScrollsAndCancelsPressedButtons) {
    auto* bg = area->Object().AddComponent<TouchItem>();
    bg->SetSize({400, 400});
    area->SetBackgroundItem(bg);
    SceneObject* button = content->CreateChild("Button");
    // The camera sits at z = -10, so z = -1 puts the button in front of the background and it
    // receives the press.
    button->Node().SetLocalPosition({0, 0, -1});
    auto* item = button->AddComponent<TouchItem>();
    item->SetSize({100, 100});
    int clicks = 0;
    item->OnClick.Subscribe([&] { ++clicks; });
    // The finger goes down on a list button, then drags up.
    In().InjectMouseMove(ScreenOf({0, 0, 0}));
    In().InjectMouseButton(0, true);
    engine.AdvanceFrames(2);
    ASSERT_TRUE(item->IsPressed());
    In().InjectMouseMove(ScreenOf({0, 10, 0}));
    engine.AdvanceFrames(1);
    EXPECT_FALSE(area->IsSwipeScrollingInProgress()) << "10 units stay under the threshold";
    EXPECT_TRUE(item->IsPressed());
    In().InjectMouseMove(ScreenOf({0, 100, 0}));
    engine.AdvanceFrames(1);
    EXPECT_TRUE(area->IsSwipeScrollingInProgress());
    // The drag is measured from where the finger went down, not from where the threshold was
    // crossed: 100 units of an 800-unit range give 0.125.
    EXPECT_NEAR(area->Value(), 100.0f / 800.0f, 1e-4f);
    // The 10-unit move raised no event, so the record holds just the one from the real drag.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(item->IsPressed()) << "the drag released the button without a click";
    // The button has already lost its press, so letting go over the list must not count as a
    // click.
    In().InjectMouseButton(0, false);
    engine.AdvanceFrames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(area->IsSwipeScrollingInProgress());
}

TEST_F(UiScrollTest, LayoutNoticesUpdateTheLengths) {
    SceneObject* o = engine.CreateObject("Layouts");
    auto* background = o->AddComponent<LayoutBox>();
    auto* container = o->AddComponent<LayoutBox>();
    area->SetBackgroundLayoutItem(background);
    area->SetContentLayoutContainer(container);
    float reshapedW = 0, reshapedH = 0;
    background->OnReshape.Subscribe([&](float w, float h) { reshapedW = w, reshapedH = h; });
    // The first argument moves the minimum corner and the second the maximum. Lowering the bottom
    // edge by 50 makes the box 50 taller, and the visible length follows from 200 to 250.
    background->Reshape({0, -50, 0}, {0, 0, 0});
    EXPECT_EQ(reshapedH, 50.0f);
    EXPECT_EQ(reshapedW, 0.0f);
    EXPECT_EQ(area->VisibleAreaLength(), 250.0f);
    // The list is vertical, so the height of 1300 becomes the content length and the width of 300
    // is ignored.
    container->SetContentSize({300, 1300});
    EXPECT_EQ(area->ContentLength(), 1300.0f);
    EXPECT_EQ(background->ItemSize(), Vec2(100, 150));
}

TEST_F(UiScrollTest, ContentIsMeasuredFromItsDrawings) {
    for (int i = 0; i < 3; ++i) {
        SceneObject* row = content->CreateChild("Row");
        row->Node().SetLocalPosition({0, -150.0f * float(i), 0});
        auto* d = row->AddComponent<SpriteDrawer>();
        d->SetSprite("Panel");
        d->SetDrawMode(SpriteDrawMode::Sliced);
        d->SetSize({300, 100});
    }
    // The rows are centred at 0, -150 and -300 and are 100 tall, so the drawings span from 50 down
    // to -350, which is 400 units.
    EXPECT_FLOAT_EQ(area->MeasureContentLength(), 50.0f + 300.0f + 50.0f);
    engine.DestroyChildren(content, true);
    // The capture has to exist before the next measurement, since that call is the one that logs.
    LogCapture log;
    // With no drawings left the method still returns a usable length, 180, and warns instead of
    // returning 0.
    EXPECT_FLOAT_EQ(area->MeasureContentLength(), 180.0f);
    EXPECT_TRUE(log.Contains("Unable to measure content length"));
}

TEST_F(UiTest, TextFieldTakesTypedTextWhileFocused) {
    SceneObject* o = engine.CreateObject("Name");
    auto* label = o->AddComponent<TextLabel>();
    auto* field = o->AddComponent<TextInputField>();
    field->SetPlaceholder("Имя");
    EXPECT_EQ(label->Text(), "Имя");
    std::vector<std::string> changes, submits;
    field->OnTextChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    field->OnSubmit.Subscribe([&](const std::string& t) { submits.push_back(t); });
    // Text typed without focus is dropped, not held back: it does not turn up after Focus()
    // either.
    In().InjectText("ignored");
    engine.AdvanceFrames(1);
    EXPECT_EQ(field->Text(), "");
    field->Focus();
    In().InjectText("Жан");
    engine.AdvanceFrames(1);
    // Backspace removes a whole character. The last letter takes two bytes in UTF-8, so removing
    // one byte would leave a broken string.
    In().PressKey(KeyCode::Backspace);
    engine.AdvanceFrames(2);
    // The line break must not end up in the text, and together with the Return key it must lead to
    // a single submit.
    In().InjectText("на\n");
    In().PressKey(KeyCode::Return);
    engine.AdvanceFrames(2);
    EXPECT_EQ(field->Text(), "Жана");
    EXPECT_EQ(label->Text(), "Жана");
    EXPECT_EQ(changes, (std::vector<std::string>{"Жан", "Жа", "Жана"}));
    EXPECT_EQ(submits, (std::vector<std::string>{"Жана"}));
}

// Focus is shared by all fields through a static pointer, so focusing one takes it from the other.
// A click on the touch item of the same object gives focus, and deactivating that object clears
// the pointer.
TEST_F(UiTest, TextFieldFocusIsExclusiveAndFollowsItsTouchItem) {
    auto* a = engine.CreateObject("A")->AddComponent<TextInputField>();
    SceneObject* bObj = engine.CreateObject("B");
    auto* item = bObj->AddComponent<TouchItem>();
    auto* b = bObj->AddComponent<TextInputField>();
    a->Focus();
    EXPECT_TRUE(a->IsFocused());
    item->SimulateClick();
    EXPECT_TRUE(b->IsFocused());
    EXPECT_FALSE(a->IsFocused());
    EXPECT_EQ(TextInputField::Focused(), b);
    bObj->SetActive(false);
    EXPECT_EQ(TextInputField::Focused(), nullptr);
}

TEST_F(UiTest, TextFieldLimitsLengthInCharacters) {
    auto* field = engine.CreateObject("Code")->AddComponent<TextInputField>();
    field->SetMaxLength(3);
    // Four letters, eight bytes in UTF-8. The limit of 3 keeps three letters, six bytes; counted
    // in bytes it would cut the second letter in half.
    field->SetText("Щука");
    EXPECT_EQ(field->Text(), "Щук");
}

TEST_F(UiTest, SpriteCameraExtentsFollowZoom) {
    auto* cam = engine.CreateObject("Camera")->AddComponent<SpriteCamera>();
    cam->SetNativeResolution({720, 1280});
    cam->SetZoom(1);
    EXPECT_EQ(cam->Camera().OrthographicSize(), 640.0f);
    EXPECT_EQ(cam->ScreenExtents(), Rect(-360, -640, 720, 1280));
    EXPECT_EQ(cam->SizeAtDistance1(), 1.0f);
    // Zoom divides the view: 720 / 2 = 360 wide and 1280 / 2 = 640 high, still centred on the
    // camera, so the corner is at (-180, -320). One pixel then covers half a unit.
    cam->SetZoom(2);
    EXPECT_EQ(cam->ScreenExtents(), Rect(-180, -320, 360, 640));
    EXPECT_EQ(cam->NativeScreenExtents(), Rect(-180, -320, 360, 640));
    EXPECT_EQ(cam->SizeAtDistance1(), 0.5f);
}

TEST_F(UiTest, CameraAnchorPlacesUnderASpriteCameraInNativePixels) {
    SceneObject* camObj = engine.CreateObject("Camera");
    auto* cam = camObj->AddComponent<SpriteCamera>();
    cam->SetNativeResolution({720, 1280});
    cam->SetZoom(1);
    SceneObject* window = camObj->CreateChild("Window");
    window->Node().SetLocalPosition({5, 5, -3});
    auto* anchor = window->AddComponent<CameraAnchor>();
    anchor->SetAnchorSpriteCamera(cam);
    anchor->SetAnchorPoint(SpritePivot::UpperCenter);
    anchor->SetAnchorOffsetPixels({25, -40});
    engine.AdvanceFrames(1);
    // The upper centre of the view is (0, 640), and the offset (25, -40) is added to it. The old x
    // and y of 5 are replaced, while the local depth of -3 is kept.
    EXPECT_EQ(window->Node().LocalPosition(), Vec3(25, 640 - 40, -3));
}

TEST_F(UiTest, CameraAnchorWithoutSpriteCameraFollowsTheScreenPoint) {
    SceneObject* o = engine.CreateObject("Corner");
    o->Node().SetLocalPosition({0, 0, -7});
    auto* anchor = o->AddComponent<CameraAnchor>();
    anchor->SetAnchorPoint(SpritePivot::LowerRight);
    anchor->SetAnchorOffsetPixels({-20, 10});
    // Places the object at once, without waiting for a frame.
    anchor->ForceUpdateTransform();
    EXPECT_EQ(o->Node().Position(), Vec3(360 - 20, -640 + 10, -7));
    // The camera fixes the view height, so a wider screen moves just the right edge, from 360 to
    // 500, and the bottom stays at -640.
    In().SetScreenSize(1000, 1280);
    engine.AdvanceFrames(1);
    EXPECT_EQ(o->Node().Position(), Vec3(500 - 20, -640 + 10, -7)) << "late frames follow a resized screen";
}

TEST_F(UiTest, TemplatesConfigureTheToolkit) {
    auto* a = engine.CreateObject("A")->AddComponent<ScrollArea>();
    a->Configure(Json::parse(R"({"contentLength": 500, "visibleAreaLength": 100, "axis": "x", "hasScrollBar": true})"));
    EXPECT_EQ(a->ContentLength(), 500.0f);
    EXPECT_EQ(a->Axis(), ScrollAxes::XAxis);
    EXPECT_TRUE(a->HasScrollBar());
    auto* anchor = engine.CreateObject("B")->AddComponent<CameraAnchor>();
    anchor->Configure(Json::parse(R"({"anchor": "UpperCenter", "offset": [0, -950]})"));
    EXPECT_EQ(anchor->AnchorPoint(), SpritePivot::UpperCenter);
    EXPECT_EQ(anchor->AnchorOffsetPixels(), Vec2(0, -950));
    auto* box = engine.CreateObject("C")->AddComponent<LayoutBox>();
    // The box is given by two corners and its size is their difference: 100 - 0 wide and 0 - (-40)
    // = 40 high.
    box->Configure(Json::parse(R"({"min": [0, -40], "max": [100, 0]})"));
    EXPECT_EQ(box->ItemSize(), Vec2(100, 40));
}

}  // namespace
}  // namespace Platform
