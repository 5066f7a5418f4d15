// Lays out a line or block of text in em units: rich colour tags, line breaks, word wrap and alignment.
// Stateless; TextLabel and TextSprite call it and scale the result to world units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

class FontFace;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
    TextHAlign horizontal = TextHAlign::Center;
    TextVAlign vertical = TextVAlign::Middle;
    // The box the text is aligned in, centred on the origin, in em units; 0 aligns on the origin itself.
    float boxWidth = 0;
    float boxHeight = 0;
    bool wordWrap = false;  // needs a box width
    bool richText = true;   // <color=#RRGGBB>...</color>, <alpha=#AA>; other known tags are dropped
    float lineSpacing = 1.0f;
    ColorRgba color = ColorRgba::White;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    int characterIndex = 0;  // index among the characters left after removing tags
    int line = 0;
    Vec2 pen;  // baseline start, em units
    float advance = 0;
    ColorRgba color;      // from rich tags; the base colour otherwise (alpha tags included)
    bool tagged = false;  // inside a colour tag
    bool visible = true;  // false for spaces and line breaks
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;  // every character, in text order
    std::u32string characters;      // the text without tags
    std::vector<float> lineWidths;
    float width = 0;   // widest line
    float height = 0;  // line count x line height
    Rect bounds;       // the lines' area, em units, y up
};

TextLayoutResult LayoutText(std::string_view utf8, const FontFace& font, const TextLayoutOptions& options);

// The text with rich tags removed (what the player reads).
std::string StripRichTags(std::string_view utf8);

}  // namespace Platform
