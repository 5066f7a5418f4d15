// A mask shape: drawers whose mask interaction is "inside" show only where an enabled mask is opaque,
// "outside" ones only where none is. The shape is a picture's opaque part (alpha above the cutoff) or a plain
// rectangle. Owned by its scene object; focus holes and the cell chooser use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/draw/DrawComponent.h"

namespace Platform {

class SpriteImage;

class SpriteClipMask : public DrawComponent {
    PLATFORM_TYPE(SpriteClipMask, DrawComponent, "Platform.SpriteClipMask")

public:
    const std::shared_ptr<SpriteImage>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<SpriteImage> sprite);
    void SetSprite(std::string_view catalogueName);
    // Without a sprite the mask is this rectangle around the node (units).
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }
    float AlphaCutoff() const { return _cutoff; }
    void SetAlphaCutoff(float cutoff) {
        _cutoff = cutoff;
        _cacheVersion = 0;
    }

    // The opaque parts as local rectangles (units); rebuilt when the picture changes (after its Apply).
    const std::vector<Rect>& LocalAreas() const;
    Rect LocalRect() const override;

    void Draw(DrawContext& context) override;
    std::unique_ptr<SceneComponent> CloneComponent() const override;
    // Reads "sprite" (catalogue name), "size", "alphaCutoff".
    void Configure(const Json& description) override;

private:
    std::shared_ptr<SpriteImage> _sprite;
    Vec2 _size{100, 100};
    float _cutoff = 0.5f;
    mutable std::vector<Rect> _areas;
    mutable const void* _cacheTexture = nullptr;
    mutable std::uint64_t _cacheVersion = 0;
};

// Opaque runs of a picture region merged into rectangles, in pixels of the region, y up. At most `limit`
// rectangles; beyond that the whole region is returned as one.
std::vector<Rect> OpaqueRects(const class TextureImage& texture, const Rect& pixelRect, float cutoff, int limit = 4096);

}  // namespace Platform
