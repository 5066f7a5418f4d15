// A rich-text label: font size, colour and alpha, alignment in an optional box, the <color=#RRGGBB> tag,
// per-character scale/offset/alpha for effects, and measured width and bounds. Owned by its scene object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLayout.h"
#include "platform/math/Color.h"

namespace Platform {

class FontFace;

// Per-character effect of a label: scale about the glyph centre, offset in units, alpha factor.
struct GlyphEffect {
    float scale = 1;
    Vec2 offset;
    float alpha = 1;
};

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TextLabel : public DrawComponent {
    PLATFORM_TYPE(TextLabel, DrawComponent, "Platform.TextLabel")

public:
    // Ten points of font size are one world unit of em height at node scale 1.
    static constexpr float kPointsPerUnit = 10.0f;

    TextLabel();
    ~TextLabel() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);

    ColorRgba Color() const { return _color; }
    void SetColor(ColorRgba color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // With auto sizing the size shrinks from FontSizeMax toward FontSizeMin until the text fits the box width.
    bool AutoSizing() const { return _autoSizing; }
    void SetAutoSizing(bool on) {
        _autoSizing = on;
        Invalidate();
    }
    float FontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeMax(float size) {
        _fontSizeMax = size;
        Invalidate();
    }
    float FontSizeMin() const { return _fontSizeMin; }
    void SetFontSizeMin(float size) {
        _fontSizeMin = size;
        Invalidate();
    }

    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) {
        _alignment = alignment;
        Invalidate();
    }
    // The box the text aligns and wraps in, centred on the node (units); zero aligns on the node itself.
    Vec2 BoxSize() const { return _box; }
    void SetBoxSize(Vec2 size) {
        _box = size;
        Invalidate();
    }
    bool WordWrap() const { return _wordWrap; }
    void SetWordWrap(bool wrap) {
        _wordWrap = wrap;
        Invalidate();
    }
    bool RichText() const { return _rich; }
    void SetRichText(bool rich) {
        _rich = rich;
        Invalidate();
    }
    // Kept for right-to-left languages; layout here is always left to right.
    bool IsRightToLeft() const { return _rtl; }
    void SetRightToLeft(bool rtl) { _rtl = rtl; }

    // --- measures (local units, node scale not applied) ----------------------------------
    float EffectiveFontSize() const;
    float TextWidth() const;  // widest line
    float TextHeight() const;
    Rect TextBounds() const;  // the laid-out lines
    Rect LocalRect() const override { return TextBounds(); }
    // The text without tags, one entry per character (what per-character effects index).
    int CharacterCount() const;
    std::u32string Characters() const;

    // --- per-character effects (index into the characters; out of range is ignored) -------
    void SetCharacterScale(int index, float scale);
    void SetCharacterOffset(int index, Vec2 offsetUnits);
    void SetCharacterAlpha(int index, float alpha);
    float CharacterScale(int index) const;
    Vec2 CharacterOffset(int index) const;
    float CharacterAlpha(int index) const;
    void ResetCharacterEffects();
    // Local pen position (baseline start) of a character after effects; (0, 0) when out of range.
    Vec2 CharacterPosition(int index) const;

    void Draw(DrawContext& context) override;
    std::unique_ptr<SceneComponent> CloneComponent() const override;
    // Reads "text", "color", "fontSize", "fontSizeMax", "fontSizeMin", "autoSizing", "alignment" (TopLeft...),
    // "box" [w, h], "wordWrap", "richText", "rtl", "sortingOrder".
    void Configure(const Json& description) override;

private:
    void Invalidate() { _dirty = _measureDirty = true; }
    const TextLayoutResult& Layout() const;
    GlyphEffect& EffectAt(int index);

    std::string _text;
    ColorRgba _color = ColorRgba::White;
    float _fontSize = 36;
    float _fontSizeMax = 72;
    float _fontSizeMin = 10;
    bool _autoSizing = false;
    TextAlignment _alignment = TextAlignment::Center;
    Vec2 _box{0, 0};
    bool _wordWrap = false;
    bool _rich = true;
    bool _rtl = false;
    std::vector<GlyphEffect> _effects;
    std::shared_ptr<FontFace> _font;
    mutable bool _dirty = true;
    mutable float _layoutSize = 0;
    mutable bool _measureDirty = true;
    mutable float _measuredWidth = 0;
    mutable TextLayoutResult _layout;
};

// Glyph emission shared by the text components: `em` is the local em size in units; colours interpolate from
// `tint` at the top of each glyph to `bottomTint` at its bottom.
void EmitGlyphs(DrawItem& item, const Affine2& placement, const TextLayoutResult& layout, const FontFace& font,
                float em, ColorRgba tint, ColorRgba bottomTint, const std::vector<GlyphEffect>* effects);

TextAlignment ParseTextAlignment(std::string_view name, TextAlignment fallback);

}  // namespace Platform
