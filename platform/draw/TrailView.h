// A fading ribbon behind a moving node (rocket trails): remembers recent world positions for `time` seconds.
// Owned by its scene object; the node may be detached from its parent and live on while the ribbon fades.
#pragma once

#include <vector>

#include "platform/draw/DrawComponent.h"
#include "platform/math/Color.h"

namespace Platform {

class TrailView : public DrawComponent {
    PLATFORM_TYPE(TrailView, DrawComponent, "Platform.TrailView")

public:
    float time = 0.3f;         // seconds a point stays
    float startWidth = 24.0f;  // at the node
    float endWidth = 0.0f;     // at the oldest point
    ColorRgba startColor = ColorRgba::White;
    ColorRgba endColor = ColorRgba(1, 1, 1, 0);
    float minVertexDistance = 4.0f;  // a new point needs at least this much movement
    bool emitting = true;

    struct Point {
        Vec2 position;  // world
        float age = 0;
    };
    // Forgets every point (a reused rocket must not draw a streak from its previous flight).
    void Clear() { _points.clear(); }
    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }

    Rect LocalRect() const override;
    void Draw(DrawContext& context) override;
    // Reads "time", "startWidth", "endWidth", "startColor", "endColor", "minVertexDistance", "emitting".
    void Configure(const Json& description) override;

protected:
    void LateUpdate() override;

private:
    std::vector<Point> _points;  // oldest first
};

}  // namespace Platform
