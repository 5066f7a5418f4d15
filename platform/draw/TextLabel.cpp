/*
 * Turns a string and its style settings into glyphs placed in world space. Layout() keeps a cached
 * result in em units, and an em is the effective font size divided by kPointsPerUnit. Setters that
 * affect layout only mark the cache dirty; the measures, the character queries and Draw rebuild it
 * on demand. Colour and per-character effects stay outside the cache and are applied in
 * EmitGlyphs, so animating them costs no new layout.
 */
#include "platform/draw/TextLabel.h"

#include <algorithm>

#include "platform/draw/DrawMaterial.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/JsonFields.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Reads the enum as a 3x3 grid, column from i % 3 and row from i / 3: BottomLeft is 6, giving
// column 0 (Left) and row 2 (Bottom). Reordering TextAlignment breaks this.
TextLayoutOptions OptionsFor(TextAlignment a) {
    TextLayoutOptions o;
    const int i = static_cast<int>(a);
    o.horizontal = i % 3 == 0 ? TextHAlign::Left : i % 3 == 1 ? TextHAlign::Center : TextHAlign::Right;
    o.vertical = i / 3 == 0 ? TextVAlign::Top : i / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    o.color = ColorRgba::White;
    return o;
}

}  // namespace

// The matched index is cast straight to the enum, so this table must keep the order of
// TextAlignment. Matching is case-sensitive.
TextAlignment ParseTextAlignment(std::string_view name, TextAlignment fallback) {
    static const char* names[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                  "Right",   "BottomLeft", "Bottom",   "BottomRight"};
    for (int i = 0; i < 9; ++i)
        if (name == names[i]) return static_cast<TextAlignment>(i);
    return fallback;
}

// Appends to item.glyphs without clearing it. `effects` may be null or shorter than the text;
// characters beyond its end get the neutral effect.
void EmitGlyphs(DrawItem& item, const Affine2& p, const TextLayoutResult& layout, const FontFace& font, float em,
                ColorRgba tint, ColorRgba bottomTint, const std::vector<GlyphEffect>* effects) {
    const float capCentre = font.Ascent() * 0.35f;
    for (const LaidGlyph& g : layout.glyphs) {
        if (!g.visible) continue;
        GlyphEffect fx;
        if (effects && g.characterIndex < int(effects->size())) fx = (*effects)[g.characterIndex];
        if (fx.scale == 0 || fx.alpha <= 0) continue;
        // Scale about the glyph's middle so growing letters stay in place.
        const Vec2 centre{g.pen.x + g.advance * 0.5f, g.pen.y + capCentre};
        // With pen 2, advance 1 and scale 2, the centre is 2.5 and the pen moves to 1.5, so the
        // glyph spans 1.5 to 3.5 around the same middle.
        const Vec2 pen = centre + (g.pen - centre) * fx.scale;
        auto colour = [&](ColorRgba base) {
            // A colour tag replaces the tint's RGB but still takes its alpha, so fading the label
            // also fades tagged words.
            ColorRgba c = g.tagged ? ColorRgba(g.color.r, g.color.g, g.color.b, g.color.a * base.a)
                                   : ColorRgba(base.r, base.g, base.b, base.a * g.color.a);
            c.a *= fx.alpha;
            return c;
        };
        DrawGlyph d;
        d.codepoint = g.codepoint;
        // The offset is in local units, so it is added after the em scaling but before the node
        // transform.
        d.origin = p(pen * em + fx.offset);
        d.emRight = p.ex * (em * fx.scale);
        d.emUp = p.ey * (em * fx.scale);
        d.colorTop = colour(tint);
        d.colorBottom = colour(bottomTint);
        d.advance = g.advance;
        item.glyphs.push_back(d);
    }
    item.fontPath = font.Path();
    const Rect local(layout.bounds.x * em, layout.bounds.y * em, layout.bounds.width * em, layout.bounds.height * em);
    item.worldRect = p.Bound(local);
}

TextLabel::TextLabel() : _font(Fonts::Default()) {}
TextLabel::~TextLabel() = default;

// Effects are kept by index when the text changes; call ResetCharacterEffects if they should not
// carry over.
void TextLabel::SetText(std::string_view text) {
    if (_text == text) return;
    _text = std::string(text);
    Invalidate();
}

void TextLabel::SetFontSize(float size) {
    _fontSize = std::max(0.0f, size);
    Invalidate();
}

// Rebuilds when something was invalidated or the effective size changed, since the box in ems
// depends on the size. The reference points at the cache, so a later rebuild changes what it
// shows.
const TextLayoutResult& TextLabel::Layout() const {
    const float size = EffectiveFontSize();
    if (!_dirty && _layoutSize == size) return _layout;
    // The floor keeps the box divisions below away from zero. At size 40 an em is 4 units, so a
    // box 20 wide becomes 5 em.
    const float em = std::max(size, 1e-3f) / kPointsPerUnit;
    TextLayoutOptions o = OptionsFor(_alignment);
    o.boxWidth = _box.x / em;
    o.boxHeight = _box.y / em;
    o.wordWrap = _wordWrap;
    o.richText = _rich;
    _layout = LayoutText(_text, *_font, o);
    _layoutSize = size;
    _dirty = false;
    return _layout;
}

// Solves for the size at which the widest unwrapped line fills the box: 5 em in a 20 unit box
// gives 20 / 5 * 10 = 40. The clamp can leave text wider than the box, and needs _fontSizeMin not
// above _fontSizeMax. Must not call Layout(), which calls this.
float TextLabel::EffectiveFontSize() const {
    if (!_autoSizing) return _fontSize;
    if (_box.x <= 0) return _fontSizeMax;
    if (_measureDirty) {
        TextLayoutOptions o = OptionsFor(_alignment);
        o.richText = _rich;
        _measuredWidth = LayoutText(_text, *_font, o).width;  // em units, unwrapped
        _measureDirty = false;
    }
    if (_measuredWidth <= 0) return _fontSizeMax;
    return std::clamp(_box.x / _measuredWidth * kPointsPerUnit, _fontSizeMin, _fontSizeMax);
}

float TextLabel::TextWidth() const {
    return Layout().width * EffectiveFontSize() / kPointsPerUnit;
}
float TextLabel::TextHeight() const {
    return Layout().height * EffectiveFontSize() / kPointsPerUnit;
}

Rect TextLabel::TextBounds() const {
    const Rect& b = Layout().bounds;
    const float em = EffectiveFontSize() / kPointsPerUnit;
    return {b.x * em, b.y * em, b.width * em, b.height * em};
}

int TextLabel::CharacterCount() const {
    return static_cast<int>(Layout().characters.size());
}
std::u32string TextLabel::Characters() const {
    return Layout().characters;
}

// Grows the list with neutral entries up to the index. Callers check the range first, and a later
// growth invalidates the reference.
GlyphEffect& TextLabel::EffectAt(int index) {
    if (int(_effects.size()) <= index) _effects.resize(index + 1);
    return _effects[index];
}

void TextLabel::SetCharacterScale(int index, float scale) {
    if (index >= 0 && index < CharacterCount()) EffectAt(index).scale = scale;
}
void TextLabel::SetCharacterOffset(int index, Vec2 offset) {
    if (index >= 0 && index < CharacterCount()) EffectAt(index).offset = offset;
}
void TextLabel::SetCharacterAlpha(int index, float alpha) {
    if (index >= 0 && index < CharacterCount()) EffectAt(index).alpha = alpha;
}
float TextLabel::CharacterScale(int index) const {
    return index >= 0 && index < int(_effects.size()) ? _effects[index].scale : 1.0f;
}
Vec2 TextLabel::CharacterOffset(int index) const {
    return index >= 0 && index < int(_effects.size()) ? _effects[index].offset : Vec2{};
}
float TextLabel::CharacterAlpha(int index) const {
    return index >= 0 && index < int(_effects.size()) ? _effects[index].alpha : 1.0f;
}
void TextLabel::ResetCharacterEffects() {
    _effects.clear();
}

// Glyphs are in character order, one per character, so the index serves for both. Only the offset
// is added; the scale's shift of the pen is left out.
Vec2 TextLabel::CharacterPosition(int index) const {
    const auto& l = Layout();
    if (index < 0 || index >= int(l.glyphs.size())) return {};
    const float em = EffectiveFontSize() / kPointsPerUnit;
    return l.glyphs[index].pen * em + CharacterOffset(index);
}

void TextLabel::Draw(DrawContext& ctx) {
    if (_text.empty()) return;
    const TextLayoutResult& l = Layout();
    DrawItem& item = ctx.Begin(*this, "TextLabel");
    item.text = EncodeUtf8Codepoints(l.characters);
    const ColorRgba tint = SharedMaterial() ? _color * SharedMaterial()->Color() : _color;
    item.color = tint;
    EmitGlyphs(item, Affine2::Of(Node()), l, *_font, EffectiveFontSize() / kPointsPerUnit, tint, tint, &_effects);
}

// Each read falls back to the current value, so a partial description changes only what it names.
// Fields are written past their setters, hence the Invalidate at the end.
void TextLabel::Configure(const Json& d) {
    DrawComponent::Configure(d);
    if (d.contains("text")) SetText(ReadField<std::string>(d, "text", ""));
    _color = ReadColorField(d, "color", _color);
    _fontSize = ReadField<float>(d, "fontSize", _fontSize);
    _fontSizeMax = ReadField<float>(d, "fontSizeMax", _fontSizeMax);
    _fontSizeMin = ReadField<float>(d, "fontSizeMin", _fontSizeMin);
    _autoSizing = ReadField<bool>(d, "autoSizing", _autoSizing);
    _alignment = ParseTextAlignment(ReadField<std::string>(d, "alignment", ""), _alignment);
    _box = ReadVec2Field(d, "box", _box);
    _wordWrap = ReadField<bool>(d, "wordWrap", _wordWrap);
    _rich = ReadField<bool>(d, "richText", _rich);
    _rtl = ReadField<bool>(d, "rtl", _rtl);
    Invalidate();
}

std::unique_ptr<SceneComponent> TextLabel::CloneComponent() const {
    return std::make_unique<TextLabel>(*this);
}

}  // namespace Platform
