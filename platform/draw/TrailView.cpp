/*
 * Builds a ribbon from the places a node has recently been. Each late update ages the remembered
 * world points, drops the expired ones and may add the node's current place at the back. Drawing
 * copies that list, joins the node's present position to it and turns each pair of neighbours into
 * a coloured quad. Age alone drives width and colour, so the ribbon keeps thinning after emitting
 * stops.
 */
#include "platform/draw/TrailView.h"

#include <algorithm>

#include "platform/app/AppHost.h"
#include "platform/draw/JsonFields.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void TrailView::LateUpdate() {
    // Dropping the points also keeps an old streak from showing if drawing resumes later.
    if (AppHost::NothingDrawn()) {
        _points.clear();
        return;
    }
    const float dt = FrameClock::DeltaTime();
    for (auto& p : _points) p.age += dt;
    std::erase_if(_points, [&](const Point& p) { return p.age > time; });
    // Ageing comes before this test so that a ribbon no longer fed still fades away.
    if (!emitting) return;
    const Vec2 here = Node().Position().xy();
    if (_points.empty() || Distance(_points.back().position, here) >= minVertexDistance) _points.push_back({here, 0});
}

Rect TrailView::LocalRect() const {
    if (_points.empty()) return {};
    Vec2 lo = _points[0].position, hi = lo;
    for (const auto& p : _points) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    const Vec3 a = Node().InverseTransformPoint(lo), b = Node().InverseTransformPoint(hi);
    // A mirrored node can swap the two corners, so they are ordered again here.
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

void TrailView::Draw(DrawContext& ctx) {
    // The live head joins the newest remembered point.
    std::vector<Point> pts = _points;
    const Vec2 head = Node().Position().xy();
    if (emitting && (pts.empty() || Distance(pts.back().position, head) > 0.01f)) pts.push_back({head, 0});
    // One point makes no segment, and the age divisions below need a positive time.
    if (pts.size() < 2 || time <= 0) return;
    DrawItem& item = ctx.Begin(*this, "TrailView");
    item.color = startColor;
    // With widths 24 and 0 and time 0.3, age 0.15 gives 12, which is 6 on either side of the line.
    auto widthAt = [&](float age) { return Lerp(startWidth, endWidth, age / time); };
    auto colorAt = [&](float age) { return Lerp(startColor, endColor, age / time); };
    Vec2 lo = pts[0].position, hi = lo;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[i + 1];
        const Vec2 dir = (b.position - a.position).Normalized();
        const Vec2 n{-dir.y, dir.x};
        const float wa = widthAt(a.age) * 0.5f, wb = widthAt(b.age) * 0.5f;
        const ColorRgba ca = colorAt(a.age), cb = colorAt(b.age);
        const DrawVertex v0{a.position - n * wa, {0, 1}, ca}, v1{a.position + n * wa, {0, 0}, ca};
        const DrawVertex v2{b.position + n * wb, {1, 0}, cb}, v3{b.position - n * wb, {1, 1}, cb};
        item.triangles.insert(item.triangles.end(), {v0, v3, v2, v0, v2, v1});
        for (const Vec2 q : {v0.position, v1.position, v2.position, v3.position}) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
    }
    item.worldRect = Rect::MinMax(lo, hi);
}

void TrailView::Configure(const Json& d) {
    DrawComponent::Configure(d);
    time = ReadField<float>(d, "time", time);
    startWidth = ReadField<float>(d, "startWidth", startWidth);
    endWidth = ReadField<float>(d, "endWidth", endWidth);
    startColor = ReadColorField(d, "startColor", startColor);
    endColor = ReadColorField(d, "endColor", endColor);
    minVertexDistance = ReadField<float>(d, "minVertexDistance", minVertexDistance);
    emitting = ReadField<bool>(d, "emitting", emitting);
}

}  // namespace Platform
