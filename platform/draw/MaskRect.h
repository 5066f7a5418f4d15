// A rectangular clipping area: everything drawn by this object and its descendants shows only inside it.
// A scene component; the tutorial highlight tweens its size and rebuilds it on every step.
#pragma once

#include "platform/math/Rect.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class MaskRect : public SceneComponent {
    PLATFORM_TYPE(MaskRect, SceneComponent, "Platform.MaskRect")

public:
    MaskRect() { SetDrawRole(DrawRole::Clips); }

    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    Vec2 Size() const { return _size; }
    // Writes the size; the clip follows after Rebuild (done here too, so a plain write is enough).
    void SetSize(Vec2 size);
    void SetSize(float width, float height) { SetSize(Vec2(width, height)); }
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) {
        _offset = offset;
        Rebuild();
    }
    // Recomputes the clip rectangle from the size and offset.
    void Rebuild();
    int RebuildCount() const { return _rebuilds; }

    // Local rectangle centred on the node (plus offset), and its world bound.
    Rect LocalRect() const { return _local; }
    Rect WorldRect() const;

    // Reads "size": [w, h] and "offset": [x, y].
    void Configure(const Json& description) override;

private:
    Vec2 _size{100, 100};
    Vec2 _offset{0, 0};
    Rect _local{-50, -50, 100, 100};
    int _rebuilds = 0;
};

}  // namespace Platform
