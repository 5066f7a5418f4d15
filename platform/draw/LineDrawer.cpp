/*
 * Turns two points into a strip of textured quads, one for each repeat of the sprite along the
 * line. Draw works in world space and LocalRect in node space, so each converts the points only
 * when useWorldSpace says they are stored in the other one. The material supplies the tint and the
 * scroll offset, while widths and colours are interpolated by distance from the first point.
 */
#include "platform/draw/LineDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/SpriteCatalogue.h"
#include "platform/draw/SpriteImage.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void LineDrawer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < kPositionCount) _points[index] = position;
}

Vec3 LineDrawer::GetPosition(int index) const {
    return index >= 0 && index < kPositionCount ? _points[index] : Vec3{};
}

void LineDrawer::SetSprite(std::string_view catalogueName) {
    _sprite = SpriteCatalogue::Instance().FindOrPlaceholder(catalogueName);
}

Rect LineDrawer::LocalRect() const {
    Vec3 a = _points[0], b = _points[1];
    if (useWorldSpace) {
        a = Node().InverseTransformPoint(a);
        b = Node().InverseTransformPoint(b);
    }
    // Half the larger width pads every side, which covers the line in whatever direction it runs.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    return Rect::MinMax({std::min(a.x, b.x) - w, std::min(a.y, b.y) - w},
                        {std::max(a.x, b.x) + w, std::max(a.y, b.y) + w});
}

void LineDrawer::Draw(DrawContext& ctx) {
    Vec2 a = _points[0].xy(), b = _points[1].xy();
    if (!useWorldSpace) {
        a = Node().TransformPoint(_points[0]).xy();
        b = Node().TransformPoint(_points[1]).xy();
    }
    const float length = Distance(a, b);
    // Leaves before Begin, so coincident points add no draw item and the division below is never
    // by zero.
    if (length <= 0) return;
    const Vec2 dir = (b - a) / length;
    const Vec2 n{-dir.y, dir.x};
    DrawItem& item = ctx.Begin(*this, "LineDrawer");
    item.color = startColor;
    const DrawMaterial* material = SharedMaterial().get();
    const ColorRgba tint = material ? material->Color() : ColorRgba::White;
    Rect uv{0, 0, 1, 1};
    float tileLength = length;
    if (_sprite) {
        item.texture = _sprite->Texture();
        item.spriteName = _sprite->Name();
        uv = _sprite->UvRect();
        const Vec2 size = _sprite->UnitSize();
        // A 64 by 16 sprite on a line of width 10 repeats every 40 units. The minimum of 1 keeps
        // the loop below advancing when the start width is 0.
        tileLength = size.y > 0 ? std::max(1.0f, startWidth * size.x / size.y) : length;
    }
    // Only the fraction counts. With phase 0.25, tiles of 40 and length 100, s starts at -10 and
    // the pieces cover 0 to 30, 30 to 70 and 70 to 100.
    const float phase = material ? material->MainTextureOffset().x : 0.0f;
    // Pieces at every texture repeat so a scrolling offset needs no wrapping sampler.
    float s = -(phase - std::floor(phase)) * tileLength;
    // Caps the number of pieces for a very long line with short tiles.
    int guard = 0;
    while (s < length && guard++ < 1024) {
        const float s0 = std::max(0.0f, s), s1 = std::min(length, s + tileLength);
        if (s1 > s0) {
            const float t0 = s0 / length, t1 = s1 / length;
            const float w0 = LerpUnclamped(startWidth, endWidth, t0) * 0.5f,
                        w1 = LerpUnclamped(startWidth, endWidth, t1) * 0.5f;
            const ColorRgba c0 = Lerp(startColor, endColor, t0) * tint, c1 = Lerp(startColor, endColor, t1) * tint;
            // A clipped piece shows only its part of the sprite: the first one above runs from
            // 0.25 to 1 of the width, the last from 0 to 0.75.
            const float u0 = uv.x + uv.width * (s0 - s) / tileLength, u1 = uv.x + uv.width * (s1 - s) / tileLength;
            const Vec2 p0 = a + dir * s0, p1 = a + dir * s1;
            const DrawVertex v0{p0 - n * w0, {u0, uv.yMax()}, c0}, v1{p0 + n * w0, {u0, uv.yMin()}, c0};
            const DrawVertex v2{p1 + n * w1, {u1, uv.yMin()}, c1}, v3{p1 - n * w1, {u1, uv.yMax()}, c1};
            // Two triangles sharing the diagonal from v0 to v2.
            item.triangles.insert(item.triangles.end(), {v0, v3, v2, v0, v2, v1});
        }
        s += tileLength;
    }
    const float w = std::max(startWidth, endWidth) * 0.5f;
    item.worldRect = Rect::MinMax({std::min(a.x, b.x) - w, std::min(a.y, b.y) - w},
                                  {std::max(a.x, b.x) + w, std::max(a.y, b.y) + w});
}

void LineDrawer::Configure(const Json& d) {
    DrawComponent::Configure(d);
    useWorldSpace = ReadField<bool>(d, "useWorldSpace", useWorldSpace);
    startWidth = ReadField<float>(d, "startWidth", startWidth);
    endWidth = ReadField<float>(d, "endWidth", endWidth);
    startColor = ReadColorField(d, "startColor", startColor);
    endColor = ReadColorField(d, "endColor", endColor);
    // Points the array does not give keep their present value, and a missing z becomes 0.
    if (auto it = d.find("positions"); it != d.end() && it->is_array())
        for (int i = 0; i < kPositionCount && i < int(it->size()); ++i) {
            const auto& p = (*it)[i];
            if (p.is_array() && p.size() >= 2)
                _points[i] = Vec3(p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f);
        }
    if (d.contains("sprite")) SetSprite(std::string_view(ReadField<std::string>(d, "sprite", "")));
}

}  // namespace Platform
