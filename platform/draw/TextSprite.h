// The sprite toolkit's text: a short line (goal counters, dialog captions, cursor glyph) with a colour, an
// optional top-to-bottom gradient and an anchor. Owned by its scene object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLayout.h"
#include "platform/math/Color.h"
#include "platform/ui/SpritePivot.h"

namespace Platform {

class FontFace;

class TextSprite : public DrawComponent {
    PLATFORM_TYPE(TextSprite, DrawComponent, "Platform.TextSprite")

public:
    TextSprite();
    ~TextSprite() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    ColorRgba Color() const { return _color; }
    void SetColor(ColorRgba color) { _color = color; }
    // With the gradient on, glyphs fade from Color at the top to Color2 at the bottom.
    ColorRgba Color2() const { return _color2; }
    void SetColor2(ColorRgba color) { _color2 = color; }
    bool UseGradient() const { return _useGradient; }
    void SetUseGradient(bool on) { _useGradient = on; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) {
        _color.a = alpha;
        _color2.a = alpha;
    }

    // Em height in world units at node scale 1.
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }
    // The text block's point that sits on the node.
    SpritePivot Anchor() const { return _anchor; }
    void SetAnchor(SpritePivot anchor) {
        _anchor = anchor;
        _dirty = true;
    }
    // Longer text is cut to this many characters; 0 means no limit.
    int MaxChars() const { return _maxChars; }
    void SetMaxChars(int count) {
        _maxChars = count;
        _dirty = true;
    }

    float TextWidth() const;
    Rect LocalRect() const override;

    void Draw(DrawContext& context) override;
    std::unique_ptr<SceneComponent> CloneComponent() const override;
    // Reads "text", "color", "color2", "useGradient", "characterSize", "anchor", "maxChars", "sortingOrder".
    void Configure(const Json& description) override;

private:
    const TextLayoutResult& Layout() const;

    std::string _text;
    ColorRgba _color = ColorRgba::White;
    ColorRgba _color2 = ColorRgba::White;
    bool _useGradient = false;
    float _characterSize = 40;
    SpritePivot _anchor = SpritePivot::MiddleCenter;
    int _maxChars = 0;
    std::shared_ptr<FontFace> _font;
    mutable bool _dirty = true;
    mutable TextLayoutResult _layout;
};

}  // namespace Platform
