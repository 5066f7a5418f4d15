/*
 * Turns a picture's alpha channel into rectangles and hands them to the draw context as the area
 * of a mask. Draw asks LocalAreas, which runs OpaqueRects over the sprite's pixel region, scales
 * the result to units and keeps it until the texture or its version changes. With no sprite or no
 * texture, a rectangle of the set size centred on the node is used.
 */
#include "platform/draw/SpriteClipMask.h"

#include <algorithm>
#include <map>

#include "platform/draw/JsonFields.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

std::vector<Rect> OpaqueRects(const TextureImage& t, const Rect& region, float cutoff, int limit) {
    const int x0 = std::clamp(int(region.x), 0, t.Width()), x1 = std::clamp(int(region.xMax()), 0, t.Width());
    const int y0 = std::clamp(int(region.y), 0, t.Height()), y1 = std::clamp(int(region.yMax()), 0, t.Height());
    // The product is truncated, so a cutoff of 0.5 gives 127 and alpha 128 is the first to count
    // as opaque; a cutoff of 1 gives 255, which no pixel exceeds.
    const auto threshold = static_cast<std::uint32_t>(std::clamp(cutoff, 0.0f, 1.0f) * 255.0f);
    std::vector<Rect> done;
    // Open rectangles keyed by their run (start, end); a run that continues on the next row grows upward.
    std::map<std::pair<int, int>, Rect> open;
    for (int y = y0; y < y1; ++y) {
        std::map<std::pair<int, int>, Rect> next;
        // Rectangles run upwards while RawAt counts rows from the top: in a picture 10 high, y 0
        // reads row 9.
        const int row = t.Height() - 1 - y;
        for (int x = x0; x < x1;) {
            if ((t.RawAt(x, row) >> 24) <= threshold) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < x1 && (t.RawAt(x, row) >> 24) > threshold) ++x;
            const auto key = std::make_pair(start, x);
            if (auto it = open.find(key); it != open.end()) {
                Rect r = it->second;
                r.height += 1;
                next.emplace(key, r);
                open.erase(it);
            } else {
                next.emplace(key, Rect(float(start - x0), float(y - y0), float(x - start), 1));
            }
        }
        // Runs left in open had no exact match on this row, so they are finished; a run that
        // widens from 3-7 to 3-8 closes one rectangle and starts another.
        for (auto& [k, r] : open) done.push_back(r);
        open = std::move(next);
        if (int(done.size() + open.size()) > limit) {
            return {Rect(0, 0, float(x1 - x0), float(y1 - y0))};
        }
    }
    for (auto& [k, r] : open) done.push_back(r);
    return done;
}

void SpriteClipMask::SetSprite(std::shared_ptr<SpriteImage> sprite) {
    _sprite = std::move(sprite);
    // The cache check compares the texture but not the region, so without this a sprite cut from
    // another part of the same texture would keep the old areas.
    _cacheTexture = nullptr;
}

void SpriteClipMask::SetSprite(std::string_view catalogueName) {
    SetSprite(SpriteCatalogue::Instance().FindOrPlaceholder(catalogueName));
}

const std::vector<Rect>& SpriteClipMask::LocalAreas() const {
    if (!_sprite || !_sprite->Texture()) {
        _areas = {Rect(-_size.x * 0.5f, -_size.y * 0.5f, _size.x, _size.y)};
        return _areas;
    }
    const TextureImage& t = *_sprite->Texture();
    if (_cacheTexture == &t && _cacheVersion == t.Version()) return _areas;
    const Rect px = _sprite->PixelRect();
    const Rect local = _sprite->LocalRect();
    const float k = 1.0f / _sprite->PixelsPerUnit();
    _areas.clear();
    // OpaqueRects measures from the region's corner, so each rectangle is scaled and then moved by
    // the local corner: at 100 pixels per unit, 50 pixels become 0.5 units.
    for (const Rect& r : OpaqueRects(t, px, _cutoff))
        _areas.push_back(Rect(local.x + r.x * k, local.y + r.y * k, r.width * k, r.height * k));
    _cacheTexture = &t;
    _cacheVersion = t.Version();
    return _areas;
}

Rect SpriteClipMask::LocalRect() const {
    if (_sprite) return _sprite->LocalRect();
    return Rect(-_size.x * 0.5f, -_size.y * 0.5f, _size.x, _size.y);
}

void SpriteClipMask::Draw(DrawContext& ctx) {
    const Affine2 p = Affine2::Of(Node());
    for (const Rect& r : LocalAreas()) ctx.AddMaskArea(p.Bound(r));
}

void SpriteClipMask::Configure(const Json& d) {
    DrawComponent::Configure(d);
    _size = ReadVec2Field(d, "size", _size);
    _cutoff = ReadField<float>(d, "alphaCutoff", _cutoff);
    if (d.contains("sprite")) SetSprite(std::string_view(ReadField<std::string>(d, "sprite", "")));
}

std::unique_ptr<SceneComponent> SpriteClipMask::CloneComponent() const {
    return std::make_unique<SpriteClipMask>(*this);
}

}  // namespace Platform
