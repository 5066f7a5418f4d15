// The main menu in a desktop window (SDL's offscreen driver, no display needed): a mouse swipe turns one page,
// Escape closes the top window, and the blurred background reads back what the window's renderer drew; the same
// read-back headless goes through the software target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/shell/DevSaveFactory.h"
#include "game/shell/GameNode.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/windows/BackgroundBlur.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "platform/app/AppHost.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform_sdl/SdlTestSupport.h"

namespace Mirelock {
namespace {

// Set while the program's globals are initialised, so the drivers are chosen before any test can
// open a window. SetUp refuses to go on when the choice failed.
const bool kDrivers = PlatformSdlTest::UseHeadlessSdlDrivers();

constexpr int kWidth = 540;  // a 9:16 window: no bars, two world units per pixel
constexpr int kHeight = 960;

// Each call makes a new window; the engine that receives it owns it.
std::unique_ptr<Platform::IBackend> OffscreenWindow() {
    return PlatformSdlTest::HiddenWindow(kWidth, kHeight);
}

// Gives each test an empty data folder and shell state reset to its defaults, since persistence,
// hooks, preferences and AppHost are shared by the whole process. A test starts its engine itself,
// through OpenMenu or StartEngine, and feeds input as desktop events between frames.
class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kDrivers);
        Platform::FileSystem::SetPersistentDataPath(data.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        App::Json::Persistence::Reset();
        App::ShellHooks::Reset();
        // Reloaded after the data path was set, so the preferences of an earlier test are not
        // carried into this folder.
        Platform::PrefsStore::Reload();
        // The reset comes before the two settings below, which it would otherwise undo.
        Platform::AppHost::Reset();
        Platform::AppHost::SetTargetFrameRate(0);
        Platform::AppHost::SetSetting(App::Web::TimerWebSync::HostSetting, "");
    }
    void TearDown() override {
        // The engine and its scene go first, while the shell state their objects use is still in
        // place.
        engine.reset();
        App::Json::Persistence::Reset();
        App::ShellHooks::Reset();
        Platform::Localizer::Reset();
        Platform::AppHost::Reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    // A null backend gives an engine without a window. The new engine is built before the old one
    // is let go, so a test that starts a second one resets `engine` beforehand.
    void StartEngine(std::unique_ptr<Platform::IBackend> backend) {
        Platform::EngineOptions options;
        options.backend = std::move(backend);
        engine = std::make_unique<Platform::Engine>(std::move(options));
    }
    void OpenMenu() {
        StartEngine(OffscreenWindow());
        ASSERT_FALSE(engine->Backend().IsHeadless());
        // Component types, the save and the scene's registration must all be in place before
        // LoadScene, which finds the scene by its name and builds the menu from them.
        App::Node::RegisterShellComponentTypes();
        App::Json::Persistence::SetSave(App::Json::DevSaveFactory::Get(0, 2));
        // Replaced by a function that does nothing, so the menu does not pull in another scene
        // behind the test's back.
        App::ShellHooks::LoadSceneInBackground = [](const std::string&) {};
        Player::VeskUIEntryPoint::RegisterScene();
        engine->Scenes().LoadScene("VeskUI");
        Frames(2);
        Wait(0.3f);  // the collection page is built a moment after the start
        // The scroll area belongs to the scene; this pointer is good only until the engine is
        // reset.
        area = engine->FindObjectOfType<UI::VeskUIPageHelper>()->pageScrollableArea.Get();
        ASSERT_NE(area, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60.0f);
    }
    // Waits in long frames: drawing a window frame is what costs here.
    void Wait(float seconds) {
        // Moves in whole steps of 0.05 s, so Wait(0.3f) is about six frames and may run slightly
        // past the time asked for.
        for (float t = 0; t < seconds; t += 0.05f) engine->RunFrame(0.05f);
    }

    PlatformTest::TempFolder data;
    std::unique_ptr<Platform::Engine> engine;
    UI::VeskUIPageScrollableArea* area = nullptr;
};

TEST_F(MenuWindowTest, AMouseSwipeTurnsOnePage) {
    OpenMenu();
    // The starting page is checked first, so that page 3 at the end stands for exactly one turn.
    ASSERT_EQ(area->CurrentPage(), 2);
    // Window pixels, y down: from the middle of the lower screen 150 pixels (300 units) to the left.
    Platform::DesktopEvents::MouseMotion(300, 800);
    // The motion gets a frame of its own, so the pointer is already in place when the button goes
    // down.
    Frames(1);
    Platform::DesktopEvents::MouseButton(300, 800, 0, true);
    Frames(1);
    // Fifteen moves of 10 pixels, one per frame: together with the start at 300 the pointer covers
    // 150 pixels as a steady drag and not as one jump.
    for (int x = 290; x >= 150; x -= 10) {
        Platform::DesktopEvents::MouseMotion(x, 800);
        Frames(1);
    }
    Frames(1);
    Platform::DesktopEvents::MouseButton(150, 800, 0, false);
    Frames(1);
    // Leaves time for the page to glide into place; the offset is compared with exactly three page
    // widths, so a page still moving would fail.
    Wait(1.0f);
    EXPECT_EQ(area->CurrentPage(), 3);
    EXPECT_FLOAT_EQ(area->Offset(), 3.0f * UI::VeskUIPageScrollableArea::PageWidth());
}

TEST_F(MenuWindowTest, EscapeClosesTheTopWindowAndThenQuits) {
    OpenMenu();
    UI::MessageWindow* window = UI::Windows::OpenMessageWindow("Закрыть?");
    ASSERT_NE(window, nullptr);
    // This reference turns false once the window is destroyed. The raw pointer may dangle by then,
    // so after the wait below only the reference is asked.
    Platform::Ref<UI::MessageWindow> ref(window);
    Frames(5);
    // Key down and key up each get a frame, so this is one complete press. It may close the window
    // but must not also count as the request to quit.
    Platform::DesktopEvents::Key("Escape", true);
    Frames(1);
    Platform::DesktopEvents::Key("Escape", false);
    Frames(1);
    // The window is marked closed at once while its closing animation still runs, so the object
    // can still be read here.
    EXPECT_TRUE(window->isClosedAlready);
    EXPECT_FALSE(Platform::AppHost::QuitRequested());
    Wait(0.6f);
    EXPECT_FALSE(ref) << "gone after its close animation";
    Platform::DesktopEvents::Key("Escape", true);
    Frames(1);
    Platform::DesktopEvents::Key("Escape", false);
    Frames(1);
    EXPECT_TRUE(Platform::AppHost::QuitRequested()) << "no window left: the back key quits";
}

// A screen whose left half is red and right half blue, and the blur handler over it.
UI::BackgroundBlurHandler* HalfAndHalf(Platform::Engine& engine) {
    // Each picture is 600 wide and is placed 300 to one side of the centre, so the two meet at x 0
    // and together reach past both edges of the view.
    auto half = [&engine](const char* name, float x, Platform::ColorRgba color) {
        auto picture = std::make_shared<Platform::TextureImage>(600, 2000);
        picture->Fill(color);
        auto* drawer = engine.CreateObject(name)->AddComponent<Platform::SpriteDrawer>();
        drawer->SetSprite(Platform::SpriteImage::Create(picture));
        drawer->Node().SetPosition(Platform::Vec3(x, 0, 10));
    };
    half("Left", -300, {1, 0, 0, 1});
    half("Right", 300, {0, 0, 1, 1});
    Platform::SceneObject* blur = engine.CreateObject("Blur");
    auto* sprite = blur->AddComponent<Platform::SpriteDrawer>();
    auto* handler = blur->AddComponent<UI::BackgroundBlurHandler>();
    // The handler puts its result into this sprite, on the same object; the test later reads the
    // blurred picture from there.
    handler->spriteRenderer = Platform::Ref<Platform::SpriteDrawer>(sprite);
    return handler;
}

TEST_F(MenuWindowTest, TheBlurReadsBackTheRenderedPictureInAWindowAndHeadless) {
    // Both ways of reading the screen back must pass the same checks, so the picture and the
    // numbers are shared.
    for (bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "the window's renderer" : "the software target");
        if (windowed) {
            StartEngine(OffscreenWindow());
        } else {
            // With no window to supply them, the imaging functions and the screen size have to be
            // set by hand.
            Platform::InstallDesktopImaging();
            StartEngine(nullptr);
            engine->GetInput().SetScreenSize(kWidth, kHeight);
        }
        UI::BackgroundBlurHandler* handler = HalfAndHalf(*engine);
        // The halves have to be drawn once before there is a picture to read back.
        Frames(1);
        handler->ApplyBlurToBackground();
        // The blur finishes in a later frame. The limit of 30 turns a blur that never completes
        // into a failed check instead of an endless loop.
        for (int i = 0; i < 30 && handler->CompletedBlurs() == 0; ++i) Frames(1);
        ASSERT_EQ(handler->CompletedBlurs(), 1);
        const auto& picture = handler->spriteRenderer->Sprite()->Texture();
        ASSERT_EQ(picture->Width(), 16);
        ASSERT_EQ(picture->Height(), 30);
        // All samples lie on the middle row. Columns 2 and 13 are equally far from the two edges
        // of the 16 columns, well away from the seam, and column 8 lies just beside it.
        const Platform::ColorRgba left = picture->GetPixel(2, 15), right = picture->GetPixel(13, 15);
        const Platform::ColorRgba middle = picture->GetPixel(8, 15);
        EXPECT_GT(left.r, 0.95f);
        EXPECT_LT(left.b, 0.05f);
        EXPECT_GT(right.b, 0.95f);
        EXPECT_LT(right.r, 0.05f);
        // Where the halves meet, the blur mixes them.
        EXPECT_GT(middle.r, 0.1f);
        EXPECT_GT(middle.b, 0.1f);
        // The engine goes before the next pass builds its own, and the process-wide image renderer
        // is cleared so the second pass cannot read through the first one's.
        engine.reset();
        Platform::IBackend::SetImageRenderer(nullptr);
    }
}

}  // namespace
}  // namespace Mirelock
