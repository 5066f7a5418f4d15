/*
 * Pins down how colours are read from text, written back as hex and combined. Parsing is tested in
 * two forms, one that reports failure through an empty optional and one that returns a caller's
 * fallback, and both must agree on what is unreadable. The remaining tests cover clamping,
 * rounding and per-channel arithmetic.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/math/Color.h"

namespace Platform {
namespace {

TEST(ColorRgbaTest, ParsesHtmlColourText) {
    struct Case {
        const char* text;
        ColorRgba expected;
    };
    // Alpha comes last and is opaque when left out; the leading # is optional. The name green
    // means 0, 128, 0, not full green.
    const Case cases[] = {
        {"#FF0000", ColorRgba::Red},
        {"#00ff0080", ColorRgba::FromBytes(0, 255, 0, 128)},
        {"336699", ColorRgba::FromBytes(0x33, 0x66, 0x99)},
        {"336699CC", ColorRgba::FromBytes(0x33, 0x66, 0x99, 0xCC)},
        {"red", ColorRgba::Red},
        {"Yellow", ColorRgba::Yellow},
        {"green", ColorRgba::FromBytes(0, 128, 0)},
        {"grey", ColorRgba::FromBytes(128, 128, 128)},
        {"gray", ColorRgba::FromBytes(128, 128, 128)},
        {"clear", ColorRgba::Clear},
        {"magenta", ColorRgba::Magenta},
    };
    for (const Case& c : cases) {
        std::optional<ColorRgba> parsed = ColorRgba::TryParseHex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ColorRgbaTest, UnparsableTextGivesTheFallback) {
    // Only 6 or 8 digits are accepted, so 3, 5, 7 and 10 fail; a colour name after # or with extra
    // letters fails too.
    const char* bad[] = {"", "#", "#FFF", "#FF00000", "#GG0000", "reddish", "#red", "12345", "#FF0000FF00"};
    const ColorRgba fallback{0.25f, 0.5f, 0.75f, 0.125f};
    for (const char* text : bad) {
        EXPECT_FALSE(ColorRgba::TryParseHex(text).has_value()) << text;
        EXPECT_EQ(ColorRgba::FromHex(text, fallback), fallback) << text;
    }
    EXPECT_EQ(ColorRgba::FromHex("#0000FF", fallback), ColorRgba::Blue);
}

TEST(ColorRgbaTest, ToHexGivesEightUpperCaseDigitsAndRoundTrips) {
    EXPECT_EQ(ColorRgba::Red.ToHex(), "FF0000FF");
    EXPECT_EQ(ColorRgba::Clear.ToHex(), "00000000");
    // Channels are clamped before they become bytes: 1.5 gives FF and -1 gives 00. Half is 127.5
    // of 255 and rounds up to 80.
    EXPECT_EQ(ColorRgba(1.5f, -1.0f, 0.5f, 1.0f).ToHex(), "FF0080FF");
    for (const char* hex : {"12AB34CD", "00FF7F80", "FFFFFFFF"}) {
        EXPECT_EQ(ColorRgba::FromHex(hex, ColorRgba::Black).ToHex(), hex);
    }
}

TEST(ColorRgbaTest, LerpClampsAndWithAlphaKeepsRgb) {
    EXPECT_EQ(Lerp(ColorRgba::Black, ColorRgba::White, 2.0f), ColorRgba::White);
    EXPECT_EQ(Lerp(ColorRgba(0, 0, 0, 0), ColorRgba(1, 1, 1, 1), 0.5f), ColorRgba(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ColorRgba::White.WithAlpha(0.0f), ColorRgba(1, 1, 1, 0));
    EXPECT_EQ(ColorRgba::Red * ColorRgba::Gray, ColorRgba(0.5f, 0, 0, 1));
}

}  // namespace
}  // namespace Platform
