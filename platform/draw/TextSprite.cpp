/*
 * Draws short, unwrapped text with an optional vertical gradient. It shares LayoutText and
 * EmitGlyphs with TextLabel but passes no box and no effects. The cached layout is in ems and
 * depends on the text, anchor and character limit alone, so size and colour can change without a
 * rebuild.
 */
#include "platform/draw/TextSprite.h"

#include "platform/draw/DrawMaterial.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

TextSprite::TextSprite() : _font(Fonts::Default()) {}
TextSprite::~TextSprite() = default;

void TextSprite::SetText(std::string_view text) {
    if (_text == text) return;
    _text = std::string(text);
    _dirty = true;
}

const TextLayoutResult& TextSprite::Layout() const {
    if (!_dirty) return _layout;
    std::u32string chars = DecodeUtf8Codepoints(_text);
    // The cut is made on decoded code points, so it cannot split a multi-byte UTF-8 character.
    if (_maxChars > 0 && int(chars.size()) > _maxChars) chars.resize(_maxChars);
    TextLayoutOptions o;
    // Takes the anchor as row * 3 + column, with row 0 at the bottom: 7 gives column 1 (Center)
    // and row 2 (Top).
    const int a = static_cast<int>(_anchor);
    o.horizontal = a % 3 == 0 ? TextHAlign::Left : a % 3 == 1 ? TextHAlign::Center : TextHAlign::Right;
    // A lower anchor puts the block's bottom on the node, an upper one its top.
    o.vertical = a / 3 == 0 ? TextVAlign::Bottom : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Top;
    // Tags are not parsed here; a '<' is drawn as typed.
    o.richText = false;
    _layout = LayoutText(EncodeUtf8Codepoints(chars), *_font, o);
    _dirty = false;
    return _layout;
}

float TextSprite::TextWidth() const {
    return Layout().width * _characterSize;
}

Rect TextSprite::LocalRect() const {
    const Rect& b = Layout().bounds;
    return {b.x * _characterSize, b.y * _characterSize, b.width * _characterSize, b.height * _characterSize};
}

void TextSprite::Draw(DrawContext& ctx) {
    if (_text.empty()) return;
    const TextLayoutResult& l = Layout();
    DrawItem& item = ctx.Begin(*this, "TextSprite");
    item.text = EncodeUtf8Codepoints(l.characters);
    const ColorRgba materialTint = SharedMaterial() ? SharedMaterial()->Color() : ColorRgba::White;
    item.color = _color * materialTint;
    EmitGlyphs(item, Affine2::Of(Node()), l, *_font, _characterSize, _color * materialTint,
               (_useGradient ? _color2 : _color) * materialTint, nullptr);
}

void TextSprite::Configure(const Json& d) {
    DrawComponent::Configure(d);
    if (d.contains("text")) SetText(ReadField<std::string>(d, "text", ""));
    _color = ReadColorField(d, "color", _color);
    _color2 = ReadColorField(d, "color2", _color2);
    _useGradient = ReadField<bool>(d, "useGradient", _useGradient);
    _characterSize = ReadField<float>(d, "characterSize", _characterSize);
    // ParsePivot takes text, so a numeric anchor is turned into its digits first.
    if (d.contains("anchor"))
        _anchor = ParsePivot(d["anchor"].is_number() ? std::to_string(d["anchor"].get<int>())
                                                     : ReadField<std::string>(d, "anchor", ""));
    _maxChars = ReadField<int>(d, "maxChars", _maxChars);
    // The anchor and limit were written without their setters, so the layout must be marked stale
    // here.
    _dirty = true;
}

std::unique_ptr<SceneComponent> TextSprite::CloneComponent() const {
    return std::make_unique<TextSprite>(*this);
}

}  // namespace Platform
