// A plain sprite drawer: one SpriteImage with colour, flips, sorting order and a simple, sliced or tiled
// draw size. Backgrounds, dimmers, masks' pictures and painted images use it; owned by its scene object.
#pragma once

#include <memory>
#include <string_view>

#include "platform/draw/DrawComponent.h"
#include "platform/math/Color.h"

namespace Platform {

class SpriteImage;

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteDrawer : public DrawComponent {
    PLATFORM_TYPE(SpriteDrawer, DrawComponent, "Platform.SpriteDrawer")

public:
    const std::shared_ptr<SpriteImage>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<SpriteImage> sprite);
    // From the sprite catalogue; a missing name draws the placeholder (logged once).
    void SetSprite(std::string_view catalogueName);

    ColorRgba Color() const { return _color; }
    void SetColor(ColorRgba color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }

    SpriteDrawMode DrawMode() const { return _mode; }
    void SetDrawMode(SpriteDrawMode mode);
    // The drawn size in sliced and tiled modes (units); simple mode reports the picture's own size.
    Vec2 Size() const;
    void SetSize(Vec2 size) { _size = size; }

    Rect LocalRect() const override;
    void Draw(DrawContext& context) override;
    std::unique_ptr<SceneComponent> CloneComponent() const override;
    // Reads "sprite" (catalogue name), "color", "flipX", "flipY", "drawMode", "size", "sortingOrder".
    void Configure(const Json& description) override;

private:
    std::shared_ptr<SpriteImage> _sprite;
    ColorRgba _color = ColorRgba::White;
    bool _flipX = false;
    bool _flipY = false;
    SpriteDrawMode _mode = SpriteDrawMode::Simple;
    Vec2 _size{1, 1};
};

}  // namespace Platform
