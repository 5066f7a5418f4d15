/*
 * Checks pictures from raw pixels up to painted shapes, without opening a window. The first group
 * drives TextureImage through its pixel calls, its version counter and its PNG output, which
 * DecodeStoredPng unpacks again by hand so that bytes can be compared with what was set. The
 * SpriteImage test derives unit sizes and UV rectangles from a region of a picture. The last group
 * turns JSON descriptions into art and samples points of the result. Pixel coordinates count from
 * the bottom-left, while stored rows, PNG rows and UV rows count from the top, so many expected
 * numbers hinge on that flip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteArt.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"

namespace Platform {
namespace {

// Warnings are logged once per process; a fresh name per run keeps repeated runs meaningful.
std::string Fresh(const std::string& base) {
    // One counter serves every base name and starts at 1, so two calls in a process never return
    // the same number.
    static int n = 0;
    return base + std::to_string(++n);
}

// Joins four bytes with the highest first, the byte order of PNG: 00 00 00 0D gives 13. The caller
// must make sure that b holds at least at + 4 bytes.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// Reads back what our writer produces (stored deflate blocks only): RGBA bytes row by row from the top.
std::vector<std::uint8_t> DecodeStoredPng(const std::vector<std::uint8_t>& png, int& w, int& h, int& channels) {
    // Collects the bodies of all IDAT chunks, because a PNG may split its one compressed stream
    // over several of them.
    std::vector<std::uint8_t> z;
    // Starts behind the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the body
    // and a 4-byte checksum, which is skipped without being compared.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t len = ReadU32(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        const std::size_t body = at + 8;
        if (type == "IHDR") {
            w = int(ReadU32(png, body));
            h = int(ReadU32(png, body + 4));
            // The header body holds width (4 bytes), height (4), bit depth (1) and then the colour
            // type at offset 9. Type 6 is RGBA; any other value is read as three channels.
            channels = png[body + 9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            z.insert(z.end(), png.begin() + body, png.begin() + body + len);
        }
        at = body + len + 4;
    }
    std::vector<std::uint8_t> raw;
    // Skips the 2-byte zlib header. A stored block has one flag byte, whose lowest bit marks the
    // last block, then a 2-byte length, low byte first, and the same length inverted: 5 bytes
    // before the data.
    for (std::size_t at = 2; at + 5 <= z.size();) {
        const bool last = z[at] & 1;
        const std::size_t len = z[at + 1] | (z[at + 2] << 8);
        raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
        if (last) break;
    }
    std::vector<std::uint8_t> pixels;
    // Each row in raw is one filter byte plus stride bytes. For a 3 x 2 RGBA picture stride is 12,
    // so row 1 has its filter byte at 13 and its pixels at 14 to 25.
    const std::size_t stride = std::size_t(w) * channels;
    for (int y = 0; y < h; ++y) {
        // Filter 0 means the row is stored as it is. With any other filter the bytes would be
        // differences from neighbours, and the copy below would not yield colours.
        EXPECT_EQ(raw[y * (stride + 1)], 0) << "filter byte of row " << y;
        pixels.insert(pixels.end(), raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
    }
    return pixels;
}

TEST(DrawTextureImage, PixelZeroIsTheBottomLeftCorner) {
    // With a height of 3, row y from the bottom is stored as row 2 - y, so y = 0 lands in stored
    // row 2 and y = 2 in stored row 0.
    TextureImage image(4, 3);
    image.SetPixel(0, 0, ColorRgba::Red);
    image.SetPixel(3, 2, ColorRgba::Blue);
    EXPECT_EQ(image.GetPixel(0, 0), ColorRgba::Red);
    EXPECT_EQ(image.GetPixel(3, 2), ColorRgba::Blue);
    // Storage runs from the top row: the bottom-left pixel is the first of the last row.
    EXPECT_EQ(image.RawAt(0, 2), TextureImage::Pack(ColorRgba::Red));
    EXPECT_EQ(image.RawAt(3, 0), TextureImage::Pack(ColorRgba::Blue));
    // Reads outside clamp, writes outside are dropped.
    EXPECT_EQ(image.GetPixel(-5, -5), ColorRgba::Red);
    // If writes were clamped as reads are, this one would land on (3, 2) and turn the blue corner
    // green.
    image.SetPixel(9, 9, ColorRgba::Green);
    EXPECT_EQ(image.GetPixel(3, 2), ColorRgba::Blue);
}

TEST(DrawTextureImage, BlockWritesStayInsideAndApplyBumpsTheVersion) {
    TextureImage image(4, 4);
    const std::uint64_t before = image.Version();
    // Four colours fit a 2 x 2 block exactly. The two refused calls below break one rule each: 3 +
    // 2 = 5 runs past the width of 4, and 3 x 1 needs three colours, not four.
    std::vector<ColorRgba> block(4, ColorRgba::Green);
    EXPECT_TRUE(image.SetPixels(2, 2, 2, 2, block));
    EXPECT_EQ(image.Version(), before) << "writes are not visible before Apply";
    EXPECT_FALSE(image.SetPixels(3, 3, 2, 2, block)) << "leaves the picture";
    EXPECT_FALSE(image.SetPixels(0, 0, 3, 1, block)) << "wrong colour count";
    image.Apply();
    EXPECT_GT(image.Version(), before);
    EXPECT_EQ(image.GetPixel(3, 3), ColorRgba::Green);
    EXPECT_EQ(image.GetPixel(1, 1), ColorRgba::Clear);
    const auto all = image.GetPixels();
    ASSERT_EQ(all.size(), 16u);
    // Pixel (x, y) sits at y * width + x, so (2, 2) is entry 10.
    EXPECT_EQ(all[2 * 4 + 2], ColorRgba::Green) << "row by row from the bottom";
}

TEST(DrawTextureImage, Rgb24KeepsEveryPixelOpaque) {
    TextureImage image(2, 2, TextureFormat::RGB24);
    EXPECT_EQ(image.GetPixel(0, 0), ColorRgba::Black);
    // RGB24 has no room for the alpha of 0.2, so the pixel reads back as full red.
    image.SetPixel(1, 1, ColorRgba(1, 0, 0, 0.2f));
    EXPECT_EQ(image.GetPixel(1, 1), ColorRgba::Red);
}

TEST(DrawTextureImage, PngHoldsThePixelsTopRowFirst) {
    TextureImage image(3, 2);
    image.SetPixel(0, 1, ColorRgba::FromBytes(10, 20, 30, 40));  // top-left
    image.SetPixel(2, 0, ColorRgba::FromBytes(200, 100, 50, 255));
    const auto png = image.EncodePng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    int w = 0, h = 0, channels = 0;
    const auto px = DecodeStoredPng(png, w, h, channels);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    ASSERT_EQ(channels, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 4), (std::vector<std::uint8_t>{10, 20, 30, 40}));
    // The pixel set at (2, 0) is in the bottom row, which is PNG row 1: (1 * 3 + 2) * 4 = 20, the
    // last 4 of 24 bytes.
    const std::size_t last = (1 * 3 + 2) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(px.begin() + last, px.begin() + last + 4),
              (std::vector<std::uint8_t>{200, 100, 50, 255}));
}

TEST(DrawTextureImage, LargePicturesSpanSeveralStoredBlocks) {
    // Each scanline takes 200 * 4 + 1 = 801 bytes, 96120 in all, and a stored block can hold at
    // most 65535.
    TextureImage image(200, 120);  // 96 KB of scanlines: two deflate blocks
    image.SetPixel(199, 0, ColorRgba::Yellow);
    int w = 0, h = 0, channels = 0;
    const auto px = DecodeStoredPng(image.EncodePng(), w, h, channels);
    ASSERT_EQ(px.size(), 200u * 120u * 4u);
    // The last pixel of the picture, at byte 95996 of 96000. It lies beyond the first block, so it
    // comes out right only if the blocks are joined without a gap.
    const std::size_t at = (119 * 200 + 199) * 4;
    EXPECT_EQ(px[at], 255);
    EXPECT_EQ(px[at + 1], 255);
    EXPECT_EQ(px[at + 2], 0);
}

TEST(DrawTextureImage, MissingImageFileGivesThePlaceholderAndLogsOnce) {
    PlatformTest::TempFolder dir;
    LogCapture log;
    const std::string missing = dir / (Fresh("nothing-here-") + ".png");
    auto a = TextureImage::LoadFile(missing);
    auto b = TextureImage::LoadFile(missing);
    // Compares pointers, not pixels: both failed loads must hand out the one shared placeholder.
    EXPECT_EQ(a, TextureImage::Placeholder());
    EXPECT_EQ(b, TextureImage::Placeholder());
    int mentions = 0;
    for (const auto& e : log.Entries()) mentions += e.text.find(missing) != std::string::npos;
    EXPECT_EQ(mentions, 1);
    // The checker is magenta and black, so it shows on any background.
    EXPECT_EQ(a->GetPixel(0, 0), ColorRgba::Magenta);
    EXPECT_EQ(a->GetPixel(8, 0), ColorRgba::Black);
}

TEST(DrawTextureImage, SavedPngCanBeWrittenAndAFailedWriteIsLogged) {
    PlatformTest::TempFolder dir;
    TextureImage image(2, 2);
    EXPECT_TRUE(image.SavePng(dir / "out/picture.png"));
    EXPECT_TRUE(FileSystem::Exists(dir / "out/picture.png"));
    // Capturing begins after the good save, so the entry looked for below can only come from the
    // failing one.
    LogCapture log;
    // On Linux /proc is run by the kernel and takes no new folders, so this fails even for a user
    // with full rights.
    EXPECT_FALSE(image.SavePng("/proc/no-such-dir/x.png"));
    EXPECT_TRUE(log.Contains("x.png"));
}

TEST(DrawSpriteImage, RegionGivesUnitSizePivotRectAndUvRows) {
    auto texture = std::make_shared<TextureImage>(100, 50);
    // The lower-right 40 x 20 block, pivot at its bottom-left, 2 pixels per unit.
    SpriteImage sprite(texture, Rect(60, 0, 40, 20), {0, 0}, 2.0f);
    EXPECT_EQ(sprite.UnitSize(), Vec2(20, 10));
    EXPECT_EQ(sprite.LocalRect(), Rect(0, 0, 20, 10));
    const Rect uv = sprite.UvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.6f);
    EXPECT_FLOAT_EQ(uv.width, 0.4f);
    EXPECT_FLOAT_EQ(uv.y, 0.6f) << "the bottom rows sit at the end of the picture's rows";
    EXPECT_FLOAT_EQ(uv.height, 0.4f);
    auto centred = SpriteImage::Create(texture, {0.5f, 0.5f}, 1.0f);
    // A pivot of 0.5 puts the left edge at -0.5 * 100 = -50 and the bottom edge at -0.5 * 50 =
    // -25.
    EXPECT_EQ(centred->LocalRect(), Rect(-50, -25, 100, 50));
}

// --- generated art ------------------------------------------------------------------------------------

ColorRgba PaintedAt(const Json& description, int x, int y) {
    return PaintArt(ParseArtDescription(description))->GetPixel(x, y);
}

TEST(DrawSpriteArt, ShapesCoverTheirInsideOnly) {
    struct Case {
        const char* shape;
        // A negative outX means there is no outside point: a square fills its whole box, and
        // reading (-1, -1) would clamp to a covered corner. For the ring the outside point is the
        // hole in its middle.
        int inX, inY, outX, outY;
    };
    // 64 x 64 pictures; "out" points lie inside the square box but outside the shape.
    const Case cases[] = {
        {"circle", 32, 32, 2, 2},   {"diamond", 32, 32, 4, 60},  {"triangle", 32, 20, 4, 60},
        {"hexagon", 32, 32, 1, 62}, {"star", 32, 32, 18, 50},    {"ring", 32, 3, 32, 32},
        {"square", 1, 1, -1, -1},   {"roundrect", 32, 32, 0, 0}, {"plus", 32, 5, 5, 5},
    };
    for (const Case& c : cases) {
        Json d = Json::parse(R"({"size":[64,64],"fill":"#FF0000"})");
        d["shape"] = c.shape;
        EXPECT_GT(PaintedAt(d, c.inX, c.inY).a, 0.9f) << c.shape << " inside";
        if (c.outX >= 0) EXPECT_LT(PaintedAt(d, c.outX, c.outY).a, 0.1f) << c.shape << " outside";
    }
}

TEST(DrawSpriteArt, OutlineGradientAndLayersPaintInOrder) {
    const auto d = Json::parse(R"({"size":[64,64],"layers":[
        {"shape":"square","fill":"#FFFFFF","fill2":"#000000","outline":"#00FF00","outlineWidth":4},
        {"shape":"circle","fill":"#0000FF","scale":[0.25,0.25]}]})");
    auto image = PaintArt(ParseArtDescription(d));
    EXPECT_EQ(image->GetPixel(1, 32), ColorRgba::Green) << "outline band";
    // Column 20 avoids both the 4-pixel outline and the small circle in the middle. Row 56 is near
    // the top, since rows count from the bottom.
    const ColorRgba top = image->GetPixel(20, 56), bottom = image->GetPixel(20, 8);
    EXPECT_GT(top.r, 0.8f) << "fill at the top";
    EXPECT_LT(bottom.r, 0.2f) << "fill2 at the bottom";
    EXPECT_EQ(image->GetPixel(32, 32), ColorRgba::Blue) << "the later layer covers the earlier one";
}

TEST(DrawSpriteArt, UnknownShapeIsPaintedAsASquareAndLogged) {
    LogCapture log;
    auto d = Json::parse(R"({"size":[16,16],"fill":"#FFFFFF"})");
    d["shape"] = Fresh("wobbly-blob-");
    // A corner pixel tells a square from round or pointed shapes, which leave it clear.
    EXPECT_GT(PaintedAt(d, 0, 0).a, 0.9f);
    EXPECT_TRUE(log.Contains(d["shape"].get<std::string>()));
}

// Art is painted when its pixels or version are first read; whichever read comes first, the picture is the one
// painting at once gives, and an unknown shape is still reported when the art is made.
TEST(DrawSpriteArt, PaintingOnFirstUseGivesThePictureOfPaintingAtOnce) {
    const auto d = ParseArtDescription(Json::parse(R"({"size":[24,16],"layers":[
        {"shape":"star","fill":"#FF8800","fill2":"#220044","gradient":"radial","outline":"#FFFFFF","outlineWidth":2,
         "shine":true},
        {"shape":"ring","fill":"#00FFFF","scale":[0.5,0.5]}]})"));
    // Three pictures from one description, each of which gets a different first read below: its
    // version, its raw pixels or a single pixel. Adding an earlier read of pixels or version to
    // one of them would defeat the comparison.
    auto byVersion = PaintArt(d);
    auto byRaw = PaintArt(d);
    auto byPixel = PaintArt(d);
    EXPECT_EQ(byVersion->Width(), 24) << "the size is known before painting";
    const std::uint64_t version = byVersion->Version();
    EXPECT_EQ(byRaw->Raw(), byVersion->Raw());
    EXPECT_EQ(byPixel->GetPixel(12, 8), byVersion->GetPixel(12, 8));
    EXPECT_EQ(byPixel->Raw(), byVersion->Raw());
    EXPECT_EQ(byRaw->Version(), version);

    LogCapture log;
    // Filled in by hand rather than parsed, so the report can only come from PaintArt.
    ArtDescription odd;
    odd.width = odd.height = 4;
    odd.layers.push_back(ArtLayer{});
    odd.layers.back().shape = Fresh("never-drawn-");
    auto unused = PaintArt(odd);
    EXPECT_TRUE(log.Contains(odd.layers.back().shape)) << "reported though nothing read the pixels";
}

TEST(DrawSpriteArt, PixelsPerUnitScalesThePictureNotTheUnits) {
    auto d = ParseArtDescription(Json::parse(R"({"size":[50,25],"pixelsPerUnit":2,"shape":"square"})"));
    // The size is given in units and multiplied by pixelsPerUnit: 50 * 2 = 100 and 25 * 2 = 50.
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 50);
}

}  // namespace
}  // namespace Platform
