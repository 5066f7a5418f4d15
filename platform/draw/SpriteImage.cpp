/*
 * Maps a pixel region of a texture to the units it covers around its pivot and to the uv
 * coordinates that sample it.
 */
#include "platform/draw/SpriteImage.h"

#include <algorithm>

#include "platform/draw/TextureImage.h"

namespace Platform {

// A scale of zero or below becomes 1, since UnitSize divides by it.
SpriteImage::SpriteImage(std::shared_ptr<TextureImage> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                         SliceBorder border)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f),
      _border(border) {
    if (_texture) _name = _texture->Name();
}

std::shared_ptr<SpriteImage> SpriteImage::Create(std::shared_ptr<TextureImage> texture, Vec2 pivot, float pixelsPerUnit,
                                                 SliceBorder border) {
    // Measured before the texture pointer is moved into the new sprite, which leaves it empty.
    Rect rect = texture ? Rect(0, 0, float(texture->Width()), float(texture->Height())) : Rect();
    return std::make_shared<SpriteImage>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

Rect SpriteImage::LocalRect() const {
    const Vec2 size = UnitSize();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// In a picture 100 high, a region covering the bottom 25 rows gets v 0.75 and height 0.25.
Rect SpriteImage::UvRect() const {
    if (!_texture) return {0, 0, 1, 1};
    const float w = float(_texture->Width());
    const float h = float(_texture->Height());
    // The region is given bottom-up; uv rows count from the top.
    return {_rect.x / w, (h - _rect.yMax()) / h, _rect.width / w, _rect.height / h};
}

}  // namespace Platform
