// An item's layout rectangle (minimum and maximum corners in local units) with reshape and content-change
// notices, so lists and scroll areas follow a box that grows. A scene component on the item's object.
#pragma once

#include "platform/core/Event.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class LayoutBox : public SceneComponent {
    PLATFORM_TYPE(LayoutBox, SceneComponent, "Platform.LayoutBox")

public:
    Vec3 GetMinBounds() const { return _min; }
    Vec3 GetMaxBounds() const { return _max; }
    // Sets both corners; raises OnReshape with the change of width and height when it is not zero.
    void SetBounds(Vec3 min, Vec3 max);
    // Moves the corners by the given amounts (same notice).
    void Reshape(Vec3 deltaMin, Vec3 deltaMax);
    // The maximum corner minus the minimum one, x and y.
    Vec2 ItemSize() const { return {_max.x - _min.x, _max.y - _min.y}; }
    float Width() const { return _max.x - _min.x; }
    float Height() const { return _max.y - _min.y; }

    // The size of what the box holds (a container's content); raises OnContentChange when it changes.
    Vec2 ContentSize() const { return _content; }
    void SetContentSize(Vec2 size);

    // Change of width and height. Handlers may reshape other boxes but not this one.
    Event<float, float> OnReshape;
    // New content width and height.
    Event<float, float> OnContentChange;

    // Reads "min" [x, y(, z)], "max" [x, y(, z)], "contentSize" [w, h].
    void Configure(const Json& description) override;

private:
    Vec3 _min{-50, -50, 0};
    Vec3 _max{50, 50, 0};
    Vec2 _content{0, 0};
};

}  // namespace Platform
