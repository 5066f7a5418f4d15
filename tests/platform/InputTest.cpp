/*
 * Injects keys, mouse, touches and text into the input layer, starts a frame and checks what the
 * polling getters then report. Injected events wait in a queue, so the place of each Frame()
 * between injections and expectations decides the outcome. The engine tests let RunFrame start the
 * frames and a started InputScript do the injecting. The camera tests create an Engine before
 * asking for the main camera, whose pixel size follows that engine's Input until it is set
 * directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Engine.h"

namespace Platform {
namespace {

// A standalone Input stepped by hand, as the engine does at the start of each frame.
class InputTest : public ::testing::Test {
protected:
    Input input;
    void Frame() { input.BeginFrame(); }
};

struct KeyState {
    bool held, down, up;
    bool operator==(const KeyState&) const = default;
};

KeyState StateOf(const Input& in, KeyCode k) {
    return {in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)};
}

TEST_F(InputTest, InjectedKeysApplyAtTheNextFrameAndTransitionsLastOneFrame) {
    input.InjectKeyDown(KeyCode::Escape);
    EXPECT_EQ(StateOf(input, KeyCode::Escape), (KeyState{false, false, false})) << "queued until the frame starts";
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Escape), (KeyState{true, true, false}));
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Escape), (KeyState{true, false, false}));
    input.InjectKeyUp(KeyCode::Escape);
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Escape), (KeyState{false, false, true}));
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Escape), (KeyState{false, false, false}));
    EXPECT_FALSE(input.GetKey(KeyCode::Return)) << "other keys untouched";
}

// Applied in one frame, the pair would leave the key up and a poll for held would miss the tap.
// The queue therefore stops before the release and takes it up in the next frame, along with what
// was queued behind it, which keeps the events in order.
TEST_F(InputTest, APressAndItsReleaseInOneBatchFallInTwoFrames) {
    input.PressKey(KeyCode::Space);
    input.InjectMouseMove({5, 5});  // queued after the release: waits with it
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Space), (KeyState{true, true, false}));
    EXPECT_EQ(input.MousePosition(), Vec2(0, 0));
    Frame();
    EXPECT_EQ(StateOf(input, KeyCode::Space), (KeyState{false, false, true}));
    EXPECT_EQ(input.MousePosition(), Vec2(5, 5));
    EXPECT_EQ(input.PendingCount(), 0u);
}

// ApplyPending works on the frame already begun: the key reads as down without another Frame().
// The text gains no extra time from this, since the next Frame() clears it.
TEST_F(InputTest, ApplyPendingCountsEventsInTheCurrentFrame) {
    Frame();
    input.InjectKeyDown(KeyCode::KeypadEnter);
    input.InjectText("Привет");
    input.ApplyPending();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::KeypadEnter));
    EXPECT_EQ(input.InputString(), "Привет");
    Frame();
    EXPECT_EQ(input.InputString(), "");
}

TEST_F(InputTest, MouseButtonsPositionAndScrollWheel) {
    input.InjectMouseMove({100, 200});
    input.InjectMouseButton(1, true);
    // Scroll events within a frame add up, 2 + 1 = 3 notches, and the axis is that sum times
    // kScrollAxisPerNotch. A frame without scroll events reads 0 again.
    input.InjectScroll({0, 2});
    input.InjectScroll({0, 1});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButton(7)) << "unknown buttons read false";
    EXPECT_EQ(input.MousePosition(), Vec2(100, 200));
    EXPECT_EQ(input.MouseScrollDelta(), Vec2(0, 3));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 3 * Input::kScrollAxisPerNotch);

    input.InjectMouseMove({110, 190});
    input.InjectMouseButton(1, false);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(input.MouseDelta(), Vec2(10, -10));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

// The touch exists while button 0 is held, plus the one frame in which it is released, so that
// callers can see Ended. After that the count is 0 and index 0 is out of range, which GetTouch
// answers with an exception.
TEST_F(InputTest, MouseActsAsTouchZeroWithoutRealTouches) {
    EXPECT_EQ(input.TouchCount(), 0);
    input.InjectMouseMove({10, 20});
    input.InjectMouseButton(0, true);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(10, 20));

    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectMouseMove({15, 20});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(5, 0));
    input.InjectMouseButton(0, false);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

// The index follows the order of the begins, not the finger id: finger 7 comes before finger 3.
// Deltas run from the last frame's position, so 7 going from (2, 2) to (6, 2) gives (4, 0). An end
// event brings a final position too: (50, 50) to (50, 40) gives (0, -10).
TEST_F(InputTest, RealTouchesGoThroughTheirPhasesInBeginOrder) {
    input.InjectMouseButton(0, true);  // hidden while real touches exist
    input.InjectTouchBegin(7, {1, 1});
    input.InjectTouchBegin(3, {50, 50});
    input.InjectTouchMove(7, {2, 2});  // same frame as its begin: still Began
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(2, 2));
    EXPECT_EQ(input.GetTouch(1).fingerId, 3);

    input.InjectTouchMove(7, {6, 2});
    input.InjectTouchEnd(3, {50, 40});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(4, 0));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(0, -10));

    input.InjectTouchCancel(7);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.TouchCount(), 1) << "back to the mouse as touch 0";
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, TouchEndingInTheFrameItBeganEndsInTheNextFrame) {
    input.InjectTouchBegin(1, {5, 5});
    input.InjectTouchEnd(1, {5, 5});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

// The release is queued like other events and shows as ordinary transitions: key and button get
// their up frame, and the touch is Canceled rather than Ended. AnyKey() is already false in that
// frame.
TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.InjectKeyDown(KeyCode::LeftShift);
    input.InjectMouseButton(2, true);
    input.InjectTouchBegin(1, {0, 0});
    Frame();
    input.InjectReleaseAll();
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
    EXPECT_TRUE(input.GetMouseButtonUp(2));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.AnyKey());
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndStaysPositive) {
    EXPECT_EQ(input.ScreenWidth(), 720);
    EXPECT_EQ(input.ScreenHeight(), 1280);
    input.SetScreenSize(0, -4);
    EXPECT_EQ(input.ScreenWidth(), 1);
    EXPECT_EQ(input.ScreenHeight(), 1);
}

TEST(KeyCodeTest, NamesCoverTheEnum) {
    EXPECT_EQ(KeyCodeName(KeyCode::Space), "Space");
    EXPECT_EQ(KeyCodeName(KeyCode::Digit7), "Digit7");
    EXPECT_EQ(KeyCodeName(KeyCode::KeypadMinus), "KeypadMinus");
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(9999)), "None");
}

// --- through the engine -----------------------------------------------------------------------

TEST(InputEngineTest, EngineFramesApplyInjectedInputAndScriptsPlanIt) {
    Engine engine;
    Input& input = engine.GetInput();
    EXPECT_EQ(&Input::Current(), &input);

    std::vector<std::string> seen;
    InputScript script;
    // Script frames count from the first RunFrame after Start(). N goes down in frame 0 and up in
    // 1, the tap at 2 presses in 2 and releases in 3, and the text of frame 3 arrives together
    // with that release; frame 4 is empty.
    script.Key(0, KeyCode::N).Tap(2, {30, 40}).Text(3, "ab");
    script.Start();
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame(1.0f / 60.0f);
        std::string s = std::to_string(i) + ":";
        if (input.GetKeyDown(KeyCode::N)) s += "Ndown ";
        if (input.GetKeyUp(KeyCode::N)) s += "Nup ";
        if (input.GetMouseButtonDown(0)) s += "press ";
        if (input.GetMouseButtonUp(0)) s += "release ";
        s += input.InputString();
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:Ndown ", "1:Nup ", "2:press ", "3:release ab", "4:"}));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(input.MousePosition(), Vec2(30, 40));
}

TEST(InputEngineTest, DragScriptMovesEvenlyWhileHeld) {
    Engine engine;
    InputScript script;
    // Three steps over 30 units are 10 each: the press lands at x = 0 in frame 0, moves follow in
    // frames 1 to 3, and the button is let go one frame after the last move, with the mouse
    // resting at x = 30.
    script.Drag(0, {0, 0}, {30, 0}, 3);
    script.Start();
    std::vector<float> xs;
    std::vector<bool> held;
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame(1.0f / 60.0f);
        xs.push_back(engine.GetInput().MousePosition().x);
        held.push_back(engine.GetInput().GetMouseButton(0));
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 30}));
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, true, false}));
}

// --- camera -----------------------------------------------------------------------------------

TEST(ViewCameraTest, ScreenAndWorldMapBothWaysAroundTheCameraPosition) {
    Engine engine;
    ViewCamera& cam = ViewCamera::Main();
    EXPECT_EQ(cam.PixelWidth(), 720);
    EXPECT_EQ(cam.PixelHeight(), 1280);
    EXPECT_FLOAT_EQ(cam.Aspect(), 720.0f / 1280.0f);

    // The orthographic size is half the visible height: 2 * 640 / 1280 pixels = 1.
    cam.SetOrthographicSize(640);  // one unit per pixel
    cam.SetPosition({100, -50, -10});
    // The screen centre (360, 640) lands on the camera's x and y. The z of the result is the
    // second argument, 0 by default, not the camera's -10. The corner (0, 0) is half a screen
    // away: 100 - 360 = -260 and -50 - 640 = -690.
    EXPECT_EQ(cam.ScreenToWorld({360, 640}), Vec3(100, -50, 0));
    EXPECT_EQ(cam.ScreenToWorld({0, 0}, -3), Vec3(-260, -690, -3));
    EXPECT_EQ(cam.WorldToScreen({-260, -690, 5}), Vec2(0, 0));
    const Rect r = cam.WorldRect();
    EXPECT_EQ(r, Rect(-260, -690, 720, 1280));

    cam.SetOrthographicSize(1280);
    EXPECT_FLOAT_EQ(cam.UnitsPerPixel(), 2.0f);
    EXPECT_EQ(cam.ScreenToWorld({720, 1280}), Vec3(100 + 720, -50 + 1280, 0));

    engine.GetInput().SetScreenSize(1080, 1920);
    EXPECT_EQ(cam.PixelWidth(), 1080) << "follows the screen";
    cam.SetPixelSize(64, 32);
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
}

// The first engine is destroyed at the end of its block, before the second is built. The second
// must read the default size, so a camera setting does not leak from one engine into the next.
TEST(ViewCameraTest, EachEngineStartsWithADefaultMainCamera) {
    {
        Engine engine;
        ViewCamera::Main().SetOrthographicSize(5);
        EXPECT_FLOAT_EQ(ViewCamera::Main().OrthographicSize(), 5.0f);
    }
    Engine engine;
    EXPECT_FLOAT_EQ(ViewCamera::Main().OrthographicSize(), ViewCamera::kDefaultOrthographicSize);
}

}  // namespace
}  // namespace Platform
