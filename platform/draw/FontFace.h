// Font metrics read straight from a TrueType file (advances, glyph boxes, ascent), so text measures the same
// in headless runs and on the desktop; the desktop backend rasterises the same file. Shared, read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Glyph extents in em units, y up from the baseline.
struct GlyphBox {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class FontFace {
public:
    // None when the file is missing or not a TrueType font (the caller logs).
    static std::shared_ptr<FontFace> Load(const std::string& path);
    // Approximate Latin/Cyrillic metrics with no file behind them: the fallback when no font loads.
    static std::shared_ptr<FontFace> Builtin();

    const std::string& Path() const { return _path; }
    bool IsBuiltin() const { return _path.empty(); }
    // In em units; descent is negative.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }
    float Advance(char32_t codepoint) const;
    bool HasGlyph(char32_t codepoint) const;
    GlyphBox Box(char32_t codepoint) const;

private:
    FontFace() = default;
    int GlyphIndex(char32_t codepoint) const;

    std::string _path;
    // The file's bytes, mapped read-only where possible: text reads a few tables of a font of megabytes, so the
    // rest is never paged in.
    std::shared_ptr<const void> _storage;
    std::span<const std::uint8_t> _data;
    float _unitsPerEm = 1;
    float _ascent = 0.93f, _descent = -0.24f, _lineGap = 0.0f;
    int _numHMetrics = 0, _numGlyphs = 0;
    std::uint32_t _hmtx = 0, _loca = 0, _glyf = 0, _cmap = 0;
    int _cmapFormat = 0;
    bool _longLoca = false;
};

// The game's font: the first loadable path of data/fonts/fonts.json ("default": [paths]), DejaVu Sans unless
// configured. A missing font is logged once and text measures with the builtin metrics (drawn as boxes).
class Fonts {
public:
    static std::shared_ptr<FontFace> Default();
    // Replaces the configured paths (empty: back to the data file); the next Default() reloads.
    static void SetDefaultPaths(std::vector<std::string> paths);
    static void Reset();
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8Codepoints(std::string_view text);
std::string EncodeUtf8Codepoints(std::u32string_view text);

}  // namespace Platform
