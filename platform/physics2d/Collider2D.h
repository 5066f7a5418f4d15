// A 2D collider on a scene object: its shape in the object's local units, taking part in the trigger contacts of
// the fixed step and in point queries while active and enabled. A scene component owned by its object; the
// contacts themselves are kept by TriggerWorld.
#pragma once

#include "platform/core/Event.h"
#include "platform/physics2d/HitShape.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class Collider2D;

/// Components on a collider's object that hear its contacts. Handlers may despawn or destroy either object; a
/// collider that stops being live gets no further notices of that step.
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D&) {}
};

class Collider2D : public SceneComponent {
    PLATFORM_TYPE(Collider2D, SceneComponent, "Platform.Collider2D")

public:
    Collider2D();
    ~Collider2D() override;

    HitShape& Shape() { return _shape; }
    const HitShape& Shape() const { return _shape; }
    void SetBox(Vec2 size, Vec2 offset = {});
    void SetCircle(float radius, Vec2 offset = {});
    void SetTrigger(bool trigger) { _shape.isTrigger = trigger; }
    void SetLayer(std::string layer) { _shape.layer = std::move(layer); }

    /// Takes part in contacts: active and enabled, with an enabled shape.
    bool Takes() const { return IsActiveAndEnabled() && _shape.enabled; }
    /// Whether the world point lies on the shape (depth ignored).
    bool ContainsWorldPoint(Vec2 world) const;
    /// The next contact step sweeps from where the shape is now: a jump (a wrap, a launch from a pool) sweeps nothing
    /// between the two places. Enabling does the same.
    void ResetSweep();

    /// Raised after the listeners on this object heard the contact (the other collider).
    Event<Collider2D&> OnTriggerEnter;
    Event<Collider2D&> OnTriggerExit;

    unsigned long long Serial() const { return _serial; }

    // Template fields: "shape": "box" | "circle", "size": [w, h], "radius", "offset": [x, y], "isTrigger",
    // "layer", "enabled".
    void Configure(const Json& description) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;

    HitShape _shape;
    unsigned long long _serial;
    Vec2 _lastCenter{};  // where the shape's centre was at the last contact step, or when the sweep was reset
};

}  // namespace Platform
