// The layout anchors and scene helpers of the menus: the vertical camera anchor and its legacy numbers, the anchors
// to holes, corners and sizes, the screen-shape fixes, the long press, the dynamic button, the particle attractor
// and the stripping of a card copy.
#include <gtest/gtest.h>

#include <stdexcept>

#include "MenuFixture.h"
#include "game/shell/ui/LayoutAnchors.h"
#include "game/shell/ui/ParticleSystemKillBox.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/core/Log.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/time/Clock.h"
#include "platform/ui/CameraAnchor.h"
#include "platform/ui/ScrollArea.h"
#include "platform/ui/SpriteCamera.h"

namespace {

using Mirelock::UI::CameraAnchorOnlyY;
using Platform::SpritePivot;
using Platform::Vec2;
using Platform::Vec3;

class AnchorsTest : public ShellTest::WindowTestBase {};

TEST_F(AnchorsTest, TheVerticalAnchorOnASpriteCameraMovesOnlyTheHeight) {
    Platform::SceneObject* cameraObject = Engine().CreateObject("Camera");
    cameraObject->AddComponent<Platform::SpriteCamera>();  // drives the main camera: 1 unit per native pixel
    // The node is a child of the camera, so its local position is measured from the camera and the
    // screen's edges can be used as local numbers.
    Platform::SceneObject* node = Engine().CreateObject("Top", cameraObject);
    node->Node().SetLocalPosition(Vec3(123, 0, -3));
    auto* anchor = node->AddComponent<CameraAnchorOnlyY>();
    anchor->SetAnchorCamera(&Platform::ViewCamera::Main());
    anchor->SetAnchorPoint(SpritePivot::UpperCenter);
    // The 25 is there to be ignored: an anchor that also moved sideways would change the x of 123.
    anchor->SetAnchorOffsetPixels(Vec2(25, -40));
    anchor->ForceUpdateTransform();
    // The view is 1920 units high, so its top edge lies at 960 and the result is 920. Under a
    // sprite camera the offset counts one unit per pixel and is not scaled.
    EXPECT_FLOAT_EQ(node->Node().LocalPosition().y, 960 - 40) << "the top edge less 40";
    EXPECT_FLOAT_EQ(node->Node().LocalPosition().x, 123) << "x stays where the designer put it";
    EXPECT_FLOAT_EQ(node->Node().LocalPosition().z, -3);
}

TEST_F(AnchorsTest, WithoutASpriteCameraTheAnchorPlacesTheWorldPositionAndWithoutACameraNothing) {
    Platform::SceneObject* node = Engine().CreateObject("Corner");
    auto* anchor = node->AddComponent<CameraAnchorOnlyY>();
    node->Node().SetPosition(Vec3(1, 2, 3));
    // Called before a camera is set, to show that the anchor then leaves the node where it is.
    anchor->ForceUpdateTransform();
    EXPECT_EQ(node->Node().Position(), Vec3(1, 2, 3)) << "no anchor camera";
    anchor->SetAnchorCamera(&Platform::ViewCamera::Main());
    anchor->SetAnchorPoint(SpritePivot::LowerLeft);
    anchor->SetAnchorOffsetPixels(Vec2(10, 20));
    anchor->ForceUpdateTransform();
    // 720 x 1280 pixels at 1.5 units each: the lower-left corner is (-540, -960).
    EXPECT_FLOAT_EQ(node->Node().Position().x, -540 + 15);
    EXPECT_FLOAT_EQ(node->Node().Position().y, -960 + 30);
    EXPECT_FLOAT_EQ(node->Node().Position().z, 3);
}

TEST_F(AnchorsTest, LegacyAnchorNumbersSwapTheirRowsOnce) {
    struct Case {
        int legacy;
        SpritePivot now;
    };
    // The legacy numbers count rows from the top: 0 and 2 are the upper corners, 6 and 8 the lower
    // ones, and 4 is the middle, which a swap of rows leaves alone.
    for (const Case& c :
         {Case{0, SpritePivot::UpperLeft}, Case{2, SpritePivot::UpperRight}, Case{8, SpritePivot::LowerRight},
          Case{6, SpritePivot::LowerLeft}, Case{4, SpritePivot::MiddleCenter}}) {
        auto* anchor = Engine().CreateObject("Legacy")->AddComponent<CameraAnchorOnlyY>();
        anchor->anchor = c.legacy;
        EXPECT_EQ(anchor->AnchorPoint(), c.now) << c.legacy;
        // The -1 marks the number as used up. Without it the second read would convert again, and
        // a swap done twice gives the wrong row.
        EXPECT_EQ(anchor->anchor, -1);
        EXPECT_EQ(anchor->AnchorPoint(), c.now) << "converted once";
    }
}

TEST_F(AnchorsTest, ASideAnchorFollowsItsHolesCornerAndLogsABadDirection) {
    auto* focus = Mirelock::UI::Windows::OpenFocusWindow()->Object().GetComponent<Mirelock::UI::FocusWindow>();
    focus->FocusOn(Vec3(100, 200, 0), Vec3(0, 0, 0), Vec2(256, 128), "");
    auto* boxes = focus->Holes().at(0)->GetComponent<Mirelock::UI::BoxesHandler>();
    // A frame runs before the hole's boxes are used as a reference for the side anchor.
    Frames(1);
    auto* side = Engine().CreateObject("Side")->AddComponent<Mirelock::UI::SideAnchor>();
    side->boxesHandler = Platform::Ref<Mirelock::UI::BoxesHandler>(boxes);
    side->direction = Mirelock::UI::SideAnchor::Direction::right;
    side->Place();
    // The hole is centred on (100, 200) and measures 256 by 128, so its half size is 128 by 64.
    // `right` takes the upper right corner, (100 + 128, 200 + 64), and `bottom` takes the lower
    // left one, (100 - 128, 200 - 64).
    EXPECT_FLOAT_EQ(side->Node().Position().x, 228);
    EXPECT_FLOAT_EQ(side->Node().Position().y, 264);
    side->direction = Mirelock::UI::SideAnchor::Direction::bottom;
    side->Place();
    EXPECT_FLOAT_EQ(side->Node().Position().x, -28);
    EXPECT_FLOAT_EQ(side->Node().Position().y, 136);
    // The cast makes a direction outside the valid ones. A direct call to `Place` throws, but in
    // the frame loop the exception ends as one logged error per frame, so two frames give two.
    side->direction = static_cast<Mirelock::UI::SideAnchor::Direction>(4);
    EXPECT_THROW(side->Place(), std::out_of_range);
    Platform::LogCapture capture;
    Frames(2);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 2) << "logged each frame, the game goes on";
}

TEST_F(AnchorsTest, CornerSizeAndShapeAnchorsFollowTheirSprite) {
    Platform::SceneObject* panel = Engine().CreateObject("Panel");
    auto* drawer = panel->AddComponent<Platform::SpriteDrawer>();
    drawer->SetSprite(std::string_view("Panel"));
    drawer->SetDrawMode(Platform::SpriteDrawMode::Sliced);
    drawer->SetSize(Vec2(300, 100));
    // The stretch to twice the width tells apart the anchors that follow the size on screen and
    // those that copy the sprite's own size.
    panel->Node().SetLocalScale(Vec3(2, 1, 1));

    auto* corner = Engine().CreateObject("Badge")->AddComponent<Mirelock::UI::TopRightSpriteAnchor>();
    corner->anchor = Platform::Ref<Platform::SpriteDrawer>(drawer);
    corner->offset = Vec3(-10, 5, 0);
    auto* frame = Engine().CreateObject("Frame");
    auto* frameDrawer = frame->AddComponent<Platform::SpriteDrawer>();
    frameDrawer->SetSprite(std::string_view("Panel"));
    frameDrawer->SetDrawMode(Platform::SpriteDrawMode::Sliced);
    auto* sized = frame->AddComponent<Mirelock::UI::SlicedSpriteAnchor>();
    sized->spriteRenderer = Platform::Ref<Platform::SpriteDrawer>(frameDrawer);
    sized->anchor = Platform::Ref<Platform::SpriteDrawer>(drawer);
    sized->margin = 20;
    auto* touch = panel->AddComponent<Platform::TouchItem>();
    auto* shape = panel->AddComponent<Mirelock::UI::Box2DColliderSizeSpriteAnchor>();
    shape->boxCollider2D = Platform::Ref<Platform::TouchItem>(touch);
    shape->anchor = Platform::Ref<Platform::SpriteDrawer>(drawer);
    Frames(1);
    // The scaled panel is 600 by 100 around the origin, so its top right corner is (300, 50), and
    // the offset is added to that.
    EXPECT_FLOAT_EQ(corner->Node().Position().x, 300 - 10);
    EXPECT_FLOAT_EQ(corner->Node().Position().y, 50 + 5);
    // The frame takes the unscaled 300 by 100 and adds the margin of 20 once per dimension, not
    // once per side. The touch shape below includes the scale, hence 600.
    EXPECT_EQ(frameDrawer->Size(), Vec2(320, 120));
    EXPECT_EQ(touch->Shape().size, Vec2(600, 100));
}

TEST_F(AnchorsTest, ScreenShapesScaleTheBackgroundAndGiveTheReferenceSize) {
    In().SetScreenSize(1080, 2340);
    // The screen is 2340 / 1080 = 2.1667 times as high as wide, and 9:16 gives 1.7778. Their
    // quotient is 1.21875.
    EXPECT_FLOAT_EQ(Mirelock::UI::BackgroundScaleOptimizer::ScaleFactor(), 1.21875f);
    auto* background = Engine().CreateObject("Bg");
    background->Node().SetLocalScale(Vec3(2, 2, 1));
    background->AddComponent<Mirelock::UI::BackgroundScaleOptimizer>();
    Frames(1);
    // The factor multiplies the scale set on the object: 2 becomes 2.4375.
    EXPECT_FLOAT_EQ(background->Node().LocalScale().x, 2 * 1.21875f);
    In().SetScreenSize(720, 1280);
    EXPECT_EQ(Mirelock::UI::ScreenUtils::GetSize(), Vec2(1080, 1920));
    In().SetScreenSize(1440, 3120);
    EXPECT_EQ(Mirelock::UI::ScreenUtils::GetSize(), Vec2(1440, 3120));
    // 2560 / 1440 is exactly 16:9, the border case where the factor is 1.
    In().SetScreenSize(1440, 2560);
    auto* wide = Engine().CreateObject("Wide");
    wide->AddComponent<Mirelock::UI::BackgroundScaleOptimizer>();
    Frames(1);
    EXPECT_FLOAT_EQ(wide->Node().LocalScale().x, 1) << "9:16 and wider screens keep the scale";
}

TEST_F(AnchorsTest, AScrollAreasVisibleLengthComesFromItsBottomNode) {
    auto* area = Engine().CreateObject("List")->AddComponent<Platform::ScrollArea>();
    area->Node().SetPosition(Vec3(0, 600, 0));
    area->SetContentLength(5000);
    auto* bottom = Engine().CreateObject("Bottom");
    bottom->Node().SetLocalPosition(Vec3(0, -700, 0));
    auto* adjust = area->Object().AddComponent<Mirelock::UI::ScrollableVisibleAreaAdjust>();
    adjust->scrollableArea = Platform::Ref<Platform::ScrollArea>(area);
    adjust->bottom = Platform::Ref<Platform::SceneObject>(bottom);
    Frames(1);
    // The visible length is the distance from the area at y = 600 down to the bottom node at y =
    // -700, and the content length of 5000 plays no part in it.
    EXPECT_FLOAT_EQ(area->VisibleAreaLength(), 1300);
    auto* native = Engine().CreateObject("Native");
    auto* cameraAnchor = native->AddComponent<Platform::CameraAnchor>();
    native->AddComponent<Mirelock::UI::BottomNativeAnchor>();
    // No frame has run since the component was added, so the camera is handed to the anchor beside
    // it at once.
    EXPECT_EQ(&cameraAnchor->AnchorCamera(), &Platform::ViewCamera::Main());
}

TEST_F(AnchorsTest, ALongPressFiresOnceAfter450ButNotAt449) {
    Platform::ScopedFakeClock& clock = _clock;  // the monotonic clock is faked too
    auto* press = Engine().CreateObject("Knight")->AddComponent<Mirelock::UI::LongTouchHandler>();
    int fired = 0;
    press->SetCallback([&fired] { ++fired; });
    press->Restart();
    clock.Advance(Platform::Duration::FromMilliseconds(449));
    Frames(1);
    // Stopped 1 ms before the limit of 450. The frame after it shows that a stopped press does not
    // fire late.
    press->Stop();
    Frames(1);
    EXPECT_EQ(fired, 0) << "released after 449 ms";

    // `Restart` has to count from zero: if the earlier 449 ms were kept, the sum of 898 would fire
    // in the next frame.
    press->Restart();
    clock.Advance(Platform::Duration::FromMilliseconds(449));
    Frames(1);
    EXPECT_EQ(fired, 0);
    clock.Advance(Platform::Duration::FromMilliseconds(2));
    Frames(1);
    EXPECT_EQ(fired, 1) << "held 451 ms";
    clock.Advance(Platform::Duration::FromSeconds(2));
    // The finger is still down for two more seconds and three frames. Firing stops the stopwatch,
    // as the last check shows, so the callback cannot run again.
    Frames(3);
    EXPECT_EQ(fired, 1) << "once per press";
    EXPECT_FALSE(press->stopwatch.IsRunning());
}

TEST_F(AnchorsTest, ADynamicButtonRunsTheActionSetInCode) {
    auto* obj = Engine().CreateObject("Dynamic");
    // The touch item is added before the handler, which picks it up from the same object without
    // being told.
    auto* touch = obj->AddComponent<Platform::TouchItem>();
    auto* button = obj->AddComponent<Mirelock::UI::DynamicButtonHandler>();
    EXPECT_EQ(button->uiItem.Get(), touch);
    touch->SimulateClick();  // no action yet: nothing
    int clicks = 0;
    button->clickAction = [&clicks] { ++clicks; };
    touch->SimulateClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnchorsTest, TheKillBoxDrawsTheParticlesInsideItToItsNode) {
    auto* obj = Engine().CreateObject("Sparkles");
    obj->Node().SetPosition(Vec3(100, 0, 0));
    auto* effect = obj->AddComponent<Platform::ParticleEffect>();
    effect->simulationSpace = Platform::SimulationSpace::World;
    // With automatic play off, the effect holds just the two particles set by hand below.
    effect->playOnAwake = false;
    Platform::Particle inside, outside;
    inside.position = Vec3(80, 10, 0);
    inside.remainingLifetime = outside.remainingLifetime = 5;
    outside.position = Vec3(900, 0, 0);
    // A velocity other than zero, so that finding it unchanged proves the particle was left alone.
    outside.velocity = Vec3(1, 2, 0);
    effect->SetParticles({inside, outside}, 2);
    auto* box = obj->AddComponent<Mirelock::UI::ParticleSystemKillBox>();
    box->ps = Platform::Ref<Platform::ParticleEffect>(effect);
    // Centred on the node at x = 100, the box spans x from 0 to 200 and y from -100 to 100. The
    // particle at (80, 10) is inside it and the one at (900, 0) is not.
    box->bounds.size = Vec3(200, 200, 10);
    Frames(1);
    EXPECT_EQ(box->bounds.center, Vec3(100, 0, 0)) << "in world space the box follows its node";
    const auto& particles = effect->Particles();
    ASSERT_EQ(particles.size(), 2u);
    // The velocity is the way left to the node: from (80, 10) about 20 to the right and 10 down.
    // The tolerance allows for the particle's own movement during the frame.
    EXPECT_NEAR(particles[0].velocity.x, 100 - particles[0].position.x, 0.5f);
    EXPECT_NEAR(particles[0].velocity.y, -particles[0].position.y, 0.5f);
    EXPECT_EQ(particles[1].velocity, Vec3(1, 2, 0));
}

TEST_F(AnchorsTest, StrippingACardCopyKeepsOnlyItsLook) {
    auto* card = Engine().CreateObject("Card");
    card->AddComponent<Platform::TouchItem>();
    card->AddComponent<Mirelock::UI::DynamicButtonHandler>();
    card->AddComponent<Platform::SpriteDrawer>();
    auto* label = card->CreateChild("Name")->AddComponent<Platform::TextLabel>();
    // A second child with the same name carries only a script, so the test also covers a script
    // below the root.
    card->CreateChild("Name")->AddComponent<Mirelock::UI::LongTouchHandler>();
    Mirelock::UI::SceneObjectUtils::StripAllGameScripts(*card);
    EXPECT_NE(card->GetComponent<Platform::TouchItem>(), nullptr) << "removed at the end of the frame";
    // Removal is deferred, so the components may still be reached until this frame has run, and
    // the checks for null have to come after it.
    Frames(1);
    EXPECT_EQ(card->GetComponent<Platform::TouchItem>(), nullptr);
    EXPECT_EQ(card->GetComponent<Mirelock::UI::DynamicButtonHandler>(), nullptr);
    EXPECT_NE(card->GetComponent<Platform::SpriteDrawer>(), nullptr);
    // Comparing with the pointer taken at the start shows that the label was kept, not rebuilt.
    EXPECT_EQ(card->FindChild("Name")->GetComponent<Platform::TextLabel>(), label);
    EXPECT_EQ(card->GetComponentInChildren<Mirelock::UI::LongTouchHandler>(), nullptr);
}

}  // namespace
