/*
 * Renders small scenes off screen and checks the resulting pixels, covering sprites, labels,
 * masks, saved files and render targets. Most tests build objects with Square or Label, take a
 * picture with Shot(), and look up world points with At(), which relies on the fixed 360 x 640
 * size and the default camera. Fonts, the image decoder and the image renderer are process-wide
 * settings, so the tests that depend on one set it first. Tests that expect a warning start a
 * LogCapture before the call that logs it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempFolder.h"
#include "SdlTestSupport.h"
#include "platform/backend/Backend.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/MaskRect.h"
#include "platform/draw/RenderTarget.h"
#include "platform/draw/SpriteClipMask.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextureImage.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"

namespace Platform {
namespace {

const bool kDrivers = PlatformSdlTest::UseHeadlessSdlDrivers();
using PlatformSdlTest::CountNonBackground;
using PlatformSdlTest::IsBackground;
using PlatformSdlTest::IsRed;

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    // Shared by all callers, so two tests using the same base would still get different names.
    static int n = 0;
    return base + std::to_string(++n);
}

// At scale 1 a texture pixel is one world unit, so the default size of 100 covers about 33 pixels
// of a shot.
std::shared_ptr<SpriteImage> Solid(ColorRgba c, int size = 100) {
    auto t = std::make_shared<TextureImage>(size, size);
    t->Fill(c);
    t->Apply();
    return SpriteImage::Create(t);
}

// A 360 x 640 picture of the default camera's view: one pixel is 1920 / 640 = 3 world units.
class ScreenshotTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override { ASSERT_TRUE(kDrivers); }
    // A smaller z is nearer to the camera and is drawn on top.
    SpriteDrawer* Square(ColorRgba c, Vec3 at, int size = 100) {
        auto* d = engine.CreateObject("square")->AddComponent<SpriteDrawer>();
        d->Node().SetLocalPosition(at);
        d->SetSprite(Solid(c, size));
        return d;
    }
    // Ten font size units make one world unit of em: size 2000 is an em of 200 units.
    TextLabel* Label(const std::string& text, float fontSize, Vec3 at = {}) {
        auto* l = engine.CreateObject("label")->AddComponent<TextLabel>();
        l->Node().SetLocalPosition(at);
        l->SetText(text);
        l->SetFontSize(fontSize);
        return l;
    }
    // Renders anew on each call, so a test can change the scene and shoot again. A fatal assertion
    // cannot be used in a function that returns a value, hence EXPECT_NE.
    std::shared_ptr<TextureImage> Shot() {
        auto image = RenderFrameImage(engine, 360, 640);
        EXPECT_NE(image, nullptr);
        return image;
    }
    // Pixel of a world point in the shot (rows from the bottom, as TextureImage counts them).
    static ColorRgba At(const TextureImage& image, float wx, float wy) {
        return image.GetPixel(int(180 + wx / 3), int(320 + wy / 3));
    }
    // The pixels of the label's glyphs inside their bounds: 1 ink, 0 paper.
    static std::vector<bool> Ink(const TextureImage& image) {
        std::vector<bool> ink;
        // The flags keep pixel order and drop the colour, so two results are equal when the ink
        // covers the same pixels.
        for (const auto& c : image.GetPixels()) ink.push_back(!IsBackground(c));
        return ink;
    }
};

TEST_F(ScreenshotTest, RedSpriteCentreIsRedAndTheRestIsBackground) {
    Square(ColorRgba::Red, {300, -300, 0});
    auto image = Shot();
    EXPECT_TRUE(IsRed(At(*image, 300, -300)));
    EXPECT_TRUE(IsBackground(At(*image, 0, 0)));
    // The square ends at y = -350, so this point is 50 units below it.
    EXPECT_TRUE(IsBackground(At(*image, 300, -400)));
    // The square covers about 33 x 33 pixels.
    EXPECT_NEAR(CountNonBackground(*image), 34 * 34, 150);
}

TEST_F(ScreenshotTest, NearerSpritesCoverFartherOnesWhateverTheCreationOrder) {
    // The nearer square is created first on purpose: drawing in creation order would let red cover
    // it.
    Square(ColorRgba::Blue, {0, 0, -5});
    Square(ColorRgba::Red, {0, 0, 5}, 300);
    auto image = Shot();
    EXPECT_EQ(At(*image, 0, 0).b > 0.9f, true) << "blue is nearer";
    // Blue reaches 50 units from the centre and red 150, so at 120 red is alone.
    EXPECT_TRUE(IsRed(At(*image, 120, 0)));
}

TEST_F(ScreenshotTest, RotatedScaledAndTintedSpritesDrawThroughTriangles) {
    auto* d = Square(ColorRgba::White, {0, 0, 0});
    d->Node().SetLocalRotationZ(45);
    // The side becomes 300 units. Rotated by 45 degrees, the corners lie 150 * 1.414 = 212 units
    // from the centre along the axes.
    d->Node().SetLocalScale(Vec3(3, 3, 1));
    d->SetColor(ColorRgba(1, 0, 0, 1));
    auto image = Shot();
    EXPECT_TRUE(IsRed(At(*image, 0, 0)));
    EXPECT_TRUE(IsRed(At(*image, 0, 200))) << "the diamond's top reaches 212 units";
    // Inside the unrotated square, which reaches 150, but outside the diamond, because 140 + 140
    // is more than 212.
    EXPECT_TRUE(IsBackground(At(*image, 140, 140))) << "corners of the unrotated square stay empty";
}

// A quarter turn leaves a quad on the pixel grid with its corners moved round: the picture turns with it.
TEST_F(ScreenshotTest, QuarterTurnsTurnThePictureWithTheQuad) {
    auto texture = std::make_shared<TextureImage>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) texture->SetPixel(x, y, x < 50 ? ColorRgba::Red : ColorRgba::Blue);
    texture->Apply();
    auto* d = engine.CreateObject("halves")->AddComponent<SpriteDrawer>();
    d->SetSprite(SpriteImage::Create(texture));
    d->Node().SetLocalScale(Vec3(3, 3, 1));
    // Positive angles turn counterclockwise, so at 90 degrees the left half ends up at the bottom.
    // 270 and -90 are the same turn, as are -270 and 90, and must give the same picture.
    struct Case {
        float degrees;
        Vec2 red, blue;  // world points inside the red (left) and the blue (right) half once turned
    };
    const Case cases[] = {
        {0, {-100, 0}, {100, 0}},   {90, {0, -100}, {0, 100}},   {180, {100, 0}, {-100, 0}},
        {270, {0, 100}, {0, -100}}, {-270, {0, -100}, {0, 100}}, {-90, {0, 100}, {0, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Sets the angle outright, so the cases do not add up although they share one object.
        d->Node().SetLocalRotationZ(c.degrees);
        auto image = Shot();
        EXPECT_TRUE(IsRed(At(*image, c.red.x, c.red.y)));
        const ColorRgba blue = At(*image, c.blue.x, c.blue.y);
        EXPECT_TRUE(blue.b > 0.9f && blue.r < 0.1f);
    }
}

TEST_F(ScreenshotTest, LabelProducesInkAndCyrillicGlyphsAreNotBoxes) {
    // The built-in fallback font would make the glyph comparisons below meaningless, so the test
    // stops here without a real font.
    ASSERT_FALSE(Fonts::Default()->IsBuiltin());
    auto* label = Label("Ж", 2000);  // a 200-unit em: about 67 pixels
    auto zhe = Shot();
    const int zheInk = CountNonBackground(*zhe);
    EXPECT_GT(zheInk, 300) << "the label drew something";
    label->SetText("П");
    auto pe = Shot();
    label->SetText("О");
    auto o = Shot();
    label->SetText("\xEE\x80\x80");  // U+E000: not in the font
    auto missing = Shot();
    EXPECT_NE(Ink(*zhe), Ink(*pe)) << "different letters, different pictures";
    EXPECT_NE(Ink(*zhe), Ink(*missing)) << "Ж is a real glyph, not the missing-glyph box";
    // The letter O has a hole: across its middle row the ink starts and stops twice; a box would be solid.
    const int row = int(320 + label->TextBounds().Center().y / 3);
    int changes = 0;
    for (int x = 1; x < o->Width(); ++x)
        changes += IsBackground(o->GetPixel(x, row)) != IsBackground(o->GetPixel(x - 1, row));
    // Paper to ink, ink to hole, hole to ink and ink to paper make four changes; a solid box would
    // make two.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(IsBackground(At(*o, label->TextBounds().Center().x, label->TextBounds().Center().y)));
}

TEST_F(ScreenshotTest, RichColourTagPaintsItsLetters) {
    auto* label = Label("I<color=#FF0000>I</color>", 3000);
    // The label colour applies to the first letter, while the tag overrides it for the second.
    // IsRed does not accept white, so the two counts stay apart.
    label->SetColor(ColorRgba::White);
    auto image = Shot();
    int red = 0, white = 0;
    for (const auto& c : image->GetPixels()) {
        red += IsRed(c);
        white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
}

TEST_F(ScreenshotTest, MissingFontStillShowsTextAsBoxes) {
    LogCapture log;
    const std::string font = Fresh("/no/such/ScreenshotTestFont") + ".ttf";
    // Must come before the label is made and drawn, so that it has to use the unreadable font
    // path.
    Fonts::SetDefaultPaths({font});
    Label("Текст", 1000);
    auto image = Shot();
    // Font settings are process-wide, so the normal ones return before the results are checked.
    Fonts::Reset();
    EXPECT_GT(CountNonBackground(*image), 200);
    EXPECT_TRUE(log.Contains(font));
}

TEST_F(ScreenshotTest, MissingSpriteShowsTheMagentaChecker) {
    LogCapture log;
    auto* v = engine.CreateObject("token")->AddComponent<SpriteView>();
    const std::string name = Fresh("NoSuchSpriteInScreenshotTest");
    v->SetSprite(name);
    v->Node().SetLocalScale(4);
    auto image = Shot();
    int magenta = 0;
    // Counts just the magenta fields of the checker, so a picture with the other fields alone
    // would fail.
    for (const auto& c : image->GetPixels()) magenta += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
    EXPECT_GT(magenta, 500);
    EXPECT_TRUE(log.Contains(name));
}

TEST_F(ScreenshotTest, GeneratedTokensDrawInTheirColours) {
    struct Case {
        const char* sprite;
        float x;
    };
    for (const Case& c : {Case{"NewTokenRed", -300}, Case{"NewTokenBlue", 0}, Case{"NewTokenGreen", 300}}) {
        auto* v = engine.CreateObject(c.sprite)->AddComponent<SpriteView>();
        v->SetSprite(c.sprite);
        v->Node().SetLocalPosition({c.x, 0, 0});
    }
    auto image = Shot();
    const ColorRgba red = At(*image, -300, -20), blue = At(*image, 0, -20), green = At(*image, 300, -20);
    // The channels are compared with each other and not with exact values, so shading within a
    // token does not matter as long as its main colour leads clearly.
    EXPECT_GT(red.r, red.g + 0.3f);
    EXPECT_GT(blue.b, blue.r + 0.3f);
    EXPECT_GT(green.g, green.r + 0.2f);
}

TEST_F(ScreenshotTest, OutsideMaskDimmerLeavesTheHoleClear) {
    Square(ColorRgba::Red, {0, 0, 0}, 600);
    // 2000 units cover the whole view, which is 1920 high, and z = -1 puts the dimmer in front of
    // the red square.
    auto* dim = Square(ColorRgba::Black, {0, 0, -1}, 2000);
    dim->SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    auto* hole = engine.CreateObject("hole")->AddComponent<SpriteClipMask>();
    hole->SetSize({200, 200});
    auto image = Shot();
    EXPECT_TRUE(IsRed(At(*image, 0, 0))) << "inside the hole";
    // The hole reaches 100 units from the centre and the red square 300, so at 250 red would show
    // if the dimmer were missing.
    const ColorRgba dimmed = At(*image, 250, 0);
    EXPECT_LT(dimmed.r, 0.1f) << "outside the hole the dimmer covers the red";
    // Without an active mask the dimmer is drawn everywhere, so the centre turns dark as well.
    hole->SetEnabled(false);
    EXPECT_LT(At(*Shot(), 0, 0).r, 0.1f);
}

TEST_F(ScreenshotTest, MaskRectCutsItsChildren) {
    SceneObject* panel = engine.CreateObject("panel");
    // The mask reaches 150 units from the centre and the child 450, so the point at x = 250 is
    // empty because of the mask alone.
    panel->AddComponent<MaskRect>()->SetSize(300, 300);
    auto* d = panel->CreateChild("wide")->AddComponent<SpriteDrawer>();
    d->SetSprite(Solid(ColorRgba::Red, 900));
    auto image = Shot();
    EXPECT_TRUE(IsRed(At(*image, 100, 100)));
    EXPECT_TRUE(IsBackground(At(*image, 250, 0)));
}

TEST_F(ScreenshotTest, SaveScreenshotWritesAPngThatReadsBack) {
    PlatformTest::TempFolder dir;
    Square(ColorRgba::Red, {0, 0, 0}, 300);
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(SaveScreenshot(engine, path, 180, 320));
    // PNG files cannot be loaded until a decoder is installed, so this has to come before
    // LoadFile.
    InstallImageDecoder();
    auto back = TextureImage::LoadFile(path);
    // A failed load returns the shared placeholder and not null, so this is the comparison that
    // detects it.
    ASSERT_NE(back, TextureImage::Placeholder());
    EXPECT_EQ(back->Width(), 180);
    EXPECT_EQ(back->Height(), 320);
    // At half size a pixel is 6 units and the square 50 pixels wide, centred on (90, 160).
    EXPECT_TRUE(IsRed(back->GetPixel(90, 160)));
    EXPECT_TRUE(IsBackground(back->GetPixel(5, 5)));
    LogCapture log;
    // A path that cannot be written gives false and a log entry naming the file.
    EXPECT_FALSE(SaveScreenshot(engine, "/proc/none/shot.png", 10, 10));
    EXPECT_TRUE(log.Contains("shot.png"));
}

TEST_F(ScreenshotTest, DecoderTurnsBadFilesIntoThePlaceholder) {
    PlatformTest::TempFolder dir;
    dir.Put("broken.png", "not a picture");
    InstallImageDecoder();
    LogCapture log;
    // The very same placeholder object comes back, so callers can draw the result without a null
    // check.
    EXPECT_EQ(TextureImage::LoadFile(dir / "broken.png"), TextureImage::Placeholder());
    EXPECT_TRUE(log.Contains("broken.png"));
}

TEST_F(ScreenshotTest, OffscreenRendererKeepsItsCachesAcrossFrames) {
    Square(ColorRgba::Red, {0, 0, 0});
    Label("Счёт: 120", 400, {0, -200, 0});
    OffscreenRenderer renderer(360, 640);
    ASSERT_TRUE(renderer.IsValid());
    renderer.Render(engine);
    renderer.Render(engine);
    // The count belongs to the last frame. If items piled up over the two renders, it would be 4.
    EXPECT_EQ(renderer.LastItemCount(), 2);
    EXPECT_GE(renderer.LastBatchCount(), 2);
    auto image = renderer.Image();
    EXPECT_TRUE(IsRed(At(*image, 0, 0)));
    // The square accounts for about 34 x 34 pixels and the label lies below it without overlap, so
    // the extra 100 must be text.
    EXPECT_GT(CountNonBackground(*image), 34 * 34 + 100);
}

TEST_F(ScreenshotTest, HeadlessRenderTargetsGetPixelsOnceImagingIsInstalled) {
    Square(ColorRgba::Red, {0, 0, 0}, 300);
    RenderTarget before(90, 160);
    // The renderer hook is static and another test may have set it, so it is cleared to start from
    // a known state.
    IBackend::SetImageRenderer(nullptr);
    EXPECT_FALSE(before.Render(ViewCamera::Main()));
    InstallDesktopImaging();
    RenderTarget target(90, 160);
    EXPECT_TRUE(target.Render(ViewCamera::Main()));
    EXPECT_TRUE(IsRed(target.Image()->GetPixel(45, 80)));
    // Cleared again so that the hook does not carry over into later tests.
    IBackend::SetImageRenderer(nullptr);
}

}  // namespace
}  // namespace Platform
