/*
 * Stores a box and its content size, and raises an event only when a setter changes a size;
 * Configure writes the fields directly and raises nothing.
 */
#include "platform/ui/LayoutBox.h"

#include "platform/draw/JsonFields.h"

namespace Platform {
namespace {
Vec3 ReadVec3Field(const Json& d, const char* key, Vec3 def) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array() || it->size() < 2) return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : def.z};
}
}  // namespace

void LayoutBox::SetBounds(Vec3 min, Vec3 max) {
    // Both differences are taken before the corners are stored, because Width and Height read
    // them. Widening -50..50 to -50..70 gives 20; shifting it to -40..60 gives 0 and no event.
    const float dw = (max.x - min.x) - Width();
    const float dh = (max.y - min.y) - Height();
    _min = min;
    _max = max;
    if (dw != 0 || dh != 0) OnReshape.Raise(dw, dh);
}

void LayoutBox::Reshape(Vec3 deltaMin, Vec3 deltaMax) {
    SetBounds(_min + deltaMin, _max + deltaMax);
}

void LayoutBox::SetContentSize(Vec2 size) {
    if (size == _content) return;
    _content = size;
    OnContentChange.Raise(size.x, size.y);
}

void LayoutBox::Configure(const Json& d) {
    _min = ReadVec3Field(d, "min", _min);
    _max = ReadVec3Field(d, "max", _max);
    _content = ReadVec2Field(d, "contentSize", _content);
}

}  // namespace Platform
