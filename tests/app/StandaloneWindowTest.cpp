// The level scene in a desktop window (SDL's offscreen driver, no display needed): mouse clicks on two
// neighbouring tokens swap them as on a phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Scanner.h"
#include "platform/app/AppHost.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform_sdl/SdlTestSupport.h"
#include "tools/standalone/StandaloneScene.h"

namespace Mirelock {
namespace {

// Runs real click events through a built level and checks the move counter and token positions.
// The fixture opens the level and runs it until it settles. Click then turns a cell into window
// pixels and queues motion, press and release, with frames run between them so that the engine
// takes in each one. The driver choice is made during static initialisation, before any test body
// can open a window, and SetUp stops if it failed.
const bool kDrivers = PlatformSdlTest::UseHeadlessSdlDrivers();

constexpr int kWidth = 540;  // a 9:16 window: no bars
constexpr int kHeight = 960;

class StandaloneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kDrivers);
        Platform::FileSystem::SetPersistentDataPath(temp.Path());
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
        Platform::AppHost::Reset();
        Platform::AppHost::SetTargetFrameRate(0);
        Platform::EngineOptions options;
        options.backend = PlatformSdlTest::HiddenWindow(kWidth, kHeight);
        ASSERT_NE(options.backend, nullptr);
        engine = std::make_unique<Platform::Engine>(std::move(options));
        // Seeded before the level opens, so that random draws made while the board is built repeat
        // from run to run.
        Platform::Random::Seed(5);
        scene = std::make_unique<Tools::StandaloneScene>(*engine);
        ASSERT_TRUE(scene->OpenResource("set-71"));
        ASSERT_TRUE(scene->Settle());
        Frames(5);
    }
    void TearDown() override {
        // The scene was built on a reference to the engine, so it has to go first.
        scene.reset();
        engine.reset();
        Platform::AppHost::Reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60.0f);
    }
    // A press and a release of the left button on the cell, as the window system delivers them.
    void Click(Platform::GridPoint p) {
        // The cell must hold a token, since its node gives the position to click.
        const Platform::Vec3 world = scene->board->GetToken(p)->Node().Position();
        const Platform::Vec2 pixel = Platform::ViewCamera::Main().WorldToScreen(world);
        // Screen y grows upwards from the camera but downwards in window events, hence the flip: a
        // pixel y of 240 becomes 960 - 240 = 720.
        const int x = static_cast<int>(pixel.x), y = kHeight - static_cast<int>(pixel.y);
        Platform::DesktopEvents::MouseMotion(x, y);
        Frames(1);
        Platform::DesktopEvents::MouseButton(x, y, 0, true);
        Frames(1);
        Platform::DesktopEvents::MouseButton(x, y, 0, false);
        Frames(2);
    }

    PlatformTest::TempFolder temp;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Tools::StandaloneScene> scene;
};

TEST_F(StandaloneWindowTest, ClickingTwoNeighboursSwapsThemAndCountsAMove) {
    const auto move = scene->core->Scanner()->ScanFor2();
    ASSERT_TRUE(move) << "a settled board always has a move";
    const Platform::GridPoint from = move->one, to = move->GetKeyPoint();
    // Taken before the swap, so the last check follows this same token to its new cell.
    Quorvane::Match3::AbstractToken* mover = scene->board->GetToken(from);
    ASSERT_NE(mover, nullptr);
    Click(from);
    EXPECT_EQ(scene->core->currentStep, 0) << "one click only selects";
    Click(to);
    // Stops as soon as the move is counted, or after 2 seconds; the check below then reports a
    // timeout.
    engine->RunUntil([&] { return scene->core->currentStep == 1; }, 2.0f);
    EXPECT_EQ(scene->core->currentStep, 1);
    EXPECT_EQ(mover->Point, to);
}

TEST_F(StandaloneWindowTest, ClickingTwoCellsApartSwapsNothing) {
    Click({0, 0});
    Click({2, 0});
    // Half a second of frames, giving a wrongly started swap time to be counted.
    Frames(30);
    EXPECT_EQ(scene->core->currentStep, 0);
}

}  // namespace
}  // namespace Mirelock
