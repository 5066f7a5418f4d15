// A tappable area on a scene object (buttons, board, units) and the system that routes the pointer to it.
// TouchItem is a component owned by its object; TouchSystem is engine-wide and starts over per engine.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/physics2d/HitShape.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class SceneObject;
class ViewCamera;

// Handlers of OnPress/OnRelease/OnClick/OnHover may destroy objects, disable items and start tweens; an item
// destroyed by a handler gets no further events of that frame.
class TouchItem : public SceneComponent {
    PLATFORM_TYPE(TouchItem, SceneComponent, "Platform.TouchItem")

public:
    TouchItem();
    ~TouchItem() override;

    HitShape& Shape() { return _shape; }
    const HitShape& Shape() const { return _shape; }
    void SetSize(Vec2 size) { _shape.size = size; }
    void SetOffset(Vec2 offset) { _shape.offset = offset; }

    /// The camera that turns the pointer into this item's world; none means the main camera.
    void SetCamera(ViewCamera* camera);
    const ViewCamera& Camera() const;

    /// On click, also send `message` (argument: this TouchItem*) to every component of `target`;
    /// an empty message or a dead target sends nothing.
    void SetMessageTarget(SceneObject* target, std::string message);
    SceneObject* MessageTarget() const { return _messageTarget.Get(); }
    const std::string& ClickMessage() const { return _clickMessage; }

    /// Whether the screen pixel falls on this item's shape (ignores enabled state and other items).
    bool HitsScreenPoint(Vec2 pixel) const;
    /// The same test for a point already turned into world space by this item's camera (depth 0).
    bool HitsWorldPoint(const Vec3& world) const;
    /// Takes touches: active and enabled, with an enabled shape.
    bool Accepts() const;
    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }
    /// Creation order among items; a later item wins ties of depth.
    unsigned long long CreationIndex() const { return _creationIndex; }

    /// A parent item that also takes the presses of the items below it (a scroll area's background under its
    /// buttons): a finger that presses a descendant item presses this one too, and lets go of both together.
    bool registerPressFromChildren = false;

    /// Press, release and click at once, as a tap would; nothing when the item does not accept touches.
    void SimulateClick();

    Event<> OnPress;
    Event<> OnRelease;  // also when released away from the item, or released by code
    Event<> OnClick;    // pressed and released on this item
    Event<bool> OnHover;

    // Template fields: "size": [w, h], "offset": [x, y], "shape": name, "isTrigger": bool, "clickMessage": text,
    // "registerPressFromChildren": bool.
    void Configure(const Json& description) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TouchSystem;

    void Press();
    void Release(bool click);
    void SetHovered(bool hovered);

    HitShape _shape;
    Ref<ViewCamera> _camera;
    bool _hasCamera = false;
    Ref<SceneObject> _messageTarget;
    std::string _clickMessage;
    bool _pressed = false;
    bool _hovered = false;
    unsigned long long _creationIndex;
};

// Routes the pointer to touch items once per frame (a phase hook after the components' Update, installed on
// the running engine by the first enabled item, or by Install). Each finger (the mouse being finger 0 when no
// real touch exists) presses the nearest accepting item under it: most negative world z first, then the
// latest created; ancestors that register presses from children are pressed after it, nearest first. Release
// goes to every item the finger pressed, a click only when the finger is still over the item (for such an
// ancestor: over it or over one of its descendants).
class TouchSystem {
public:
    /// Raised every frame after the touches were routed. Listeners may subscribe and unsubscribe while it runs.
    static Event<> InputUpdateEvent;

    static void Install();
    static bool IsInstalled();

    /// The accepting items under a screen pixel, nearest first.
    static std::vector<TouchItem*> ItemsAt(Vec2 pixel);
    static TouchItem* ItemAt(Vec2 pixel);
    /// Items held down by some finger, in press order.
    static std::vector<TouchItem*> PressedItems();
    /// Releases, without a click, every pressed item on a strict descendant of `node` (not on `node` itself).
    static void ReleaseAllUnder(const SceneObject& node);

    /// The pointer: touch 0 when a touch exists, else the mouse.
    static Vec2 PointerScreenPosition();
    static Vec3 PointerWorldPosition(const ViewCamera* camera = nullptr, float worldZ = 0.0f);

    /// The routing step itself (the phase hook calls it).
    static void Update();

private:
    friend class TouchItem;
    static void Register(TouchItem* item);
    static void Unregister(TouchItem* item);
};

}  // namespace Platform
