/*
 * Renders a red square with full-screen tint passes over it and compares single pixels of the
 * picture. Each test adds passes through Tint(), renders with RenderFrameImage, and samples the
 * centre, which lies on the square, and a corner, which shows the background. A pass multiplies
 * what was drawn before it, so its effect can be worked out by hand from the two starting colours.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SdlTestSupport.h"
#include "platform/camera/ViewCamera.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/ScreenEffect.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/Screenshot.h"

namespace Platform {
namespace {

const bool kDrivers = PlatformSdlTest::UseHeadlessSdlDrivers();

// The smallest possible pass: it does nothing but hand its material to the renderer.
class TintPass : public ScreenEffect {
    PLATFORM_TYPE(TintPass, ScreenEffect, "Tests.PixelTintPass")

public:
    // Null until Tint() fills it in, right after the component is added.
    std::shared_ptr<DrawMaterial> material;
    std::shared_ptr<const DrawMaterial> PassMaterial() const override { return material; }
};

// A 360 x 640 picture of the default view (3 world units per pixel) with a red square in the middle.
class ScreenPassPixelsTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        ASSERT_TRUE(kDrivers);
        // 300 units at 3 units per pixel make a square of 100 pixels, from (130, 270) to (230,
        // 370). The centre sample falls inside it and the corner sample far outside.
        auto t = std::make_shared<TextureImage>(300, 300);
        t->Fill(ColorRgba::Red);
        t->Apply();
        engine.CreateObject("square")->AddComponent<SpriteDrawer>()->SetSprite(SpriteImage::Create(t));
    }
    // Every call creates another object, so calling it twice stacks two passes. The engine owns
    // the result.
    TintPass* Tint(ColorRgba color) {
        auto* effect = engine.CreateObject("effect")->AddComponent<TintPass>();
        effect->material = DrawMaterial::Create("Tint");
        effect->material->SetColor(color);
        return effect;
    }
    // The tolerance of 0.02 is about five steps of an 8-bit channel and absorbs rounding. Alpha is
    // not compared.
    static void ExpectColor(ColorRgba actual, ColorRgba expected, const char* what) {
        EXPECT_NEAR(actual.r, expected.r, 0.02f) << what;
        EXPECT_NEAR(actual.g, expected.g, 0.02f) << what;
        EXPECT_NEAR(actual.b, expected.b, 0.02f) << what;
    }
    static ColorRgba Centre(const TextureImage& image) { return image.GetPixel(180, 320); }
    static ColorRgba Corner(const TextureImage& image) { return image.GetPixel(5, 5); }
};

TEST_F(ScreenPassPixelsTest, ATintedPassMultipliesTheWholeImage) {
    Tint({0.5f, 1.0f, 1.0f, 1.0f});
    auto image = RenderFrameImage(engine, 360, 640);
    ASSERT_NE(image, nullptr);
    // A default DrawList carries the background colour, so the expected value follows it if it
    // changes.
    const ColorRgba bg = DrawList().background;
    ExpectColor(Centre(*image), {0.5f, 0.0f, 0.0f}, "the square, drawn before the pass, is darkened");
    ExpectColor(Corner(*image), {bg.r * 0.5f, bg.g, bg.b}, "the background too");
}

TEST_F(ScreenPassPixelsTest, PassesStackAndAlphaScalesTheTint) {
    Tint({0.5f, 1.0f, 1.0f, 1.0f});
    Tint({0.0f, 0.0f, 0.0f, 0.5f});  // halfway to black: x 0.5
    auto image = RenderFrameImage(engine, 360, 640);
    ASSERT_NE(image, nullptr);
    // Each pass halves red: 1 * 0.5 * 0.5 = 0.25. If one of them were skipped, the value would be
    // 0.5.
    ExpectColor(Centre(*image), {0.25f, 0.0f, 0.0f}, "both passes ran");
}

TEST_F(ScreenPassPixelsTest, DisabledOrForeignCameraPassesLeaveThePixels) {
    // Opaque black turns every pixel black when the pass runs, so one red pixel proves that it was
    // skipped.
    TintPass* effect = Tint({0.0f, 0.0f, 0.0f, 1.0f});
    effect->SetEnabled(false);
    auto disabled = RenderFrameImage(engine, 360, 640);
    ASSERT_NE(disabled, nullptr);
    EXPECT_TRUE(PlatformSdlTest::IsRed(Centre(*disabled)));
    EXPECT_TRUE(PlatformSdlTest::IsBackground(Corner(*disabled)));

    // The copy shows the same view but is a different object, so the outcome depends on which
    // camera the pass is bound to and not on what is visible.
    ViewCamera other = ViewCamera::Main();
    effect->SetCamera(&other);
    effect->SetEnabled(true);
    auto mainShot = RenderFrameImage(engine, 360, 640);
    EXPECT_TRUE(PlatformSdlTest::IsRed(Centre(*mainShot))) << "the pass follows the other camera";

    TextureImage otherShot(360, 640);
    // This renders through the given camera, not the main one, so the pass applies. Without it the
    // centre would be red, as in the shot above.
    ASSERT_TRUE(RenderCameraImage(engine, other, otherShot));
    ExpectColor(Centre(otherShot), {0, 0, 0}, "through its own camera the pass blacks the image out");
}

}  // namespace
}  // namespace Platform
