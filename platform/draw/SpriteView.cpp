/*
 * Resolves a sprite name through a collection to a picture, then emits that picture's quads plain,
 * sliced, tiled or clipped. Changes of name or collection go through Resolve, except a bad id,
 * which installs the placeholder directly; Draw uses the picture already found. The view borrows
 * its collection as a raw pointer, so the collection must outlive it. JSON is read into Fields
 * first and applied second, which lets Prepare read once and apply to many views. The Emit
 * functions use no view state, so SpriteDrawer can share them.
 */
#include "platform/draw/SpriteView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextureImage.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

constexpr int kMaxTiles = 4096;  // a runaway size must not stall the frame

Rect AreaFor(Vec2 dims, SpritePivot anchor) {
    const Vec2 f = PivotFraction(anchor);
    return {-f.x * dims.x, -f.y * dims.y, dims.x, dims.y};
}

// An empty or unknown word yields `def`; ReadFields passes nullopt there, so such a word leaves
// the view's mode alone.
std::optional<SpriteViewMode> ParseMode(const std::string& m, std::optional<SpriteViewMode> def) {
    if (m == "simple") return SpriteViewMode::Simple;
    if (m == "sliced") return SpriteViewMode::Sliced;
    if (m == "tiled") return SpriteViewMode::Tiled;
    if (m == "clipped") return SpriteViewMode::Clipped;
    return def;
}

}  // namespace

// The caller chooses the uv rect, which is how clipped mode reuses this for a part of the picture.
void EmitSimple(DrawItem& item, const Affine2& p, const SpriteImage&, const Rect& local, const Rect& uv, ColorRgba c) {
    DrawContext::AddQuad(item, p, local, uv, c);
}

// Cuts area and uv rect into a 3 by 3 grid: corners keep their size, edges stretch one way and the
// centre both ways.
void EmitSliced(DrawItem& item, const Affine2& p, const SpriteImage& s, const Rect& area, ColorRgba c) {
    const SliceBorder& b = s.Border();
    const float ppu = s.PixelsPerUnit();
    float l = b.left / ppu, r = b.right / ppu, bo = b.bottom / ppu, t = b.top / ppu;
    // Borders shrink together when the area is smaller than they are.
    if (l + r > area.width && l + r > 0) {
        // Both sides take the same factor to keep their proportion: borders of 30 and 10 in a
        // width of 20 become 15 and 5.
        const float k = area.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > area.height && bo + t > 0) {
        const float k = area.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const Rect uv = s.UvRect();
    const Rect px = s.PixelRect();
    // Uv steps come from the unshrunk pixel borders, so a shrunken border still shows its whole
    // strip of the picture, only smaller.
    const float ul = uv.width * b.left / px.width, ur = uv.width * b.right / px.width;
    const float vb = uv.height * b.bottom / px.height, vt = uv.height * b.top / px.height;
    const float xs[4] = {area.xMin(), area.xMin() + l, area.xMax() - r, area.xMax()};
    const float ys[4] = {area.yMin(), area.yMin() + bo, area.yMax() - t, area.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + ul, uv.xMax() - ur, uv.xMax()};
    // v runs downwards: the local bottom row takes the uv rect's bottom.
    const float vs[4] = {uv.yMax(), uv.yMax() - vb, uv.yMin() + vt, uv.yMin()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Drops cells without extent, such as those of a zero border, or the middle column
            // once the side borders fill the width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            DrawContext::AddQuad(item, p, Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                                 Rect::MinMax({us[i], vs[j + 1]}, {us[i + 1], vs[j]}), c);
        }
    }
}

void EmitTiled(DrawItem& item, const Affine2& p, const SpriteImage& s, const Rect& area, Vec2 phase, ColorRgba c) {
    const Vec2 tile = s.UnitSize();
    // Besides having nothing to draw, a tile side of zero would keep the loops below from
    // advancing.
    if (tile.x <= 0 || tile.y <= 0 || area.width <= 0 || area.height <= 0) return;
    const Rect uv = s.UvRect();
    // Keeps only the fraction, in the range from 0 up to 1, so any scroll offset works: 2.25
    // becomes 0.25 and -0.25 becomes 0.75.
    const float px = phase.x - std::floor(phase.x), py = phase.y - std::floor(phase.y);
    int count = 0;
    // Tiles start one phase step to the left/below so the area stays covered while scrolling.
    for (float y = area.yMin() - py * tile.y; y < area.yMax() && count < kMaxTiles; y += tile.y) {
        // The cap is tested in both loops, so reaching it ends the whole fill; tiles skipped as
        // empty count towards it too.
        for (float x = area.xMin() - px * tile.x; x < area.xMax() && count < kMaxTiles; x += tile.x, ++count) {
            const float x0 = std::max(x, area.xMin()), x1 = std::min(x + tile.x, area.xMax());
            const float y0 = std::max(y, area.yMin()), y1 = std::min(y + tile.y, area.yMax());
            if (x1 <= x0 || y1 <= y0) continue;
            // Cut tiles sample only their visible part. A tile 10 wide starting at -53 in an area
            // that begins at -50 loses 3 units, so u starts 0.3 of the way across the uv rect.
            const float u0 = uv.xMin() + uv.width * (x0 - x) / tile.x, u1 = uv.xMin() + uv.width * (x1 - x) / tile.x;
            const float v0 = uv.yMax() - uv.height * (y0 - y) / tile.y, v1 = uv.yMax() - uv.height * (y1 - y) / tile.y;
            DrawContext::AddQuad(item, p, Rect::MinMax({x0, y0}, {x1, y1}), Rect::MinMax({u0, v1}, {u1, v0}), c);
        }
    }
}

void EmitShine(DrawContext& ctx, const DrawComponent& owner, const DrawMaterial& m, const Affine2& p,
               const SpriteImage& s, const Rect& local, float alpha) {
    if (!m.HasShine()) return;
    const float width = m.GetFloat("_ShineWidth");
    const float at = m.GetFloat("_ShineLocation");
    // Location and width are fractions of the sprite's width, cut off at its edges: location 0.1
    // with width 0.4 would span -0.1 to 0.3 and becomes 0 to 0.3. The bright middle then sits at
    // 0.15, the centre of what remains.
    const float x0 = std::max(0.0f, at - width * 0.5f), x1 = std::min(1.0f, at + width * 0.5f);
    if (x1 <= x0) return;
    DrawItem& band = ctx.Begin(owner, "Shine");
    band.texture = s.Texture();
    band.spriteName = s.Name();
    band.blend = BlendMode::Additive;
    const Rect uv = s.UvRect();
    const float mid = (x0 + x1) * 0.5f;
    const ColorRgba clear(1, 1, 1, 0), bright(1, 1, 1, 0.8f * alpha);
    // Emits the strip between fractions a and b with its uv cut to match, fading from ca to cb;
    // two strips make the band rise and then fall.
    auto piece = [&](float a, float b, ColorRgba ca, ColorRgba cb) {
        if (b <= a) return;
        const Rect l(local.x + local.width * a, local.y, local.width * (b - a), local.height);
        const Rect u(uv.x + uv.width * a, uv.y, uv.width * (b - a), uv.height);
        DrawContext::AddQuad(band, p, l, u, ca, cb, cb, ca);
    };
    piece(x0, mid, clear, bright);
    piece(mid, x1, bright, clear);
    band.color = bright;
}

void SpriteView::SetCollection(SpriteCollection* collection) {
    _collection = collection;
    // The name is kept across the switch and looked up again, so the same name can now show
    // another picture or the placeholder.
    Resolve();
}

void SpriteView::SetCollection(std::string_view collectionName) {
    auto* c = SpriteCatalogue::Instance().FindCollection(collectionName);
    if (!c) Log::WarningOnce("SpriteView: no sprite collection '" + std::string(collectionName) + "'");
    // A null result is passed on too, dropping the previous collection; if a name is set, Resolve
    // then searches the catalogue for it.
    SetCollection(c);
}

void SpriteView::SetSprite(std::string_view spriteName) {
    _spriteName = std::string(spriteName);
    Resolve();
}

void SpriteView::SetSprite(int spriteId) {
    if (_collection && spriteId >= 0 && spriteId < _collection->Count()) {
        // The id is turned into its name because Resolve works from names, and ids belong to one
        // collection.
        _spriteName = _collection->SpriteName(spriteId);
        Resolve();
        return;
    }
    Log::WarningOnce("SpriteView: sprite id " + std::to_string(spriteId) + " is not in collection '" +
                     (_collection ? _collection->Name() : std::string("(none)")) + "' (drawn as a placeholder)");
    // With the name cleared, Resolve would remove the picture altogether, so the placeholder is
    // set by hand here. A later SetCollection does run Resolve and leaves the view empty.
    _spriteName.clear();
    _spriteId = -1;
    _sprite = SpriteCatalogue::Placeholder();
}

void SpriteView::SetSprite(SpriteCollection* collection, std::string_view spriteName) {
    // Assigned directly, since SetCollection would first look up the old name in the new
    // collection and might warn about it.
    _collection = collection;
    SetSprite(spriteName);
}

int SpriteView::GetSpriteIdByName(std::string_view spriteName) const {
    return _collection ? _collection->GetSpriteIdByName(spriteName) : -1;
}

bool SpriteView::ShowsPlaceholder() const {
    return _sprite && _sprite->IsPlaceholder();
}

void SpriteView::Resolve() {
    if (_spriteName.empty()) {
        _spriteId = -1;
        _sprite.reset();
        return;
    }
    // The collection found here is stored, so later names are looked up only in it until the
    // collection is set again.
    if (!_collection) _collection = SpriteCatalogue::Instance().CollectionOf(_spriteName);
    _spriteId = _collection ? _collection->GetSpriteIdByName(_spriteName) : -1;
    _sprite = _spriteId >= 0 ? _collection->GetSprite(_spriteId) : nullptr;
    // Catches an unknown id as well as an id whose picture is null; in the second case _spriteId
    // keeps its value while the placeholder shows.
    if (!_sprite) {
        SpriteCatalogue::WarnMissing(_spriteName, _collection ? "collection '" + _collection->Name() + "'"
                                                              : std::string("any sprite collection"));
        _sprite = SpriteCatalogue::Placeholder();
    }
}

BoundsBox SpriteView::GetUntrimmedBounds() const {
    if (!_sprite) return {};
    const Rect r = _sprite->LocalRect();
    // The centre follows the pivot: a 10 by 10 picture with its pivot at the lower left is centred
    // on (5, 5), not on the node.
    return BoundsBox(Vec3(r.Center().x, r.Center().y, 0), Vec3(r.width, r.height, 0));
}

Vec2 SpriteView::TexelSize() const {
    const float ppu = _sprite ? _sprite->PixelsPerUnit() : 1.0f;
    return {1.0f / ppu, 1.0f / ppu};
}

Rect SpriteView::LocalRect() const {
    if (!_sprite) return {};
    switch (_mode) {
        case SpriteViewMode::Sliced:
        case SpriteViewMode::Tiled:
            return AreaFor(_dimensions, _anchor);
        case SpriteViewMode::Clipped: {
            const Rect r = _sprite->LocalRect();
            // The visible part stays where it would lie in the full picture: for one 100 wide
            // starting at -50, a clip with x 0.25 and width 0.5 gives x -25 and width 50.
            return {r.x + r.width * _clip.x, r.y + r.height * _clip.y, r.width * _clip.width, r.height * _clip.height};
        }
        default:
            return _sprite->LocalRect();
    }
}

void SpriteView::Draw(DrawContext& ctx) {
    if (!_sprite) return;
    const Affine2 p = Affine2::Of(Node());
    const DrawMaterial* material = SharedMaterial().get();
    const ColorRgba tint = material ? _color * material->Color() : _color;
    DrawItem& item = ctx.Begin(*this, "SpriteView");
    item.texture = _sprite->Texture();
    // The prefix keeps the requested name visible in the draw item even though the placeholder is
    // drawn; after a bad id the name part is empty.
    item.spriteName = _sprite->IsPlaceholder() ? "Placeholder:" + _spriteName : _spriteName;
    item.color = tint;
    const Rect local = LocalRect();
    switch (_mode) {
        case SpriteViewMode::Sliced:
            EmitSliced(item, p, *_sprite, local, tint);
            break;
        case SpriteViewMode::Tiled: {
            const Vec2 offset = material ? material->MainTextureOffset() : Vec2{};
            EmitTiled(item, p, *_sprite, local, offset, tint);
            break;
        }
        // The local rect is already clipped, so the uv rect must be cut by the same fractions. A
        // clip of y 0 and height 0.25 takes the bottom quarter, starting 0.75 down the uv rect.
        case SpriteViewMode::Clipped: {
            const Rect uv = _sprite->UvRect();
            // Normalised clip y runs up; uv rows run down.
            const Rect cuv(uv.x + uv.width * _clip.x, uv.y + uv.height * (1 - _clip.yMax()), uv.width * _clip.width,
                           uv.height * _clip.height);
            EmitSimple(item, p, *_sprite, local, cuv, tint);
            break;
        }
        default:
            EmitSimple(item, p, *_sprite, local, _sprite->UvRect(), tint);
            break;
    }
    if (material && _mode != SpriteViewMode::Tiled) EmitShine(ctx, *this, *material, p, *_sprite, local, tint.a);
}

// Every field as Configure finds it; the ones that keep the view's own value when absent or unreadable are
// left empty, the names are kept as read since setting even an empty one resolves again.
struct SpriteView::Fields {
    DrawFields draw;
    std::optional<ColorRgba> color;
    std::optional<SpriteViewMode> mode;
    std::optional<Vec2> dimensions;
    std::optional<SpritePivot> anchor;
    std::optional<Rect> clip;
    std::optional<std::string> collection;
    std::optional<std::string> sprite;
};

// Touches no view, so a throw part-way leaves nothing half configured.
SpriteView::Fields SpriteView::ReadFields(const Json& d) {
    Fields f;
    f.draw = ReadDrawFields(d);
    // Text is parsed as hex and an array needs at least three entries; other shapes leave the
    // colour unset, so the view keeps its own.
    if (auto it = d.find("color"); it != d.end()) {
        if (it->is_string())
            f.color = ColorRgba::TryParseHex(it->get<std::string>());
        else if (it->is_array() && it->size() >= 3)
            f.color = ReadColorField(d, "color", ColorRgba::White);
    }
    f.mode = ParseMode(ReadField<std::string>(d, "mode", ""), std::nullopt);
    if (auto it = d.find("dimensions"); it != d.end()) {
        // The shape is checked first because ReadVec2Field would otherwise return its zero
        // fallback, which would count as a given size and replace the view's own.
        if ((it->is_array() && it->size() >= 2 && (*it)[0].is_number() && (*it)[1].is_number()) || it->is_number())
            f.dimensions = ReadVec2Field(d, "dimensions", Vec2{});
    }
    // A numeric anchor is turned into text so that ParsePivot handles both spellings.
    if (d.contains("anchor"))
        f.anchor = ParsePivot(d["anchor"].is_number() ? std::to_string(d["anchor"].get<int>())
                                                      : ReadField<std::string>(d, "anchor", ""));
    if (auto it = d.find("clip"); it != d.end() && it->is_array() && it->size() == 4)
        f.clip = Rect((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>());
    if (d.contains("collection")) f.collection = ReadField<std::string>(d, "collection", "");
    if (d.contains("sprite")) f.sprite = ReadField<std::string>(d, "sprite", "");
    return f;
}

// The collection goes before the sprite, so the new name is looked up in the new collection. Names
// are resolved at this point, not when the JSON was read, so prepared fields see the catalogue as
// it is at each build.
void SpriteView::Apply(const Fields& f) {
    ApplyDrawFields(f.draw);
    if (f.color) _color = *f.color;
    if (f.mode) _mode = *f.mode;
    if (f.dimensions) _dimensions = *f.dimensions;
    if (f.anchor) _anchor = *f.anchor;
    if (f.clip) _clip = *f.clip;
    if (f.collection) SetCollection(*f.collection);
    if (f.sprite) SetSprite(*f.sprite);
}

void SpriteView::Configure(const Json& d) {
    Apply(ReadFields(d));
}

// The returned function shares one constant Fields among its copies and holds no reference to the
// JSON, which may be gone by the time it runs.
std::function<void(SceneComponent&)> SpriteView::Prepare(const Json& d) {
    std::shared_ptr<const Fields> fields;
    try {
        fields = std::make_shared<const Fields>(ReadFields(d));
    } catch (const std::exception&) {
        return nullptr;
    }
    // Only ever given the views this kind's factory makes.
    return [fields](SceneComponent& view) { static_cast<SpriteView&>(view).Apply(*fields); };
}

// The copy shares the picture and points at the same collection, so nothing is resolved again.
std::unique_ptr<SceneComponent> SpriteView::CloneComponent() const {
    return std::make_unique<SpriteView>(*this);
}

}  // namespace Platform
