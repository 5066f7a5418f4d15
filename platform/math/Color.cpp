/*
 * Colour text is turned into a packed 0xRRGGBBAA integer, either by reading hex digits or by
 * looking up a name, and that integer is then split into float channels. ToHex goes the other way,
 * from floats through rounded bytes to digits. Failed parsing travels up as an empty optional,
 * which FromHex replaces with the caller's fallback.
 */
#include "platform/math/Color.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/math/MathUtil.h"

namespace Platform {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// HTML colour names; "clear" is ours (transparent black).
constexpr std::array<NamedColor, 20> kNamedColors{{
    {"red", 0xFF0000FF},   {"green", 0x008000FF},   {"blue", 0x0000FFFF},   {"white", 0xFFFFFFFF},
    {"black", 0x000000FF}, {"yellow", 0xFFFF00FF},  {"cyan", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
    {"gray", 0x808080FF},  {"grey", 0x808080FF},    {"clear", 0x00000000},  {"lime", 0x00FF00FF},
    {"aqua", 0x00FFFFFF},  {"fuchsia", 0xFF00FFFF}, {"silver", 0xC0C0C0FF}, {"maroon", 0x800000FF},
    {"olive", 0x808000FF}, {"navy", 0x000080FF},    {"teal", 0x008080FF},   {"purple", 0x800080FF},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

ColorRgba FromPacked(std::uint32_t rgba) {
    return ColorRgba::FromBytes(static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                                static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::uint32_t> ParseHexDigits(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        // Each digit pushes the earlier ones up four bits; eight digits exactly fill the 32 bits.
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Six digits carry no alpha, so opaque is appended: "0000FF" becomes 0x0000FFFF.
    return digits.size() == 6 ? (value << 8) | 0xFF : value;
}

// Clamping first keeps the result in 0..255, which ToHex relies on to index its digit table. A
// channel of 0.5 gives 127.5 and rounds to 128, the even neighbour.
int ToByte(float channel) {
    return RoundHalfEven(Clamp01(channel) * 255.0f);
}

}  // namespace

std::optional<ColorRgba> ColorRgba::TryParseHex(std::string_view text) {
    // A leading '#' commits to hex, so "#red" fails here and never reaches the names.
    if (!text.empty() && text.front() == '#') {
        auto packed = ParseHexDigits(text.substr(1));
        if (!packed) return std::nullopt;
        return FromPacked(*packed);
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.name)) return FromPacked(named.rgba);
    }
    if (auto packed = ParseHexDigits(text)) return FromPacked(*packed);
    return std::nullopt;
}

ColorRgba ColorRgba::FromHex(std::string_view text, ColorRgba fallback) {
    return TryParseHex(text).value_or(fallback);
}

std::string ColorRgba::ToHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(8);
    for (float channel : {r, g, b, a}) {
        int byte = ToByte(channel);
        // High four bits first, so 128 is written as "80".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

ColorRgba Lerp(ColorRgba from, ColorRgba to, float t) {
    // Clamped once for all four channels, so the result never runs past either end colour.
    float k = Clamp01(t);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

}  // namespace Platform
