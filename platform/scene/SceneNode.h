// Transform of one scene object: local position, signed scale and z rotation under its parent.
// Owned by its SceneObject (one node per object); world values are derived on demand.
#pragma once

#include "platform/math/Vec.h"

namespace Platform {

class SceneObject;

class SceneNode {
public:
    explicit SceneNode(SceneObject& owner) : _owner(owner) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneObject& Object() const { return _owner; }
    SceneNode* Parent() const;

    const Vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; }
    void SetLocalX(float x) { _localPosition.x = x; }
    void SetLocalY(float y) { _localPosition.y = y; }
    void SetLocalZ(float z) { _localPosition.z = z; }

    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) { _localScale = s; }
    void SetLocalScale(float uniform) { _localScale = Vec3(uniform, uniform, uniform); }

    // Degrees about z; kept as written (no wrap), so tweens past 360 stay visible.
    float LocalRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) { _localRotationZ = degrees; }

    Vec3 Position() const;  // world
    void SetPosition(const Vec3& world);
    void SetX(float worldX);
    void SetY(float worldY);
    void SetZ(float worldZ);
    float RotationZ() const;  // world
    void SetRotationZ(float worldDegrees);
    Vec3 LossyScale() const;  // world scale, component-wise (no shear)

    // Point conversions through the whole parent chain.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 Right() const;  // world x axis of this node
    Vec3 Up() const;     // world y axis of this node
    // Moves by `delta` along this node's own rotated axes (self space).
    void Translate(const Vec3& delta);

private:
    SceneObject& _owner;
    Vec3 _localPosition{0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    float _localRotationZ = 0;
};

}  // namespace Platform
