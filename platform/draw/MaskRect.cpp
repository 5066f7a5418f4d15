/*
 * Keeps a rectangle in node units, centred on the offset, and converts it to world space on
 * request.
 */
#include "platform/draw/MaskRect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/draw/DrawComponent.h"
#include "platform/draw/JsonFields.h"
#include "platform/json/Json.h"

namespace Platform {

void MaskRect::SetSize(Vec2 size) {
    _size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    Rebuild();
}

void MaskRect::Rebuild() {
    // Size 4 by 2 with offset (1, 0) starts at (-1, -1). Rebuild must follow any change to either
    // field.
    _local = Rect(_offset.x - _size.x * 0.5f, _offset.y - _size.y * 0.5f, _size.x, _size.y);
    ++_rebuilds;
}

Rect MaskRect::WorldRect() const {
    return Affine2::Of(Node()).Bound(_local);
}

void MaskRect::Configure(const Json& d) {
    _size = ReadVec2Field(d, "size", _size);
    _offset = ReadVec2Field(d, "offset", _offset);
    Rebuild();
}

}  // namespace Platform
