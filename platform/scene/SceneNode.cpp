/*
 * Computes a node's world placement from local values by walking the parent chain, and converts
 * world values back into local ones. Nothing is cached, so a change to an ancestor shows in the
 * next read, and each read costs one step per ancestor. World setters write only this node's local
 * fields.
 */
#include "platform/scene/SceneNode.h"

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vec3 Rotate(const Vec3& v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return Vec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

Vec3 Mul(const Vec3& a, const Vec3& b) {
    return Vec3(a.x * b.x, a.y * b.y, a.z * b.z);
}

// A zero divisor gives 0 on that axis instead of infinity, so a node flattened to zero scale still
// converts to finite numbers.
Vec3 Div(const Vec3& a, const Vec3& b) {
    return Vec3(b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0);
}

}  // namespace

SceneNode* SceneNode::Parent() const {
    SceneObject* p = _owner.Parent();
    return p ? &p->Node() : nullptr;
}

// Scale, then rotate, then offset, at each level. With scale 2, rotation 90 and position (5,0,0),
// local (1,0,0) becomes (2,0,0), then (0,2,0), then (5,2,0).
Vec3 SceneNode::TransformPoint(const Vec3& local) const {
    Vec3 p = Rotate(Mul(local, _localScale), _localRotationZ) + _localPosition;
    for (SceneNode* n = Parent(); n; n = n->Parent())
        p = Rotate(Mul(p, n->_localScale), n->_localRotationZ) + n->_localPosition;
    return p;
}

// Recursion undoes the outermost ancestor first, then this node's offset, rotation and scale, the
// reverse of TransformPoint.
Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
    Vec3 p = Parent() ? Parent()->InverseTransformPoint(world) : world;
    return Div(Rotate(p - _localPosition, -_localRotationZ), _localScale);
}

Vec3 SceneNode::Position() const {
    SceneNode* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void SceneNode::SetPosition(const Vec3& world) {
    SceneNode* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

void SceneNode::SetX(float worldX) {
    Vec3 p = Position();
    p.x = worldX;
    SetPosition(p);
}

void SceneNode::SetY(float worldY) {
    Vec3 p = Position();
    p.y = worldY;
    SetPosition(p);
}

void SceneNode::SetZ(float worldZ) {
    Vec3 p = Position();
    p.z = worldZ;
    SetPosition(p);
}

float SceneNode::RotationZ() const {
    float r = _localRotationZ;
    for (SceneNode* n = Parent(); n; n = n->Parent()) r += n->_localRotationZ;
    return r;
}

void SceneNode::SetRotationZ(float worldDegrees) {
    SceneNode* parent = Parent();
    _localRotationZ = worldDegrees - (parent ? parent->RotationZ() : 0.0f);
}

Vec3 SceneNode::LossyScale() const {
    Vec3 s = _localScale;
    for (SceneNode* n = Parent(); n; n = n->Parent()) s = Mul(s, n->_localScale);
    return s;
}

Vec3 SceneNode::Right() const {
    return Rotate(Vec3(1, 0, 0), RotationZ());
}

Vec3 SceneNode::Up() const {
    return Rotate(Vec3(0, 1, 0), RotationZ());
}

// The step is turned by the world rotation but not scaled: at 90 degrees, (1,0,0) moves the node
// by world (0,1,0).
void SceneNode::Translate(const Vec3& delta) {
    SetPosition(Position() + Rotate(delta, RotationZ()));
}

}  // namespace Platform
