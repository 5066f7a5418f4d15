/*
 * Ties a collider's shape and its component lifecycle to TriggerWorld. Enabling registers the
 * collider there, and disabling or destroying it unregisters it. The setters and Configure only
 * write the shape, which TriggerWorld reads afresh at each step.
 */
#include "platform/physics2d/Collider2D.h"

#include <nlohmann/json.hpp>

#include "platform/physics2d/TriggerWorld.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Serials count from 1. TriggerWorld keys a contact by its two serials, so they must stay unique
// across colliders.
unsigned long long g_colliderCount = 0;

Vec2 ReadVec2(const Json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return Vec2(j[0].get<float>(), j[1].get<float>());
}

}  // namespace

Collider2D::Collider2D() : _serial(++g_colliderCount) {}

Collider2D::~Collider2D() {
    TriggerWorld::Unregister(this);
}

void Collider2D::SetBox(Vec2 size, Vec2 offset) {
    _shape.kind = ShapeKind::Box;
    _shape.size = size;
    _shape.offset = offset;
}

void Collider2D::SetCircle(float radius, Vec2 offset) {
    _shape.kind = ShapeKind::Circle;
    _shape.radius = radius;
    _shape.offset = offset;
}

void Collider2D::ResetSweep() {
    TriggerWorld::StartSweepHere(*this);
}

bool Collider2D::ContainsWorldPoint(Vec2 world) const {
    const Vec3 scale = Node().LossyScale();
    // A zero scale on either axis flattens the shape and leaves no inverse transform for the
    // point.
    if (scale.x == 0 || scale.y == 0) return false;
    return _shape.Contains(Node().InverseTransformPoint(Vec3(world.x, world.y, 0.0f)).xy());
}

// Fields that are absent or of the wrong type keep their current value; any shape string other
// than "circle" selects a box.
void Collider2D::Configure(const Json& d) {
    if (!d.is_object()) return;
    if (d.contains("shape") && d["shape"].is_string())
        _shape.kind = d["shape"].get<std::string>() == "circle" ? ShapeKind::Circle : ShapeKind::Box;
    if (d.contains("size")) _shape.size = ReadVec2(d["size"], _shape.size);
    if (d.contains("radius") && d["radius"].is_number()) _shape.radius = d["radius"].get<float>();
    if (d.contains("offset")) _shape.offset = ReadVec2(d["offset"], _shape.offset);
    if (d.contains("isTrigger") && d["isTrigger"].is_boolean()) _shape.isTrigger = d["isTrigger"].get<bool>();
    if (d.contains("layer") && d["layer"].is_string()) _shape.layer = d["layer"].get<std::string>();
    if (d.contains("enabled") && d["enabled"].is_boolean()) _shape.enabled = d["enabled"].get<bool>();
}

void Collider2D::OnEnable() {
    // Install must come first: for a new engine it replaces the whole world state, which would
    // wipe an earlier registration.
    TriggerWorld::Install();
    TriggerWorld::Register(this);
}

void Collider2D::OnDisable() {
    TriggerWorld::Unregister(this);
}

}  // namespace Platform
