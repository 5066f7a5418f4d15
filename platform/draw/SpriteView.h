// A sprite shown from a named collection: plain, sliced, tiled or clipped, tinted by a colour with alpha.
// The toolkit's main picture component (tokens, cells, marks, HUD); owned by its scene object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw/DrawComponent.h"
#include "platform/math/Color.h"
#include "platform/ui/SpritePivot.h"

namespace Platform {

class SpriteCollection;
class SpriteImage;

enum class SpriteViewMode { Simple, Sliced, Tiled, Clipped };

class SpriteView : public DrawComponent {
    PLATFORM_TYPE(SpriteView, DrawComponent, "Platform.SpriteView")

public:
    // --- picture ----------------------------------------------------------------------------
    // The collection names are looked up in; none searches every collection of the catalogue.
    SpriteCollection* Collection() const { return _collection; }
    void SetCollection(SpriteCollection* collection);
    // By catalogue name; an unknown collection is logged once and leaves the view without one.
    void SetCollection(std::string_view collectionName);
    // Shows the named sprite; a name the collection lacks draws the placeholder (logged once per name).
    void SetSprite(std::string_view spriteName);
    // Shows the sprite with this id in the current collection; an id outside it draws the placeholder.
    void SetSprite(int spriteId);
    // Switches the collection and shows the sprite in one step.
    void SetSprite(SpriteCollection* collection, std::string_view spriteName);
    const std::string& SpriteName() const { return _spriteName; }
    int SpriteId() const { return _spriteId; }
    // Id of a name in the current collection (-1 when absent); look ids up once and reuse them.
    int GetSpriteIdByName(std::string_view spriteName) const;
    // The picture drawn now (the placeholder when the name is missing; none before any sprite is set).
    const std::shared_ptr<SpriteImage>& CurrentSprite() const { return _sprite; }
    bool ShowsPlaceholder() const;

    // --- look --------------------------------------------------------------------------------
    ColorRgba Color() const { return _color; }
    void SetColor(ColorRgba color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    SpriteViewMode Mode() const { return _mode; }
    void SetMode(SpriteViewMode mode) { _mode = mode; }
    // Sliced and tiled size in world units (at scale 1). A zero side draws nothing.
    Vec2 Dimensions() const { return _dimensions; }
    void SetDimensions(Vec2 d) { _dimensions = d; }
    float TiledWidth() const { return _dimensions.x; }
    float TiledHeight() const { return _dimensions.y; }
    void SetTiledWidth(float w) { _dimensions.x = w; }
    void SetTiledHeight(float h) { _dimensions.y = h; }
    // Where sliced and tiled areas hang from the node.
    SpritePivot Anchor() const { return _anchor; }
    void SetAnchor(SpritePivot anchor) { _anchor = anchor; }
    // Clipped mode: the shown part of the picture, normalised (0, 0) lower left to (1, 1) upper right.
    Rect ClipRect() const { return _clip; }
    void SetClipRect(const Rect& normalised) { _clip = normalised; }

    // --- geometry ---------------------------------------------------------------------------
    // The whole picture's local extents, trimming ignored, at scale 1.
    BoundsBox GetUntrimmedBounds() const;
    // World units per texel.
    Vec2 TexelSize() const;
    Rect LocalRect() const override;

    void Draw(DrawContext& context) override;
    std::unique_ptr<SceneComponent> CloneComponent() const override;
    // Reads "collection", "sprite", "color", "mode" (simple/sliced/tiled/clipped), "dimensions", "anchor",
    // "clip" [x, y, w, h], "sortingOrder", "maskInteraction".
    void Configure(const Json& description) override;
    // For templates: the description read once and applied to each fresh view as Configure would; none when a
    // field does not read, which Configure then meets at every build.
    static std::function<void(SceneComponent&)> Prepare(const Json& description);

private:
    struct Fields;
    // Throws where reading the JSON does.
    static Fields ReadFields(const Json& description);
    void Apply(const Fields& fields);
    void Resolve();

    SpriteCollection* _collection = nullptr;
    std::string _spriteName;
    int _spriteId = -1;
    std::shared_ptr<SpriteImage> _sprite;
    ColorRgba _color = ColorRgba::White;
    SpriteViewMode _mode = SpriteViewMode::Simple;
    Vec2 _dimensions{100, 100};
    SpritePivot _anchor = SpritePivot::MiddleCenter;
    Rect _clip{0, 0, 1, 1};
};

// Quads for the four modes, shared with SpriteDrawer. `area` is the local rectangle the sliced or tiled
// picture fills; `phase` shifts tiles (fractions of a tile, from a material's texture offset).
void EmitSimple(DrawItem& item, const Affine2& placement, const SpriteImage& sprite, const Rect& local, const Rect& uv,
                ColorRgba color);
void EmitSliced(DrawItem& item, const Affine2& placement, const SpriteImage& sprite, const Rect& area, ColorRgba color);
void EmitTiled(DrawItem& item, const Affine2& placement, const SpriteImage& sprite, const Rect& area, Vec2 phase,
               ColorRgba color);
// A brightening band over the sprite when its material has a shine (tile shine).
void EmitShine(DrawContext& context, const DrawComponent& owner, const DrawMaterial& material, const Affine2& placement,
               const SpriteImage& sprite, const Rect& local, float alpha);

}  // namespace Platform
