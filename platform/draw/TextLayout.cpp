/*
 * Converts tagged text into positioned glyphs in em units, y up. ParseRich first strips the tags
 * and gives each remaining character a colour; LayoutText then splits the characters into lines of
 * indices, measures the lines, and places them against the box or the origin. Those indices tie
 * glyphs back to the tag-free text throughout. No state is kept between calls.
 */
#include "platform/draw/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/draw/FontFace.h"

namespace Platform {
namespace {

struct Styled {
    char32_t c;
    ColorRgba color;
    bool tagged;
};

// Yields one byte per code point, with '?' for non-ASCII, so an offset found in the lowered tag
// also fits the original body.
std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out += (c < 128) ? char(std::tolower(int(c))) : '?';
    return out;
}

// Dropping quotes as well as spaces lets a tag value be written as "#FF0000" or bare.
std::u32string_view Trim(std::u32string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"')) s.remove_suffix(1);
    return s;
}

// Splits rich tags from characters. Unknown tags stay as written.
std::vector<Styled> ParseRich(std::u32string_view text, ColorRgba base, bool rich) {
    std::vector<Styled> out;
    // The bottom entry is the base colour and is never popped, so back() is always valid. Colours
    // nest through this stack; alpha is a single value, and /alpha goes straight back to the base.
    std::vector<ColorRgba> colors{base};
    float alpha = base.a;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (rich && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::u32string_view::npos) {
                const auto body = text.substr(i + 1, close - i - 1);
                const std::string tag = Lower(body);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    auto value = EncodeUtf8Codepoints(Trim(body.substr(6)));
                    // Pushes whatever the value holds, so the matching /color has an entry to pop.
                    colors.push_back(ColorRgba::FromHex(value, colors.back()));
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("alpha=", 0) == 0) {
                    auto value = EncodeUtf8Codepoints(Trim(body.substr(6)));
                    if (!value.empty() && value[0] == '#') value.erase(0, 1);
                    int parsed = 0;
                    const auto res = std::from_chars(value.data(), value.data() + value.size(), parsed, 16);
                    // "#80" parses to 128, about 0.5. A value that is not two fully parsed
                    // characters keeps the current alpha, yet the tag is still removed.
                    if (value.size() == 2 && res.ec == std::errc() && res.ptr == value.data() + 2)
                        alpha = parsed / 255.0f;
                } else if (tag == "/alpha") {
                    alpha = base.a;
                } else {
                    static const char* dropped[] = {"b",     "/b",  "i",    "/i",  "u",    "/u",   "s",    "/s",
                                                    "/size", "sup", "/sup", "sub", "/sub", "nobr", "/nobr"};
                    known =
                        std::any_of(std::begin(dropped), std::end(dropped), [&](const char* t) { return tag == t; }) ||
                        tag.rfind("size=", 0) == 0;
                }
                // Jumps to '>' and lets the loop step past it. For an unknown tag only the '<' is
                // emitted here, and scanning resumes at the next character.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        ColorRgba c = colors.back();
        // `alpha` already starts from the base alpha, so outside colour tags it is used alone;
        // multiplying would count the base twice.
        c.a = colors.size() > 1 ? c.a * alpha : alpha;
        out.push_back({text[i], c, colors.size() > 1});
    }
    return out;
}

bool IsBreak(char32_t c) {
    return c == '\n';
}
// U+3000 is the ideographic space, which gives CJK text a place to wrap.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

}  // namespace

std::string StripRichTags(std::string_view utf8) {
    std::u32string out;
    for (const auto& s : ParseRich(DecodeUtf8Codepoints(utf8), ColorRgba::White, true)) out += s.c;
    return EncodeUtf8Codepoints(out);
}

// There is one glyph per character, spaces and breaks included. Empty text still yields one line,
// with zero width and a full line height.
TextLayoutResult LayoutText(std::string_view utf8, const FontFace& font, const TextLayoutOptions& o) {
    TextLayoutResult r;
    const auto styled = ParseRich(DecodeUtf8Codepoints(utf8), o.color, o.richText);
    for (const auto& s : styled) r.characters += s.c;

    // Break into lines: explicit breaks, then word wrap at spaces when the box is too narrow.
    std::vector<std::vector<int>> lines(1);
    std::vector<float> widths(1, 0.0f);
    const bool wrap = o.wordWrap && o.boxWidth > 0;
    int lastSpace = -1;  // index into the current line of the last space
    for (int i = 0; i < int(styled.size()); ++i) {
        const char32_t c = styled[i].c;
        if (IsBreak(c)) {
            // The break stays on the line it ends, so it keeps a glyph of its own; a trailing
            // break opens one more, empty line.
            lines.back().push_back(i);
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = -1;
            continue;
        }
        const float adv = font.Advance(c);
        // Spaces never start a new line, they hang past the edge. The non-empty test lets a glyph
        // wider than the box stand alone instead of leaving a blank line before it.
        if (wrap && !IsSpace(c) && widths.back() + adv > o.boxWidth && !lines.back().empty()) {
            std::vector<int> carry;
            if (lastSpace >= 0) {
                // Moves the unfinished word down. With a box of 5 and advances of 1, "ab cdef"
                // overflows at 'e': "ab " stays and "cd" is carried, so the new line starts at
                // width 2. Without a space the line breaks inside the word.
                carry.assign(lines.back().begin() + lastSpace + 1, lines.back().end());
                lines.back().resize(lastSpace + 1);
            }
            lines.emplace_back(std::move(carry));
            widths.push_back(0);
            lastSpace = -1;
            for (int k : lines.back()) widths.back() += font.Advance(styled[k].c);
        }
        if (IsSpace(c)) lastSpace = int(lines.back().size());
        lines.back().push_back(i);
        widths.back() += adv;
    }
    // Trailing spaces of wrapped lines do not count toward alignment.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // `trimmed` remembers the width up to the last non-space. Without wrapping, trailing
        // spaces do count.
        float w = 0, trimmed = 0;
        for (int k : lines[l]) {
            if (IsBreak(styled[k].c)) continue;
            w += font.Advance(styled[k].c);
            if (!IsSpace(styled[k].c)) trimmed = w;
        }
        widths[l] = wrap ? trimmed : w;
    }

    const float lineHeight = font.LineHeight() * o.lineSpacing;
    const float blockHeight = lineHeight * float(lines.size());
    float top;
    // `top` is the y of the block's upper edge. For Bottom with a box 4 high and a block of 2, it
    // is -2 + 2 = 0, so the block ends at -2, the box's lower edge. Middle needs no box height
    // because the box is centred on the origin.
    switch (o.vertical) {
        case TextVAlign::Top:
            top = o.boxHeight > 0 ? o.boxHeight * 0.5f : 0.0f;
            break;
        case TextVAlign::Bottom:
            top = (o.boxHeight > 0 ? -o.boxHeight * 0.5f : 0.0f) + blockHeight;
            break;
        default:
            top = blockHeight * 0.5f;
            break;
    }

    float minX = 1e9f, maxX = -1e9f;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float x;
        const float half = o.boxWidth * 0.5f;
        switch (o.horizontal) {
            case TextHAlign::Left:
                x = o.boxWidth > 0 ? -half : 0.0f;
                break;
            case TextHAlign::Right:
                x = (o.boxWidth > 0 ? half : 0.0f) - widths[l];
                break;
            default:
                x = -widths[l] * 0.5f;
                break;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + widths[l]);
        // The first baseline lies one ascent below the top, and each further line one line height
        // lower.
        const float baseline = top - font.Ascent() - lineHeight * float(l);
        for (int k : lines[l]) {
            LaidGlyph g;
            g.codepoint = styled[k].c;
            g.characterIndex = k;
            g.line = int(l);
            g.pen = {x, baseline};
            g.advance = IsBreak(g.codepoint) ? 0 : font.Advance(g.codepoint);
            g.color = styled[k].color;
            g.tagged = styled[k].tagged;
            g.visible = !IsBreak(g.codepoint) && !IsSpace(g.codepoint);
            x += g.advance;
            r.glyphs.push_back(g);
        }
    }
    // TextLabel::CharacterPosition indexes this vector by character, so glyph i must be character
    // i.
    std::sort(r.glyphs.begin(), r.glyphs.end(),
              [](const LaidGlyph& a, const LaidGlyph& b) { return a.characterIndex < b.characterIndex; });
    r.lineWidths = widths;
    r.width = *std::max_element(widths.begin(), widths.end());
    r.height = blockHeight;
    r.bounds = Rect(minX, top - blockHeight, maxX - minX, blockHeight);
    return r;
}

}  // namespace Platform
