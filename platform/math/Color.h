// RGBA colour with float channels in 0..1: sprite tints, text colours, fades.
// Plain value; owned by whoever holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct ColorRgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr ColorRgba() = default;
    constexpr ColorRgba(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    /// From 0..255 channels.
    static constexpr ColorRgba FromBytes(int red, int green, int blue, int alpha = 255) {
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }

    static const ColorRgba White;
    static const ColorRgba Black;
    static const ColorRgba Clear;
    static const ColorRgba Red;
    static const ColorRgba Green;
    static const ColorRgba Blue;
    static const ColorRgba Yellow;
    static const ColorRgba Cyan;
    static const ColorRgba Magenta;
    static const ColorRgba Gray;

    /// HTML colour text: "#RRGGBB", "#RRGGBBAA", the same without "#", or a colour name (case-insensitive).
    /// Names take their HTML values ("green" is #008000, "gray"/"grey" #808080), plus "clear" for
    /// transparent black.
    static std::optional<ColorRgba> TryParseHex(std::string_view text);
    /// TryParseHex, or `fallback` when the text does not parse.
    static ColorRgba FromHex(std::string_view text, ColorRgba fallback);

    /// Eight upper-case hex digits R, G, B, A without "#"; channels are clamped and rounded to 0..255.
    std::string ToHex() const;
    constexpr ColorRgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const ColorRgba&) const = default;
};

inline constexpr ColorRgba ColorRgba::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr ColorRgba ColorRgba::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr ColorRgba ColorRgba::Gray{0.5f, 0.5f, 0.5f, 1.0f};

constexpr ColorRgba operator+(ColorRgba x, ColorRgba y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr ColorRgba operator-(ColorRgba x, ColorRgba y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
constexpr ColorRgba operator*(ColorRgba x, ColorRgba y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr ColorRgba operator*(ColorRgba c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}

/// t is clamped to [0, 1]; all four channels interpolate.
ColorRgba Lerp(ColorRgba from, ColorRgba to, float t);

}  // namespace Platform
