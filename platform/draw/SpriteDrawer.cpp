/*
 * Draws one picture with a tint, mirroring and one of three layouts, using the quad emitters
 * shared with SpriteView. In simple mode the size comes from the picture; the stored size takes
 * over once the mode is sliced or tiled. Setting a sprite in simple mode, or leaving that mode,
 * overwrites the stored size, so a custom size has to be written after both.
 */
#include "platform/draw/SpriteDrawer.h"

#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void SpriteDrawer::SetSprite(std::shared_ptr<SpriteImage> sprite) {
    _sprite = std::move(sprite);
    // A freshly set picture keeps its own size until a sliced or tiled size is written.
    if (_sprite && _mode == SpriteDrawMode::Simple) _size = _sprite->UnitSize();
}

void SpriteDrawer::SetSprite(std::string_view catalogueName) {
    SetSprite(SpriteCatalogue::Instance().FindOrPlaceholder(catalogueName));
}

void SpriteDrawer::SetDrawMode(SpriteDrawMode mode) {
    // Only leaving simple mode reseeds the size; switching between sliced and tiled keeps the one
    // in use.
    if (mode != SpriteDrawMode::Simple && _mode == SpriteDrawMode::Simple && _sprite) _size = _sprite->UnitSize();
    _mode = mode;
}

Vec2 SpriteDrawer::Size() const {
    if (_mode == SpriteDrawMode::Simple) return _sprite ? _sprite->UnitSize() : Vec2{};
    return _size;
}

Rect SpriteDrawer::LocalRect() const {
    if (!_sprite) return {};
    if (_mode == SpriteDrawMode::Simple) return _sprite->LocalRect();
    const Vec2 pivot = _sprite->Pivot();
    // Places the pivot on the node: size 4 by 2 with pivot (0.5, 0.5) gives a rectangle from (-2,
    // -1) to (2, 1).
    return {-pivot.x * _size.x, -pivot.y * _size.y, _size.x, _size.y};
}

void SpriteDrawer::Draw(DrawContext& ctx) {
    if (!_sprite) return;
    Affine2 p = Affine2::Of(Node());
    // Flips mirror around the node, as a negative scale would.
    if (_flipX) p.ex = p.ex * -1.0f;
    if (_flipY) p.ey = p.ey * -1.0f;
    const DrawMaterial* material = SharedMaterial().get();
    const ColorRgba tint = material ? _color * material->Color() : _color;
    DrawItem& item = ctx.Begin(*this, "SpriteDrawer");
    item.texture = _sprite->Texture();
    item.spriteName = _sprite->Name();
    item.color = tint;
    const Rect local = LocalRect();
    switch (_mode) {
        case SpriteDrawMode::Sliced:
            EmitSliced(item, p, *_sprite, local, tint);
            break;
        case SpriteDrawMode::Tiled:
            EmitTiled(item, p, *_sprite, local, material ? material->MainTextureOffset() : Vec2{}, tint);
            break;
        default:
            EmitSimple(item, p, *_sprite, local, _sprite->UvRect(), tint);
            break;
    }
    // EmitShine spreads the full uv rect evenly over the local rect, which matches how the simple
    // quad is laid out but not borders or repeated tiles.
    if (material && _mode == SpriteDrawMode::Simple) EmitShine(ctx, *this, *material, p, *_sprite, local, tint.a);
}

void SpriteDrawer::Configure(const Json& d) {
    DrawComponent::Configure(d);
    _color = ReadColorField(d, "color", _color);
    _flipX = ReadField<bool>(d, "flipX", _flipX);
    _flipY = ReadField<bool>(d, "flipY", _flipY);
    const std::string mode = ReadField<std::string>(d, "drawMode", "");
    if (d.contains("sprite")) SetSprite(std::string_view(ReadField<std::string>(d, "sprite", "")));
    if (mode == "sliced") SetDrawMode(SpriteDrawMode::Sliced);
    if (mode == "tiled") SetDrawMode(SpriteDrawMode::Tiled);
    // Read after the sprite and the mode because both can reset _size; when the field is absent,
    // the size they left is the default.
    _size = ReadVec2Field(d, "size", _size);
}

std::unique_ptr<SceneComponent> SpriteDrawer::CloneComponent() const {
    return std::make_unique<SpriteDrawer>(*this);
}

}  // namespace Platform
