/*
 * Runs the engine on the SDL desktop backend with a hidden window and checks both directions:
 * window events become engine input, and engine drawing and sound reach the backend. Posted
 * desktop events wait until the next Frame(), after which the tests read Input or AppHost. Window
 * positions count from the top left, while the game sees a centred 9:16 area with y pointing up,
 * so expected values go through that conversion. The last two tests need no engine and work on
 * process environment variables, which they set back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "platform/app/AppHost.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/RenderTarget.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace Platform {
namespace {

// Initialised before the tests run, so the headless drivers are chosen before any window or audio
// device is opened.
const bool kDrivers = PlatformSdlTest::UseHeadlessSdlDrivers();

// A 1000 x 1000 window: the 9:16 game area is 563 x 1000, with bars of 218 pixels on the left.
class DesktopBackendTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    // Not owned: the engine holds the backend, so this pointer is valid while the engine lives.
    IBackend* backend = nullptr;

    void SetUp() override {
        ASSERT_TRUE(kDrivers);
        // AppHost keeps static state, such as the quit request, which would otherwise carry over
        // from one test to the next.
        AppHost::Reset();
        AppHost::SetTargetFrameRate(0);
        EngineOptions options;
        options.backend = PlatformSdlTest::HiddenWindow(1000, 1000);
        ASSERT_NE(options.backend, nullptr) << "the offscreen video driver opens windows without a display";
        // Must be read before the options are moved into the engine, because the move leaves
        // options.backend empty.
        backend = options.backend.get();
        engine = std::make_unique<Engine>(std::move(options));
    }
    // Runs even when an assertion in SetUp failed, in which case resetting the empty pointer does
    // nothing.
    void TearDown() override {
        engine.reset();
        AppHost::Reset();
    }
    Input& In() { return engine->GetInput(); }
    // One engine step with a fixed time of 1/60 second, so results do not depend on how fast the
    // machine is.
    void Frame() { engine->RunFrame(1.0f / 60.0f); }
};

TEST_F(DesktopBackendTest, WindowIsLetterboxedAndTheGameSeesTheContentArea) {
    EXPECT_FALSE(backend->IsHeadless());
    EXPECT_EQ(backend->Name(), "sdl");
    Frame();
    // 1000 * 9 / 16 = 562.5, rounded up to 563.
    EXPECT_EQ(In().ScreenWidth(), 563);
    EXPECT_EQ(In().ScreenHeight(), 1000);
}

TEST_F(DesktopBackendTest, MouseIsTranslatedIntoTheContentAreaWithYUp) {
    Frame();
    // Window x loses the 218-pixel bar and gives 10. Window y is 980 from the top, so from the
    // bottom it is 1000 - 980 = 20.
    DesktopEvents::MouseMotion(218 + 10, 1000 - 20);
    Frame();
    EXPECT_EQ(In().MousePosition(), Vec2(10, 20));
    DesktopEvents::MouseButton(218 + 100, 500, 0, true);
    Frame();
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_EQ(In().TouchCount(), 1) << "the mouse is touch 0";
    DesktopEvents::MouseButton(218 + 100, 500, 0, false);
    Frame();
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    DesktopEvents::Wheel(-2);
    Frame();
    EXPECT_EQ(In().MouseScrollDelta().y, -2.0f);
    // The axis reports a tenth of the raw wheel delta: -2 becomes -0.2.
    EXPECT_NEAR(In().GetAxis("Mouse ScrollWheel"), -0.2f, 1e-6f);
}

TEST_F(DesktopBackendTest, ClicksReachTouchItemsThroughTheCamera) {
    ViewCamera::Main().SetOrthographicSize(500);  // one unit per pixel of the 1000-pixel-high area
    ViewCamera::Main().SetPosition({0, 0, -10});
    auto* item = engine->CreateObject("button")->AddComponent<TouchItem>();
    item->Node().SetLocalPosition({100, 100, 0});
    item->SetSize({50, 50});
    int clicks = 0;
    item->OnClick.Subscribe([&] { ++clicks; });
    Frame();
    // World (100, 100) is area pixel (381.5, 600), window pixel (599.5, 400).
    DesktopEvents::MouseMotion(600, 400);
    // Press and release go into separate frames, so the item sees the button held before it is let
    // go.
    DesktopEvents::MouseButton(600, 400, 0, true);
    Frame();
    DesktopEvents::MouseButton(600, 400, 0, false);
    Frame();
    // One more frame after the release; the count must be exactly 1 after it.
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopBackendTest, KeysTextAndTheBackKey) {
    Frame();
    DesktopEvents::Key("Escape", true);
    // Typed text is an event of its own beside the key events, and a letter outside ASCII has to
    // arrive whole.
    DesktopEvents::Text("Щ");
    Frame();
    EXPECT_TRUE(In().GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(In().InputString(), "Щ");
    DesktopEvents::Key("Escape", false);
    DesktopEvents::Key("Return", true);
    DesktopEvents::Key("A", true);
    Frame();
    EXPECT_TRUE(In().GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(In().GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(In().GetKey(KeyCode::A));
}

TEST_F(DesktopBackendTest, ClosingTheWindowAsksTheAppToQuit) {
    Frame();
    EXPECT_FALSE(AppHost::QuitRequested());
    // Closing the window just sets a flag that the app can read. The frame that handles it still
    // completes.
    DesktopEvents::Quit();
    Frame();
    EXPECT_TRUE(AppHost::QuitRequested());
}

TEST_F(DesktopBackendTest, RendersFramesAndRenderTargetsWithPixels) {
    auto t = std::make_shared<TextureImage>(100, 100);
    t->Fill(ColorRgba::Red);
    t->Apply();
    engine->CreateObject("red")->AddComponent<SpriteDrawer>()->SetSprite(SpriteImage::Create(t));
    // A frame has to run before the backend can have a draw list to look at.
    Frame();
    ASSERT_NE(backend->LastDrawList(), nullptr);
    EXPECT_NE(backend->LastDrawList()->FindKind("SpriteDrawer"), nullptr);
    RenderTarget target(90, 160);
    // Rendering into a target works between frames. The sprite sits at the origin, so it shows at
    // the target's middle, (45, 80), and the corner stays background.
    EXPECT_TRUE(target.Render(ViewCamera::Main()));
    auto pixels = target.ReadPixels();
    EXPECT_TRUE(PlatformSdlTest::IsRed(pixels->GetPixel(45, 80)));
    EXPECT_TRUE(PlatformSdlTest::IsBackground(pixels->GetPixel(2, 2)));
}

TEST_F(DesktopBackendTest, SoundsPlayThroughTheMixerWhenADeviceOpens) {
    auto* source = engine->CreateObject("sfx")->AddComponent<SoundSource>();
    source->PlayOneShot(SoundLibrary::Get("TokenPopSound"), 0.5f);
    // A cast to a reference throws if the backend uses another audio output, so the test fails
    // here and does not go on with a null pointer.
    auto& out = dynamic_cast<SdlAudioOutput&>(backend->Audio());
    EXPECT_TRUE(out.DeviceOpen()) << "the dummy audio driver is a device";
    ASSERT_EQ(out.Played().size(), 1u);
    EXPECT_EQ(out.Played()[0].clip, "TokenPopSound");
    source->SetLoop(true);
    source->SetClip(SoundLibrary::Get("TimerTick"));
    source->SetPitch(1.5f);
    source->Play();
    AudioListener::SetVolume(0.5f);
    source->Stop();
    // The listener volume is static and would affect later tests if it stayed at 0.5.
    AudioListener::SetVolume(1.0f);
    // One Stop() leaves two stops recorded, as many as the sounds this source started: the
    // one-shot and the loop.
    EXPECT_EQ(out.Stopped().size(), 2u);
}

TEST(DesktopAudio, NoDeviceMeansSilenceNotACrash) {
    ASSERT_TRUE(kDrivers);
    // SDL reads this variable when audio starts, so it must be set before the output below is
    // created.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    LogCapture log;
    {
        SdlAudioOutput out;
        PlayRequest request;
        request.clip = SoundLibrary::Get("Explosion");
        // Play returns a positive handle even without a device, so callers need no special case
        // for silence.
        EXPECT_GT(out.Play(request), 0) << "still recorded";
        EXPECT_FALSE(out.DeviceOpen());
        // The second Play repeats the failure to show that it is not logged again.
        out.Play(request);
        out.Stop(1);
    }
    // Later tests expect a device to open, so the working dummy driver is put back once the silent
    // output is gone.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int mentions = 0;
    for (const auto& e : log.Entries()) mentions += e.text.find("silent") != std::string::npos;
    EXPECT_EQ(mentions, 1) << "logged once";
}

TEST(DesktopDisplay, DisplayNeedsX11OrWayland) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Copied at once, because the pointer from getenv may become invalid when the environment
    // changes.
    const std::string savedDisplay = display ? display : "";
    const std::string savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(DisplayAvailable());
    setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(DisplayAvailable());
    // Cleared again so that the next check rests on the Wayland variable alone. Either variable is
    // enough, and the environment is read anew on each call.
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_TRUE(DisplayAvailable());
    unsetenv("WAYLAND_DISPLAY");
    // A variable that was unset before stays unset; restoring it as an empty string would not be
    // the same state.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
}  // namespace Platform
