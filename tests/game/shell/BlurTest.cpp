// The menu's blurred background: the box blur's passes on a known picture, the slices it waits between, the
// capture size for the screen, and a capture that puts its picture up once the blur is done.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "MenuFixture.h"
#include "game/shell/windows/AsyncBlur.h"
#include "game/shell/windows/BackgroundBlur.h"
#include "game/shell/windows/Windows.h"
#include "platform/async/Task.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextureImage.h"

namespace {

using Mirelock::UI::AsyncBlur;
using Mirelock::UI::BackgroundBlurHandler;
using Platform::ColorRgba;
using Platform::TextureImage;

// A 16 x 30 picture whose red byte is 10 x the column and green byte 5 x the row, so every average is known.
std::shared_ptr<TextureImage> Ramp(int w = 16, int h = 30) {
    auto image = std::make_shared<TextureImage>(w, h, Platform::TextureFormat::RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->SetPixel(
                x, y, ColorRgba::FromBytes(static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(5 * y), 128));
    return image;
}

// A channel in tenths (red) or fifths (green) of a byte: the column or row number the average stands for.
constexpr float kByte = 1.0f / 255.0f;

// Runs a blur task to its end, counting the frames it waited.
std::shared_ptr<TextureImage> RunToEnd(Platform::Engine& engine, Platform::Task<std::shared_ptr<TextureImage>> task,
                                       int& frames) {
    std::shared_ptr<TextureImage> result;
    bool done = false;
    auto run = [](Platform::Task<std::shared_ptr<TextureImage>> t, std::shared_ptr<TextureImage>& out,
                  bool& finished) -> Platform::Task<> {
        out = co_await t;
        finished = true;
    };
    Platform::Async::Start(run(std::move(task), result, done));
    frames = 0;
    while (!done && frames < 1000) {
        engine.AdvanceFrames(1);
        ++frames;
    }
    return result;
}

class BlurTest : public ShellTest::WindowTestBase {};

TEST_F(BlurTest, AHorizontalPassAveragesItsOwnPixelTwiceAndNeverColumnZeroOnTheLeft) {
    AsyncBlur blur(2);
    int frames = 0;
    auto out = RunToEnd(Engine(), blur.BlurImage(Ramp(), 2, true), frames);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Width(), 16);
    EXPECT_EQ(out->Height(), 30);
    EXPECT_EQ(out->Format(), Platform::TextureFormat::ARGB32);
    // Stored as bytes: each average is within half a byte, a twentieth of a column.
    auto red = [&](int x, int y) { return out->GetPixel(x, y).r / (10 * kByte); };
    EXPECT_NEAR(red(0, 0), (0 + 1) / 2.0f, 0.05f) << "pixels 0 and 1";
    EXPECT_NEAR(red(1, 7), (1 + 2 + 1) / 3.0f, 0.05f) << "pixels 1, 2 and 1 again";
    EXPECT_NEAR(red(5, 7), (5 + 6 + 5 + 4) / 4.0f, 0.05f);
    EXPECT_NEAR(red(15, 3), (15 + 15 + 14) / 3.0f, 0.05f) << "nothing past the right edge";
    EXPECT_NEAR(out->GetPixel(5, 7).g / (5 * kByte), 7, 0.1f) << "a row stays its row";
    EXPECT_EQ(out->GetPixel(5, 7).a, 1.0f);
    // Two slices of 15 rows: it waits after row 0 and after row 15.
    EXPECT_EQ(frames, 2);
}

TEST_F(BlurTest, AVerticalPassWalksTheColumnsAndWaitsAfterColumns0And8) {
    AsyncBlur blur(2);
    int frames = 0;
    auto out = RunToEnd(Engine(), blur.BlurImage(Ramp(), 2, false), frames);
    ASSERT_NE(out, nullptr);
    auto green = [&](int x, int y) { return out->GetPixel(x, y).g / (5 * kByte); };
    EXPECT_NEAR(green(3, 0), 0.5f, 0.1f);
    EXPECT_NEAR(green(3, 1), 4 / 3.0f, 0.1f);
    EXPECT_NEAR(green(3, 5), 5.0f, 0.1f);
    EXPECT_EQ(frames, 2);
}

TEST_F(BlurTest, TheMenusBlurIsFourPassesAndASmallPictureWaitsOncePerPass) {
    AsyncBlur blur(2);
    int frames = 0;
    auto out = RunToEnd(Engine(), blur.FastBlur(Ramp(), 2, 2), frames);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(frames, 8) << "two waits in each of four passes";
    // A uniform picture stays uniform.
    auto flat = std::make_shared<TextureImage>(16, 30);
    flat->Fill(ColorRgba(0.2f, 0.4f, 0.6f, 1));
    auto same = RunToEnd(Engine(), AsyncBlur(2).FastBlur(flat, 2, 2), frames);
    EXPECT_NEAR(same->GetPixel(7, 11).b, 0.6f, 1e-4f);
    // Zero iterations give the picture itself.
    auto input = Ramp();
    EXPECT_EQ(RunToEnd(Engine(), AsyncBlur(2).FastBlur(input, 2, 0), frames), input);
    // Fewer rows than slices: a slice size of 0 waits only after the first row.
    RunToEnd(Engine(), AsyncBlur(10).BlurImage(Ramp(16, 5), 2, true), frames);
    EXPECT_EQ(frames, 1);
}

TEST_F(BlurTest, TheCaptureIsTheScreenOver64WidenedForNarrowScreens) {
    struct Case {
        int width, height, captureW, captureH;
    };
    for (const Case& c :
         {Case{1080, 1920, 16, 30}, Case{1080, 2340, 20, 36}, Case{720, 1280, 16, 30}, Case{1440, 2560, 22, 40}}) {
        In().SetScreenSize(c.width, c.height);
        auto* handler = Engine().CreateObject("Blur")->AddComponent<BackgroundBlurHandler>();
        EXPECT_EQ(handler->res.width, c.captureW) << c.width << " x " << c.height;
        EXPECT_EQ(handler->res.height, c.captureH) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(handler->Node().LocalScale().x, 67.2f);
    }
}

TEST_F(BlurTest, ACaptureShowsItsBlurredPictureWhenDoneEvenAfterAClear) {
    Platform::SceneObject* obj = Engine().CreateObject("Blur");
    auto* sprite = obj->AddComponent<Platform::SpriteDrawer>();
    auto* handler = obj->AddComponent<BackgroundBlurHandler>();
    handler->spriteRenderer = Platform::Ref<Platform::SpriteDrawer>(sprite);
    handler->ApplyBlurToBackground();
    EXPECT_FALSE(sprite->Enabled()) << "hidden while it blurs";
    handler->Clear();  // the view closed before the blur was done
    ASSERT_TRUE(Engine().RunUntil([&] { return handler->CompletedBlurs() == 1; }, 1.0f));
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_TRUE(sprite->Enabled());
    EXPECT_EQ(sprite->Sprite()->Texture()->Width(), 16);
    EXPECT_EQ(sprite->Sprite()->Pivot(), Platform::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->Sprite()->PixelsPerUnit(), 1.0f);
    handler->Clear();
    EXPECT_EQ(sprite->Sprite(), nullptr);
}

TEST_F(BlurTest, AViewWithTheBlurStartsItWhenMadeAndClearsItWhenItCloses) {
    Platform::SceneObject* obj = Engine().CreateObject("Blur");
    auto* sprite = obj->AddComponent<Platform::SpriteDrawer>();
    auto* handler = obj->AddComponent<BackgroundBlurHandler>();
    handler->spriteRenderer = Platform::Ref<Platform::SpriteDrawer>(sprite);
    Platform::ObjectTemplate view("DetailsView", [](Platform::SceneObject& o) {
        o.CreateChild("Message")->AddComponent<Platform::TextLabel>();
        auto* window = o.AddComponent<Mirelock::UI::MessageWindow>();
        window->messageTextMesh =
            Platform::Ref<Platform::TextLabel>(o.FindChild("Message")->GetComponent<Platform::TextLabel>());
        o.AddComponent<Mirelock::UI::ShowBlurBgWhenOpen>();
    });
    auto* window = Mirelock::UI::Windows::OpenMessageTemplate(view, "details", "Меч");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Engine().RunUntil([&] { return handler->CompletedBlurs() == 1; }, 1.0f));
    EXPECT_NE(sprite->Sprite(), nullptr);
    window->Close();
    EXPECT_EQ(sprite->Sprite(), nullptr);
}

}  // namespace
