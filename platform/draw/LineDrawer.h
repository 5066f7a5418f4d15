// A straight textured line between two points (spell beams): widths, colours and a shared material whose
// texture offset scrolls the picture along the line. Owned by its scene object.
#pragma once

#include <memory>
#include <string_view>

#include "platform/draw/DrawComponent.h"
#include "platform/math/Color.h"

namespace Platform {

class SpriteImage;

class LineDrawer : public DrawComponent {
    PLATFORM_TYPE(LineDrawer, DrawComponent, "Platform.LineDrawer")

public:
    static constexpr int kPositionCount = 2;

    bool useWorldSpace = true;  // points in world units, else in the node's local units
    float startWidth = 10.0f;
    float endWidth = 10.0f;
    ColorRgba startColor = ColorRgba::White;
    ColorRgba endColor = ColorRgba::White;

    int PositionCount() const { return kPositionCount; }
    // Index 0 or 1; others are ignored (read as the origin).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;

    // Repeated along the line, one copy per `width` of length scaled by the picture's aspect. None: flat colour.
    const std::shared_ptr<SpriteImage>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<SpriteImage> sprite) { _sprite = std::move(sprite); }
    void SetSprite(std::string_view catalogueName);

    Rect LocalRect() const override;
    void Draw(DrawContext& context) override;
    // Reads "positions" [[x,y,z],[x,y,z]], "useWorldSpace", "startWidth", "endWidth", "startColor", "endColor",
    // "sprite".
    void Configure(const Json& description) override;

private:
    Vec3 _points[kPositionCount] = {};
    std::shared_ptr<SpriteImage> _sprite;
};

}  // namespace Platform
