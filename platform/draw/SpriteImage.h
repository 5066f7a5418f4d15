// A picture region with a pivot and a pixels-per-unit scale: what sprites draw. Made from a TextureImage
// (generated art, painted masks, read-back targets). Shared by every drawer that shows it.
#pragma once

#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vec.h"

namespace Platform {

class TextureImage;

// Slice borders in pixels of the region (left, bottom, right, top).
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class SpriteImage {
public:
    SpriteImage() = default;
    // `rect` in pixels with (0, 0) at the picture's bottom-left; `pivot` normalised in the rect.
    SpriteImage(std::shared_ptr<TextureImage> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                SliceBorder border = {});
    // The whole picture.
    static std::shared_ptr<SpriteImage> Create(std::shared_ptr<TextureImage> texture, Vec2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = 1.0f, SliceBorder border = {});

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<TextureImage>& Texture() const { return _texture; }
    const Rect& PixelRect() const { return _rect; }
    const Vec2& Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    const SliceBorder& Border() const { return _border; }
    bool IsPlaceholder() const { return _placeholder; }
    void MarkPlaceholder() { _placeholder = true; }

    // Size in world units at scale 1.
    Vec2 UnitSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    // Local rectangle (units) the picture covers around its pivot.
    Rect LocalRect() const;
    // Normalised texture coordinates of the region: u right, v down from the picture's top row.
    Rect UvRect() const;

private:
    std::string _name;
    std::shared_ptr<TextureImage> _texture;
    Rect _rect;
    Vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 1.0f;
    SliceBorder _border;
    bool _placeholder = false;
};

}  // namespace Platform
